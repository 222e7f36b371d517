# One library's worked examples of the function reference, run as a user
# would run them (ufhost -f SCRIPT LIBRARY), and what they print compared
# with what the reference says, example by example (ufreference --compare).
#   -DHOST= -DLIBRARY= -DCOMPARE= -DSCRIPT= -DEXPECTED= -DPRINTED=
execute_process(COMMAND ${HOST} -f ${SCRIPT} ${LIBRARY}
  OUTPUT_FILE ${PRINTED} ERROR_VARIABLE host_error RESULT_VARIABLE host_status)
execute_process(COMMAND ${COMPARE} --compare ${EXPECTED} ${PRINTED}
  ERROR_VARIABLE report RESULT_VARIABLE compared)
if(NOT compared EQUAL 0 OR NOT host_status EQUAL 0)
  message(FATAL_ERROR "${report}ufhost -f ${SCRIPT} ${LIBRARY}: status ${host_status}\n${host_error}")
endif()
