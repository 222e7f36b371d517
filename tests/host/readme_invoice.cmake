# cmake -DREADME=README.md -DEXPECTED=examples/invoice.expected -P readme_invoice.cmake
#
# The invoice the README shows under its main-job section is the expected
# output of the example, byte for byte.
file(READ ${README} readme)
string(FIND "${readme}" "## The main job" section)
if(section EQUAL -1)
  message(FATAL_ERROR "${README} has no main-job section")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```text\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "the main-job section of ${README} shows no output")
endif()
math(EXPR start "${start} + 8")
string(SUBSTRING "${readme}" ${start} -1 readme)
string(FIND "${readme}" "```" end)
string(SUBSTRING "${readme}" 0 ${end} shown)
file(READ ${EXPECTED} expected)
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "the invoice in ${README} differs from ${EXPECTED}: copy the file into the README")
endif()
