# uf_add_library(<name> <description>)
#
# Builds one report-function library from frame/ and <name>/:
#   <name>_objects  the objects, for tests and benchmarks that reach inside;
#   <name>          the shared library the report engine loads.
# ELF builds export exactly the names of <name>/exports.txt through a
# version script made from that list; Windows builds through a .def file
# (uf_windows.cmake).
if(WIN32 AND NOT CMAKE_SCRIPT_MODE_FILE)
  enable_language(RC)
  include(${CMAKE_CURRENT_LIST_DIR}/uf_windows.cmake)
endif()

function(uf_add_library name description)
  file(GLOB frame_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/frame/*.cpp)
  file(GLOB own_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)

  add_library(${name}_objects OBJECT ${frame_sources} ${own_sources})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC uf_settings)
  set_target_properties(${name}_objects PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name} PRIVATE uf_settings)
  set_target_properties(${name} PROPERTIES UF_DESCRIPTION "${description}")

  set(export_list ${PROJECT_SOURCE_DIR}/${name}/exports.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${export_list})
  set_target_properties(${name} PROPERTIES UF_EXPORT_LIST ${export_list})

  if(WIN32)
    uf_windows_library(${name} "${description}" ${export_list})
  endif()

  if(NOT WIN32 AND NOT APPLE)
    uf_export_symbols(${export_list} symbols)
    list(JOIN symbols ";\n    " body)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    file(WRITE ${map} "{\n  global:\n    ${body};\n  local: *;\n};\n")
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${map} -Wl,-Bsymbolic -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# The C symbols named by an export list (the fourth column when it is not
# "-", else the export name), each once.
function(uf_export_symbols list out)
  file(STRINGS ${list} lines REGEX "^[^#]")
  set(symbols)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields n)
    if(n LESS 4)
      message(FATAL_ERROR "${list}: malformed line '${line}'")
    endif()
    list(GET fields 0 export_name)
    list(GET fields 3 symbol)
    if(symbol STREQUAL "-")
      set(symbol ${export_name})
    endif()
    list(APPEND symbols ${symbol})
  endforeach()
  list(REMOVE_DUPLICATES symbols)
  set(${out} ${symbols} PARENT_SCOPE)
endfunction()
