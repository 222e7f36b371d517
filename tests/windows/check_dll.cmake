# cmake -DFILE=<dll or exe> -DOBJDUMP=<objdump> -DNM=<nm>
#       [-DDEBUG_FILE=<file>] [-DMAX_BYTES=<n>]
#       [-DALLOWED=<allowed_imports.txt> [-DALLOWED_ALSO=<list>]
#        [-DOLDEST_WINDOWS=<version>]]
#       [-DNO_START_UP=ON] [-DMANIFEST=<level>] -P check_dll.cmake
#
# A shipped Windows file as users get it:
#   - stripped, with a .gnu_debuglink naming DEBUG_FILE (default FILE.debug)
#     and carrying that file's CRC, and the debug file holding the symbols
#     and debug information;
#   - at most MAX_BYTES bytes;
#   - importing only functions of the allow-list (ALLOWED, and ALLOWED_ALSO
#     for what a program needs beyond the DLLs), each from the DLL the list
#     names, and, with OLDEST_WINDOWS, only functions that Windows version
#     already has;
#   - with NO_START_UP, nothing to run at load: the libraries' own entry
#     point runs no C runtime start-up, so a constructor in the
#     __CTOR_LIST__ table, an initializer or TLS callback table (.ctors,
#     .init_array, .CRT), or a TLS directory would never run as meant (and
#     Windows XP sets up no static TLS for a DLL loaded by LoadLibrary);
#   - with MANIFEST, an application manifest asking for that execution
#     level (asInvoker: never elevated, its writes never virtualized), and
#     no trace of the install tests' fault switch.
# Also run by tools/stages/60-packages.sh on the unpacked packages.
cmake_minimum_required(VERSION 3.25)

if(NOT DEBUG_FILE)
  set(DEBUG_FILE ${FILE}.debug)
endif()
get_filename_component(name ${FILE} NAME)
get_filename_component(debug_name ${DEBUG_FILE} NAME)
set(problems)

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${rc}):\n${errors}")
  endif()
  string(REPLACE ";" "," text "${text}")
  string(REGEX REPLACE "\r?\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Windows versions in order; the allow-list names one for each function.
set(windows_versions 2000 XP XPSP2 XPSP3 Vista 7 8 8.1 10 11)

# --- Size.
file(SIZE ${FILE} bytes)
if(MAX_BYTES AND bytes GREATER MAX_BYTES)
  string(APPEND problems "\n  ${bytes} bytes, more than ${MAX_BYTES}")
endif()

# --- Stripped, its debug information in the debug file.
run(header ${OBJDUMP} -f ${FILE})
if(header MATCHES "HAS_SYMS")
  string(APPEND problems "\n  not stripped: it has a symbol table")
endif()
run(sections ${OBJDUMP} -h ${FILE})
set(section_names)
foreach(line IN LISTS sections)
  if(line MATCHES "^ +[0-9]+ ([^ ]+) +([0-9a-f]+) ")
    list(APPEND section_names ${CMAKE_MATCH_1})
    set(size_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()
foreach(section IN LISTS section_names)
  if(section MATCHES "^\\.(debug_|zdebug_|stab)")
    string(APPEND problems "\n  not stripped: section ${section}")
  endif()
endforeach()

run(links ${OBJDUMP} --dwarf=links ${FILE})
set(link_name "")
set(link_crc "")
foreach(line IN LISTS links)
  if(line MATCHES "^ +Separate debug info file: (.+)$")
    set(link_name "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ +CRC value: 0x([0-9a-f]+)$")
    set(link_crc "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT link_name STREQUAL debug_name)
  string(APPEND problems "\n  its debug link names '${link_name}', not ${debug_name}")
elseif(NOT EXISTS ${DEBUG_FILE})
  string(APPEND problems "\n  no debug file ${DEBUG_FILE}")
else()
  # The link's CRC is the CRC-32 of gzip's trailer: its last 8 bytes are the
  # CRC and the length, little-endian.
  string(RANDOM LENGTH 8 tag)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/check_dll_${tag}.gz)
  execute_process(COMMAND gzip -c -1 ${DEBUG_FILE} OUTPUT_FILE ${gz} RESULT_VARIABLE rc)
  file(SIZE ${gz} gz_size)
  math(EXPR at "${gz_size} - 8")
  file(READ ${gz} trailer OFFSET ${at} LIMIT 4 HEX)
  file(REMOVE ${gz})
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" crc "${trailer}")
  math(EXPR crc "0x${crc}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR wanted "0x${link_crc}" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT rc EQUAL 0 OR NOT crc STREQUAL wanted)
    string(APPEND problems "\n  ${debug_name} has CRC ${crc}, the debug link wants ${wanted}: not the same link")
  endif()
  run(debug_header ${OBJDUMP} -h ${DEBUG_FILE})
  if(NOT debug_header MATCHES " \\.debug_info ")
    string(APPEND problems "\n  ${debug_name} holds no debug information")
  endif()
  run(symbols ${NM} ${DEBUG_FILE})
  foreach(line IN LISTS symbols)
    if(line MATCHES "^([0-9a-f]+) . (___?[CD]TOR_LIST__)$")
      set(address_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT DEFINED address___CTOR_LIST__)
    string(APPEND problems "\n  ${debug_name} has no symbol table (no __CTOR_LIST__)")
  endif()
endif()

# --- Imports, against the allow-list.
run(dump ${OBJDUMP} -p ${FILE})
set(dll "")
set(imports)
set(tls "")
foreach(line IN LISTS dump)
  if(line MATCHES "^[ \t]+DLL Name: (.+)$")
    set(dll "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]*$")
    set(dll "")
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +(.*)$")
    string(STRIP "${CMAKE_MATCH_1}" function)
    if(function STREQUAL "" OR function MATCHES "<none>")
      string(APPEND problems "\n  imports by ordinal from ${dll}: '${line}'")
    else()
      list(APPEND imports "${dll} ${function}")
    endif()
  elseif(line MATCHES "^Entry 9 ([0-9a-f]+) ([0-9a-f]+) ")
    set(tls "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  endif()
endforeach()

if(ALLOWED)
  # Windows file names ignore case, function names do not.
  foreach(list_file IN ITEMS ${ALLOWED} ${ALLOWED_ALSO})
    file(STRINGS ${list_file} rows)
    foreach(row IN LISTS rows)
      if(row MATCHES "^[ \t]*(#|$)")
        continue()
      endif()
      if(NOT row MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]+[^ \t]")
        message(FATAL_ERROR "${list_file}: expected 'DLL function version source': ${row}")
      endif()
      if(NOT CMAKE_MATCH_3 IN_LIST windows_versions)
        message(FATAL_ERROR "${list_file}: ${CMAKE_MATCH_3} is none of ${windows_versions}: ${row}")
      endif()
      string(TOLOWER "${CMAKE_MATCH_1}" listed_dll)
      set(since_${listed_dll}/${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    endforeach()
  endforeach()
  if(OLDEST_WINDOWS)
    list(FIND windows_versions ${OLDEST_WINDOWS} oldest)
    if(oldest LESS 0)
      message(FATAL_ERROR "OLDEST_WINDOWS=${OLDEST_WINDOWS} is none of ${windows_versions}")
    endif()
  endif()
  foreach(import IN LISTS imports)
    string(REGEX MATCH "^[^ ]+" import_dll "${import}")
    string(TOLOWER "${import_dll}" import_dll)
    string(REGEX REPLACE "^[^ ]+ " "${import_dll}/" key "${import}")
    if(NOT DEFINED since_${key})
      string(APPEND problems "\n  imports ${import}, which no allow-list (${ALLOWED} ${ALLOWED_ALSO}) allows")
    elseif(OLDEST_WINDOWS)
      list(FIND windows_versions ${since_${key}} since)
      if(since GREATER oldest)
        string(APPEND problems
          "\n  imports ${import}, which Windows has only from ${since_${key}} on: not on ${OLDEST_WINDOWS}")
      endif()
    endif()
  endforeach()
endif()

# --- Nothing to run at load.
if(NO_START_UP)
  if(NOT tls STREQUAL "" AND NOT tls MATCHES "^0+ 0+$")
    string(APPEND problems "\n  has a TLS directory (${tls}): TLS callbacks or static TLS")
  endif()
  foreach(section IN LISTS section_names)
    if(section MATCHES "^\\.(ctors|dtors|init_array|fini_array|CRT|tls)" AND NOT size_${section} MATCHES "^0+$")
      string(APPEND problems "\n  has a ${section} section: start-up code that nothing runs")
    endif()
  endforeach()
  # The linker lays out __CTOR_LIST__ as -1, the constructors, 0, followed by
  # __DTOR_LIST__: with no constructor the two are two pointers apart.
  if(DEFINED address___CTOR_LIST__ AND DEFINED address___DTOR_LIST__)
    if(header MATCHES "pei-i386")
      set(pointer 4)
    else()
      set(pointer 8)
    endif()
    math(EXPR gap "0x${address___DTOR_LIST__} - 0x${address___CTOR_LIST__}")
    math(EXPR constructors "${gap} / ${pointer} - 2")
    if(NOT constructors EQUAL 0)
      string(APPEND problems "\n  ${constructors} constructor(s) in __CTOR_LIST__, which nothing runs")
    endif()
  elseif(EXISTS ${DEBUG_FILE})
    string(APPEND problems "\n  ${debug_name} has no __CTOR_LIST__ and __DTOR_LIST__ to check")
  endif()
endif()

# --- A program's manifest, and no test build's switch.
if(MANIFEST)
  file(READ ${FILE} contents HEX)
  foreach(text "requestedExecutionLevel level=\"${MANIFEST}\"" "UFHOST_FAULT")
    string(HEX "${text}" hex)
    string(FIND "${contents}" "${hex}" at)
    if(text MATCHES "^requested" AND at EQUAL -1)
      string(APPEND problems "\n  no application manifest asking to run ${MANIFEST}")
    elseif(text STREQUAL "UFHOST_FAULT" AND NOT at EQUAL -1)
      string(APPEND problems "\n  holds the fault switch of the test build (UFHOST_FAULT)")
    endif()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "${FILE}:${problems}")
endif()
list(LENGTH imports n)
list(JOIN imports ", " imports)
message(STATUS "${name}: ${bytes} bytes, stripped, debug link to ${debug_name} (CRC ${link_crc}); ${n} imports: ${imports}")
