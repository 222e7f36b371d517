# cmake -DHOST=ufhost [-DEMULATOR=...] -DWORK=<folder> -DARGS=<arguments after --compare>
#       [-DCOPY=<library file>] -DSTATUS=<exit status> [-DEXPECT=<regex>;...]
#       [-DONLY=<call name>;...] [-DMARKED=<call name>;...] -P compare_check.cmake
#
# Runs ufhost --compare as a user would and checks what it says.  COPY is
# copied into WORK/old/ first, and the argument "@COPY@" stands for the
# copy: two copies of one library file, as a user has them.  Every EXPECT
# pattern must match the output; with ONLY, every difference shown in full
# and every export marked with differences in the summary must be one of
# those names; with MARKED, each of those names must be marked in the
# summary as having differences.  @SEMI@ stands for ";" in the lists, which a test's
# arguments cannot hold.
cmake_minimum_required(VERSION 3.25)
foreach(list ARGS EXPECT ONLY MARKED)
  string(REPLACE "@SEMI@" ";" ${list} "${${list}}")
endforeach()
if(COPY)
  get_filename_component(name ${COPY} NAME)
  file(REMOVE_RECURSE ${WORK}/old)
  file(MAKE_DIRECTORY ${WORK}/old)
  file(COPY_FILE ${COPY} ${WORK}/old/${name})
  string(REPLACE "@COPY@" "${WORK}/old/${name}" ARGS "${ARGS}")
endif()

execute_process(
  COMMAND ${EMULATOR} ${HOST} --compare ${ARGS}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/output.txt "${out}")
set(shown "(output in ${WORK}/output.txt)\n${err}")

if(NOT rc STREQUAL STATUS)
  message(FATAL_ERROR "ufhost --compare ${ARGS} ended with ${rc}, not ${STATUS} ${shown}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "the output does not say \"${pattern}\" ${shown}")
  endif()
endforeach()

if(ONLY)
  string(REGEX MATCHALL "\n      call  [^(\n]+" calls "${out}")
  string(REGEX MATCHALL "\n  [^ \n]+ +[0-9]+ +[0-9]+  <--" marked "${out}")
  foreach(line IN LISTS calls marked)
    string(REGEX REPLACE "^\n +(call +)?([^ (]+).*" "\\2" name "${line}")
    if(NOT name IN_LIST ONLY)
      message(FATAL_ERROR "a difference in ${name}, which the variant does not change ${shown}")
    endif()
  endforeach()
  if(NOT calls)
    message(FATAL_ERROR "no difference shown ${shown}")
  endif()
endif()
foreach(name IN LISTS MARKED)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${name}")
  if(NOT "${out}" MATCHES "\n  ${pattern} +[0-9]+ +[0-9]+  <--")
    message(FATAL_ERROR "${name} is not marked as differing ${shown}")
  endif()
endforeach()
string(REGEX MATCH "\n  [0-9]+ calls made, [0-9]+ difference[^\n]*" total "${out}")
message(STATUS "${total}")
message(STATUS "ufhost --compare ${ARGS}: ${rc}, as expected")
