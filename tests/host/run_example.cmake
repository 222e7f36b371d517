# cmake -DHOST=ufhost -DSCRIPT=x.ufs -DEXPECTED=x.expected -DSUMLIB=... -DMONLIB=... -DFXLIB=...
#       [-DEMULATOR=...] -P run_example.cmake
#
# Runs the script with the three libraries and compares what the host
# prints with the expected output, byte for byte.
execute_process(
  COMMAND ${EMULATOR} ${HOST} -f ${SCRIPT} ${SUMLIB} ${MONLIB} ${FXLIB}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ufhost failed (${rc}):\n${errors}\n${actual}")
endif()
# Wine says so when it makes or updates its prefix on a first run: not the
# host's words.
if(EMULATOR)
  string(REGEX REPLACE "(^|\n)wine: [^\n]*" "" errors "${errors}")
  string(STRIP "${errors}" errors)
endif()
if(errors)
  message(FATAL_ERROR "ufhost wrote to standard error:\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME)
  set(got ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  file(WRITE ${got} "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${got})
  message(FATAL_ERROR "the output differs from ${EXPECTED}; it is in ${got}")
endif()
message(STATUS "the output matches ${EXPECTED}")
