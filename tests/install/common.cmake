# What the scripts of tests/install share.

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
