# uf_add_library(<name> <description>)
#
# Builds one report-function library from frame/ and <name>/:
#   <name>_objects  the objects, for tests and benchmarks that reach inside;
#   <name>          the shared library the report engine loads.
# Everything about its exports comes from <name>/exports.txt
# (uf_exports.cmake): ELF builds export exactly its names through a version
# script, Windows builds through a .def file (uf_windows.cmake), and the
# tests read the generated <name>_exports.inc.  Its function table comes
# from <name>/rows.txt (uf_rows.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/uf_exports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/uf_rows.cmake)
if(WIN32 AND NOT CMAKE_SCRIPT_MODE_FILE)
  enable_language(RC)
  include(${CMAKE_CURRENT_LIST_DIR}/uf_windows.cmake)
endif()

set(UF_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(uf_add_library name description)
  file(GLOB frame_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/frame/*.cpp)
  file(GLOB own_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)

  add_library(${name}_objects OBJECT ${frame_sources} ${own_sources})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include
                                                    ${UF_GENERATED_DIR})
  target_compile_definitions(${name}_objects PRIVATE UF_BUILDING_LIBRARY)
  # Plain functions over plain values: nothing throws, nothing asks a type
  # its name, so none of the C++ runtime's machinery for it comes along.
  target_compile_options(${name}_objects PRIVATE -fno-exceptions -fno-rtti)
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
  uf_read_exports(${export_list} list)
  uf_write_export_rows(${name} list)
  uf_write_second_names(${name} list)

  # The function table: frame/tables.cpp includes the rows made from it.
  set(row_list ${PROJECT_SOURCE_DIR}/${name}/rows.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${row_list})
  uf_write_rows(${name} ${row_list} list)
  target_compile_definitions(${name}_objects PRIVATE UF_LIBRARY_ROWS="${name}_rows.inc")

  if(WIN32)
    uf_windows_library(${name} "${description}" list)
  elseif(NOT APPLE)
    set(symbols ${list_ELF})
    list(REMOVE_DUPLICATES symbols)
    list(JOIN symbols ";\n    " body)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    uf_write_if_changed(${map} "{\n  global:\n    ${body};\n  local: *;\n};\n")
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${map} -Wl,-Bsymbolic -Wl,--no-undefined
      # Its per-thread storage keeps a destructor in the thread-exit list,
      # which must not point into an unloaded library.
      -Wl,-z,nodelete)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# The proxies that are a plain export under a second name, for the file that
# defines the plain exports to include at its end (frame/alias.h).
function(uf_write_second_names name prefix)
  set(lines "/* Made from ${name}/exports.txt at configure time. */\n")
  foreach(n b s IN ZIP_LISTS ${prefix}_NAMES ${prefix}_BYTES ${prefix}_SYMBOLS)
    if(NOT n STREQUAL s AND NOT n MATCHES "@")
      string(APPEND lines "UF_SECOND_NAME(${n}, ${s}, \"${s}@${b}\")\n")
    endif()
  endforeach()
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_second_names.inc "${lines}")
endfunction()

# The export list as C++ rows, for every test that needs it:
#   {"name", ordinal, bytes, "function", "ELF name"},
# and its plain and proxy exports as <name>_functions.inc.
function(uf_write_export_rows name prefix)
  set(rows "/* Made from ${name}/exports.txt at configure time. */\n")
  foreach(n o b s e IN ZIP_LISTS ${prefix}_NAMES ${prefix}_ORDINALS ${prefix}_BYTES ${prefix}_SYMBOLS ${prefix}_ELF)
    string(APPEND rows "{\"${n}\", ${o}, ${b}, \"${s}\", \"${e}\"},\n")
  endforeach()
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_exports.inc "${rows}")
  # The plain and proxy exports alone, for the tools that call each by the
  # type its public header declares (tools/calls):
  #   UF_EXPORT(function, "ELF name", "name")
  set(functions "/* Made from ${name}/exports.txt at configure time. */\n")
  foreach(n s e IN ZIP_LISTS ${prefix}_NAMES ${prefix}_SYMBOLS ${prefix}_ELF)
    if(NOT n MATCHES "^(CRW|UF[A-Z])")
      string(APPEND functions "UF_EXPORT(${s}, \"${e}\", \"${n}\")\n")
    endif()
  endforeach()
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_functions.inc "${functions}")
endfunction()
