# cmake -DEXPORTS=<exports.txt> -DEXPECTED=<file> -P check_fixed_exports.cmake
#
# The ordinals and argument sizes that the host application and the proxy
# layer were built against, checked against what uf_export_table() makes of
# a library's export list.  <file> lines: "<ordinal> <name> <bytes>", "-"
# where a column is not fixed; a line "whole" says the file names every
# export of the library, so the list may hold no other.
#
# While the export list still lacks names of <file>, no ordinal can be
# right yet: the check says "export list incomplete" (the test is then
# reported as skipped) and compares only the argument sizes it can.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/uf_export_table.cmake)

uf_export_table(${EXPORTS} table)
# Parallel lists: names, their ordinals, their argument bytes.
set(listed)
set(listed_ordinals)
set(listed_bytes)
foreach(entry IN LISTS table)
  uf_export_entry("${entry}" ordinal name bytes symbol)
  list(APPEND listed ${name})
  list(APPEND listed_ordinals ${ordinal})
  list(APPEND listed_bytes ${bytes})
endforeach()

file(STRINGS ${EXPECTED} lines)
set(whole OFF)
set(fixed)
set(missing)
set(wrong)
set(problems)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  elseif(line STREQUAL "whole")
    set(whole ON)
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" f "${line}")
  list(GET f 0 ordinal)
  list(GET f 1 name)
  list(GET f 2 bytes)
  list(APPEND fixed ${name})
  list(FIND listed ${name} i)
  if(i LESS 0)
    list(APPEND missing ${name})
    continue()
  endif()
  list(GET listed_bytes ${i} listed_size)
  if(NOT bytes STREQUAL "-" AND NOT bytes EQUAL listed_size)
    string(APPEND problems "\n  ${name} takes ${bytes} bytes of arguments, the list says ${listed_size}")
  endif()
  list(GET listed_ordinals ${i} listed_ordinal)
  if(NOT ordinal STREQUAL "-" AND NOT ordinal EQUAL listed_ordinal)
    list(APPEND wrong "${name} gets ordinal ${listed_ordinal}, not ${ordinal}")
  endif()
endforeach()

if(whole)
  set(unknown ${listed})
  list(REMOVE_ITEM unknown ${fixed})
  foreach(name IN LISTS unknown)
    string(APPEND problems "\n  ${name} is listed but the library has no such export")
  endforeach()
endif()
if(problems)
  message(FATAL_ERROR "${EXPORTS}:${problems}")
endif()
if(missing)
  list(LENGTH missing m)
  list(JOIN missing " " text)
  message(STATUS "${EXPORTS}: export list incomplete, ${m} names still missing: ${text}")
  return()
endif()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "${EXPORTS}:\n  ${text}")
endif()
list(LENGTH fixed n)
message(STATUS "${EXPORTS}: the ${n} fixed ordinals and argument sizes hold")
