# Windows builds of the libraries.
#
# The report engine and the host application load sumlib.dll, monlib.dll
# and fxlib.dll by those names and call their exports by name or by
# ordinal, so each DLL:
#   - has no "lib" prefix;
#   - exports exactly the names of its export list under their ordinals,
#     from a .def file made from that list;
#   - carries a version resource made from the project's one version;
#   - needs no MinGW runtime DLL and no C runtime start-up: its entry point
#     is its own (frame/threads.cpp), it imports a few functions that every
#     Windows from XP SP3 has, and libgcc's helpers are linked in.

# uf_windows_library(<target> <description> <export-list prefix>)
function(uf_windows_library name description prefix)
  # On 32-bit x86 a __stdcall function's object symbol carries its argument
  # bytes (_Name@N; the .def names it without the leading underscore).  The
  # export name is whatever the list says, decorated or not.
  set(def "LIBRARY \"${name}.dll\"\nEXPORTS\n")
  # The import library a 32-bit C or C++ caller links with: its code calls
  # _Name@bytes, which must reach the export Name (or a decorated export by
  # its own name).
  set(import_def "LIBRARY \"${name}.dll\"\nEXPORTS\n")
  foreach(export_name ordinal bytes symbol IN ZIP_LISTS ${prefix}_NAMES ${prefix}_ORDINALS ${prefix}_BYTES
                                                        ${prefix}_SYMBOLS)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(APPEND def "  ${export_name} = ${symbol}@${bytes} @${ordinal}\n")
      if(export_name MATCHES "@")
        # A function exported under its own name as well is reached by that.
        if(NOT symbol IN_LIST ${prefix}_NAMES)
          string(APPEND import_def "  ${symbol}@${bytes} @${ordinal} == ${export_name}\n")
        endif()
      else()
        string(APPEND import_def "  ${export_name}@${bytes} @${ordinal}\n")
      endif()
    else()
      string(APPEND def "  ${export_name} = ${symbol} @${ordinal}\n")
    endif()
  endforeach()
  uf_write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/${name}.def "${def}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(imports ${CMAKE_CURRENT_BINARY_DIR}/${name}_imports.def)
    uf_write_if_changed(${imports} "${import_def}")
    find_program(UF_DLLTOOL NAMES ${UF_MINGW_TRIPLE}-dlltool dlltool REQUIRED)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${UF_DLLTOOL} --kill-at -d ${imports} -D ${name}.dll -l $<TARGET_LINKER_FILE:${name}>
      COMMENT "Import library of ${name}.dll for callers of the decorated names"
      VERBATIM)
  endif()

  set(UF_RC_NAME ${name})
  set(UF_RC_DESCRIPTION "${description}")
  set(UF_RC_PRODUCT "${PROJECT_NAME} report-function libraries")
  set(UF_RC_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  string(REPLACE "." "," UF_RC_VERSION_COMMAS "${UF_RC_VERSION}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/uf_version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)

  target_sources(${name} PRIVATE
    ${CMAKE_CURRENT_BINARY_DIR}/${name}.def ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  target_link_options(${name} PRIVATE -static -nostartfiles -Wl,--gc-sections)
  target_compile_options(${name}_objects PRIVATE -ffunction-sections -fdata-sections)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Every export names its decorated symbol; a name that resolves only by
    # guessing the decoration is a fault in the list.
    target_link_options(${name} PRIVATE -Wl,--disable-stdcall-fixup -Wl,--entry,_DllMainCRTStartup@12)
    # No exception ever unwinds through the libraries: no DWARF frames to
    # register at load.
    target_compile_options(${name}_objects PRIVATE -fno-asynchronous-unwind-tables)
  else()
    target_link_options(${name} PRIVATE -Wl,--entry,DllMainCRTStartup)
  endif()
endfunction()
