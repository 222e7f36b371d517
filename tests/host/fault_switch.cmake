# cmake -DHOST=<ufhost> -DFAULTS=<ufhost_faults> -P fault_switch.cmake
#
# The test build of ufhost starts as ufhost does, and only it holds the
# fault switch: the packaged program neither reads its variables nor names
# them.
execute_process(COMMAND ${FAULTS} --help RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE help)
if(NOT status EQUAL 0 OR NOT help MATCHES "--help")
  message(FATAL_ERROR "${FAULTS} --help ended with ${status}:\n${help}")
endif()
file(STRINGS ${FAULTS} named REGEX "UFHOST_FAULT")
if(NOT named)
  message(FATAL_ERROR "${FAULTS} names no UFHOST_FAULT: this check would find nothing anywhere")
endif()
file(STRINGS ${HOST} named REGEX "UFHOST_FAULT")
if(named)
  message(FATAL_ERROR "${HOST} holds the fault switch of the test build: ${named}")
endif()
