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
#     Windows from XP SP3 has (tests/windows/allowed_imports.txt), and
#     libgcc's helpers are linked in;
#   - ships stripped, its debug information in <name>.dll.debug beside it.

set(UF_WINDOWS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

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
  # ${name}_imports.def is what a caller links against, shipped as ${name}.def:
  # on 64-bit Windows every export by its name and ordinal.
  set(imports ${CMAKE_CURRENT_BINARY_DIR}/${name}_imports.def)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    uf_write_if_changed(${imports} "${import_def}")
    find_program(UF_DLLTOOL NAMES ${UF_MINGW_TRIPLE}-dlltool dlltool REQUIRED)
    # dlltool makes the archive's member names and a symbol of every member
    # from the output's path as given: a bare file name keeps the build
    # folder out of the import library.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${UF_DLLTOOL} --kill-at --deterministic-libraries
              -d ${imports} -D ${name}.dll -l $<TARGET_LINKER_FILE_NAME:${name}>
      WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:${name}>
      COMMENT "Import library of ${name}.dll for callers of the decorated names"
      VERBATIM)
  else()
    set(import_def "LIBRARY \"${name}.dll\"\nEXPORTS\n")
    foreach(export_name ordinal IN ZIP_LISTS ${prefix}_NAMES ${prefix}_ORDINALS)
      string(APPEND import_def "  ${export_name} @${ordinal}\n")
    endforeach()
    uf_write_if_changed(${imports} "${import_def}")
  endif()

  uf_version_resource(${name} "${description}" ${name}.dll VFT_DLL)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  uf_split_debug_info(${name} ${name}_objects)
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  target_link_options(${name} PRIVATE -static -nostartfiles -Wl,--gc-sections)
  target_compile_options(${name}_objects PRIVATE -ffunction-sections -fdata-sections)
  # Lean but not -Os: at -O3 each of the hundred-odd report functions
  # inlines its whole course and sumlib.dll comes to 120 KB stripped; -O2
  # without inlining small functions that are not declared inline, and
  # without alignment padding, makes it 90 KB.  -Os would make it half that,
  # but converts a double to an unsigned integer through the x87 (fistp),
  # which stage 35-dll32 keeps out of DLL code.  Results do not change with
  # the level: no fast-math, no contraction (uf_warnings.cmake), checked bit
  # for bit against the Linux build by stage 35-dll32.
  target_compile_options(${name}_objects PRIVATE -O2 -fno-inline-small-functions -falign-functions=1
                                                 -falign-jumps=1 -falign-loops=1 -falign-labels=1)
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

# uf_windows_program(<target> <description>)
#
# A program that ships with the DLLs (the report host): the same version
# resource, stripped the same way, its debug information covering the
# static libraries of this project that it links.  A resource script the
# target already has is left alone: two version resources do not link.
function(uf_windows_program name description)
  get_target_property(sources ${name} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.rc$")
  if(NOT sources)
    uf_version_resource(${name} "${description}" ${name}.exe VFT_APP)
  endif()
  uf_program_manifest(${name})
  uf_split_debug_info(${name} ${name})
  set(seen ${name})
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      if(TARGET ${library} AND NOT library IN_LIST seen)
        list(APPEND seen ${library})
        get_target_property(type ${library} TYPE)
        get_target_property(imported ${library} IMPORTED)
        if(NOT imported AND type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
          target_compile_options(${library} PRIVATE -g)
          list(APPEND queue ${library})
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()

# uf_program_manifest(<target>)
#
# The application manifest (resource 1 of type 24), asking to run as the
# user who starts the program (uf_program.manifest.in says why).
function(uf_program_manifest name)
  set(UF_RC_NAME ${name})
  set(UF_RC_FILE_NAME ${name}.exe)
  set(UF_RC_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${name}.exe.manifest)
  configure_file(${UF_WINDOWS_CMAKE_DIR}/uf_program.manifest.in ${manifest} @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest.rc
       CONTENT "/* The application manifest of ${name}.exe. */\n1 24 \"${manifest}\"\n")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest.rc)
endfunction()

# uf_version_resource(<target> <description> <file name> <VFT_DLL|VFT_APP>)
#
# The version resource (file properties, Details tab), from the project's one
# version: FILEVERSION major,minor,patch,0.
function(uf_version_resource name description file_name file_type)
  set(UF_RC_NAME ${name})
  set(UF_RC_FILE_NAME ${file_name})
  set(UF_RC_FILE_TYPE ${file_type})
  set(UF_RC_DESCRIPTION "${description}")
  set(UF_RC_PRODUCT "${PROJECT_NAME} report-function libraries")
  set(UF_RC_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  string(REPLACE "." "," UF_RC_VERSION_COMMAS "${UF_RC_VERSION}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${UF_WINDOWS_CMAKE_DIR}/uf_version.rc.in ${rc} @ONLY)
  target_sources(${name} PRIVATE ${rc})
endfunction()

# uf_split_debug_info(<target> <compiled target>)
#
# Built with debug information (-g changes no generated code), linked
# through uf_split_debug.cmake: <file>.debug beside the output, the output
# stripped with a debug link to it.  The compiled target is the one whose
# sources make the output (the libraries are built from an object library).
function(uf_split_debug_info name compiled)
  target_compile_options(${compiled} PRIVATE -g)
  foreach(language C CXX)
    set_property(TARGET ${name} PROPERTY ${language}_LINKER_LAUNCHER
      ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -P ${UF_WINDOWS_CMAKE_DIR}/uf_split_debug.cmake --)
  endforeach()
  set_property(TARGET ${name} APPEND PROPERTY ADDITIONAL_CLEAN_FILES $<TARGET_FILE:${name}>.debug)
endfunction()
