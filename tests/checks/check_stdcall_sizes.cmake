# cmake -DOBJECTS=<obj|obj|...> -DEXPORTS=<exports.txt> -DNM=<nm> -P check_stdcall_sizes.cmake
#
# On 32-bit x86 the callee removes its arguments, so a caller and an export
# that disagree on the size of the argument list wreck the stack.  The
# compiler records that size in the decorated symbol of every __stdcall
# function of a 32-bit Windows object (_Name@bytes): each export's function
# must be defined so, with the bytes its list gives.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/uf_exports.cmake)

string(REPLACE "|" ";" objects "${OBJECTS}")
uf_tool_output(out ${NM} --defined-only ${objects})
string(REGEX MATCHALL "[0-9a-f]+ T _[A-Za-z0-9_]+@[0-9]+" defined "${out}")

# bytes_of_<symbol>: every size under which the objects define the symbol.
set(symbols)
foreach(line IN LISTS defined)
  string(REGEX REPLACE "^.* _([A-Za-z0-9_]+)@([0-9]+)$" "\\1;\\2" parts "${line}")
  list(GET parts 0 sym)
  list(GET parts 1 size)
  list(APPEND bytes_of_${sym} ${size})
  list(APPEND symbols ${sym})
endforeach()

uf_read_exports(${EXPORTS} list)
set(problems)
set(n 0)
foreach(name bytes symbol IN ZIP_LISTS list_NAMES list_BYTES list_SYMBOLS)
  math(EXPR n "${n} + 1")
  if(NOT DEFINED bytes_of_${symbol})
    string(APPEND problems "\n  ${name}: no __stdcall function ${symbol} (_${symbol}@${bytes}) in the objects")
  elseif(NOT bytes_of_${symbol} STREQUAL "${bytes}")
    string(APPEND problems "\n  ${name}: ${symbol} takes ${bytes_of_${symbol}} bytes of arguments, the list says ${bytes}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${EXPORTS}:${problems}")
endif()
message(STATUS "${EXPORTS}: ${n} exports, argument bytes as their decorated symbols")
