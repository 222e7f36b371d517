# cmake -DLIBRARY=<.so> -DEXPORTS=<exports.txt> -DNM=<nm> -P check_elf_exports.cmake
#
# The dynamic symbols a built library defines must be exactly the ELF names
# of its export list: none missing, none extra.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/uf_exports.cmake)
uf_read_exports(${EXPORTS} list)
set(expected ${list_ELF})
list(REMOVE_DUPLICATES expected)

uf_tool_output(out ${NM} -D --defined-only ${LIBRARY})
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(actual)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* ([^ ]+)$" "\\1" sym "${line}")
  string(REGEX REPLACE "@.*$" "" sym "${sym}")
  string(REGEX MATCH "^[^ ]+ ([A-Za-z]) " kind "${line}")
  if(CMAKE_MATCH_1 STREQUAL "A")  # version nodes
    continue()
  endif()
  list(APPEND actual ${sym})
endforeach()
list(REMOVE_DUPLICATES actual)

set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
set(extra ${actual})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "${LIBRARY}:\n  missing: ${missing}\n  not in the export list: ${extra}")
endif()
list(LENGTH expected n)
message(STATUS "${LIBRARY}: ${n} exports as listed")
