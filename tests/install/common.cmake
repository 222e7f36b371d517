# What the scripts of tests/install share: the libraries' file names
# (`names`, from SUMLIB, MONLIB and FXLIB) and the package's list of
# digests.

get_filename_component(sumlib_name ${SUMLIB} NAME)
get_filename_component(monlib_name ${MONLIB} NAME)
get_filename_component(fxlib_name ${FXLIB} NAME)
set(names ${sumlib_name} ${monlib_name} ${fxlib_name})

# run_checked(STATUSES LABEL COMMAND...): runs the command, whose exit
# status must be one of STATUSES (else fail(), which the script defines);
# leaves its standard output and error (CR LF as LF) in `out` and `err`
# and its status in `status`.
function(run_checked statuses label)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  message(STATUS "${label}: exit status ${rc}\n${out}${err}")
  if(NOT rc IN_LIST statuses)
    fail("${label}: exit status ${rc}, not ${statuses}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${rc}" PARENT_SCOPE)
endfunction()

# write_sums(FOLDER): SHA256SUMS of the libraries named in `names`, as
# sha256sum writes it.
function(write_sums folder)
  set(sums "")
  foreach(name IN LISTS names)
    file(SHA256 ${folder}/${name} digest)
    string(APPEND sums "${digest}  ${name}\n")
  endforeach()
  file(WRITE ${folder}/SHA256SUMS "${sums}")
endfunction()
