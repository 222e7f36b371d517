# What a Windows release package takes from this build, for tools/package.sh:
# <build>/uf_package.txt, one file a line,
#   <package> TAB <place in the package> TAB <file in the build or source tree>
# where <package> is "main" (what users install and integrators link with)
# or "debug" (the debug information of every shipped DLL and program).
# Generated, so each line names the file the build really makes, wherever
# a target puts it.  The report host is listed when this build makes it;
# the Linux package is laid out by cmake --install instead.
if(NOT WIN32)
  return()
endif()

if(TARGET ufhost)
  uf_windows_program(ufhost "Report host: runs report scripts with the report-function libraries")
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(UF_README_BITS 32)
  set(UF_README_PACKAGE win32)
  set(UF_README_FOR "They are the files the invoicing application, a 32-bit program, loads.")
else()
  set(UF_README_BITS 64)
  set(UF_README_PACKAGE win64)
  set(UF_README_FOR "The invoicing application is a 32-bit program: it needs the win32 package.")
endif()
# Notepad before Windows 10 shows a file without carriage returns as one line.
configure_file(${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt.in ${PROJECT_BINARY_DIR}/README-Windows.txt
               @ONLY NEWLINE_STYLE CRLF)
# The shop's guide, in Portuguese: UTF-8 here, as in the repository;
# tools/package.sh ships it in Windows-1252 with CRLF line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/LEIA-ME.txt.in ${PROJECT_BINARY_DIR}/LEIA-ME.txt @ONLY)

set(uf_package_lines)
foreach(lib sumlib monlib fxlib)
  list(APPEND uf_package_lines
    "main\t${lib}.dll\t$<TARGET_FILE:${lib}>"
    "main\tlib/${lib}.dll.a\t$<TARGET_LINKER_FILE:${lib}>"
    "main\tlib/${lib}.def\t${PROJECT_BINARY_DIR}/${lib}_imports.def"
    "main\tinclude/${lib}.h\t${PROJECT_SOURCE_DIR}/include/${lib}.h"
    "debug\t${lib}.dll.debug\t$<TARGET_FILE:${lib}>.debug")
endforeach()
list(APPEND uf_package_lines
  "main\tinclude/uf_engine.h\t${PROJECT_SOURCE_DIR}/include/uf_engine.h"
  "main\texamples/invoice.ufs\t${PROJECT_SOURCE_DIR}/examples/invoice.ufs"
  "main\texamples/invoice.expected\t${PROJECT_SOURCE_DIR}/examples/invoice.expected"
  "main\tREADME-Windows.txt\t${PROJECT_BINARY_DIR}/README-Windows.txt"
  "main\tLEIA-ME.txt\t${PROJECT_BINARY_DIR}/LEIA-ME.txt")
# The function reference for report designers (tools/reference).
if(TARGET reference)
  foreach(page referencia-funcoes.html referencia-funcoes.md)
    list(APPEND uf_package_lines "main\tdoc/${page}\t${PROJECT_BINARY_DIR}/reference/${page}")
  endforeach()
endif()
if(TARGET ufhost)
  list(APPEND uf_package_lines
    "main\tufhost.exe\t$<TARGET_FILE:ufhost>"
    "debug\tufhost.exe.debug\t$<TARGET_FILE:ufhost>.debug")
endif()
list(JOIN uf_package_lines "\n" uf_package_text)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/uf_package.txt CONTENT "${uf_package_text}\n")
