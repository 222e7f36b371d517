# pe32run end to end: a call traced by qemu-i386 (-d in_asm), then the x87
# scan of the trace.  fx_fmul multiplies on the x87 and must be listed, at
# its own symbol although the image was mapped away from its link-time
# base; fx_good adds with SSE2 and nothing it runs (start-up included) may
# be listed.
#   cmake -DQEMU=... -DPE32RUN=... -DFIXTURE=... -DNM=... -DWORK=... -P x87_trace_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(traced_call name expect_result)
  execute_process(
    COMMAND ${QEMU} -d in_asm -D ${WORK}/${name}.log
            ${PE32RUN} --force-relocation --maps ${WORK}/${name}.maps call ${FIXTURE} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expect_result}" OR NOT out MATCHES "ok: convention kept")
    message(FATAL_ERROR "call ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
endfunction()

function(scan name expect_rc expect_out)
  execute_process(
    COMMAND ${QEMU} ${PE32RUN} scan-x87 --log ${WORK}/${name}.log --maps ${WORK}/${name}.maps --nm-tool ${NM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc OR NOT out MATCHES "${expect_out}")
    message(FATAL_ERROR "scan of ${name}: exit ${rc}, expected ${expect_rc} and '${expect_out}'\n${out}${err}")
  endif()
  message(STATUS "scan of ${name}:\n${out}")
endfunction()

traced_call(fmul "= 3 \\(double 0x4008000000000000\\)" fx_fmul 1.5 2.0)
scan(fmul 1 "^fixture\\.dll!_fx_fmul@16\\+0x4  0x[0-9a-f]+  fmull 0xc\\(%esp\\)\n1 rounding-sensitive")

traced_call(good "= 3\\.75 " fx_good 1.5 2.25)
scan(good 0 "^0 rounding-sensitive")
