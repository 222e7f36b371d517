# cmake [-DEMULATOR=<loader>] -DPROGRAM=<thread_identity> -DEXPECT=kept|lost -P check.cmake
#
# Runs thread_identity and reads the line it prints.  How the process ends
# is not asked: one whose thread was taken for another may be killed by
# its loader on the way out, or never end; it is stopped after a while,
# its line read by then.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
string(REPLACE "\r\n" "\n" out "${out}")
message(STATUS "${out}(ended: ${rc})")
if(NOT out MATCHES "identity ${EXPECT}\n")
  message(FATAL_ERROR "the loader did not leave the thread's identity ${EXPECT}\n${err}")
endif()
