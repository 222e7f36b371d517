# What the scripts of tests/install share: the libraries' file names
# (`names`, from SUMLIB, MONLIB and FXLIB) and the package's list of
# digests.

get_filename_component(sumlib_name ${SUMLIB} NAME)
get_filename_component(monlib_name ${MONLIB} NAME)
get_filename_component(fxlib_name ${FXLIB} NAME)
set(names ${sumlib_name} ${monlib_name} ${fxlib_name})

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
