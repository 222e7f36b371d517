# cmake -DHOST=<ufhost> -DWORK=<folder> -P usage_check.cmake
#
# A mistake in ufhost's command line gets one line that says what was
# wrong and where the rest is told, not the whole help (which would push
# that line off a Windows console); the help's synopsis names every
# command; a control character in a message is shown escaped.
cmake_minimum_required(VERSION 3.25)

function(run status)
  execute_process(COMMAND ${HOST} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE ";" " " shown "${ARGN}")
  if(NOT rc STREQUAL status)
    message(FATAL_ERROR "ufhost ${shown}: exit status ${rc}, not ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)
set(one_line "^ufhost: [^\n]+\n\\(ufhost --help shows every command and option\\)\n$")
foreach(args "--frobnicate" "-e" "--compare;a" "--compare;a;b;--cases;x" "--installed" "--find" "-f;${WORK}/folder;x.so")
  run(2 ${args})
  if(NOT err MATCHES "${one_line}" OR NOT out STREQUAL "")
    message(FATAL_ERROR "ufhost ${args}: not one line on standard error:\n${out}${err}")
  endif()
endforeach()
if(NOT err MATCHES "folder is a folder: -f takes a script file")
  message(FATAL_ERROR "-f on a folder: ${err}")
endif()

run(0 --help)
string(FIND "${out}" "\n\n" end)
string(SUBSTRING "${out}" 0 ${end} synopsis)
foreach(command "--compare OLD NEW" "--install APP" "--rollback APP" "--installed APP" "--find FOLDER" "-f SCRIPT")
  string(REPLACE "-" "\\-" pattern "${command}")
  if(NOT synopsis MATCHES "ufhost [^\n]*${pattern}")
    message(FATAL_ERROR "the help's synopsis does not name ${command}:\n${out}")
  endif()
endforeach()

string(ASCII 1 control)
run(1 --installed "${WORK}/no${control}such")
if(NOT err MATCHES "there is no folder [^\n]*no\\\\x01such\n")
  message(FATAL_ERROR "a control character in a message is not escaped:\n${err}")
endif()
