# cmake -DHOST=<ufhost> -DTOOL=<install_tool> [-DEMULATOR=<wine>] -DWORK=<folder>
#       -DSUMLIB=... -DMONLIB=... -DFXLIB=... -DWINDOWS=<0|1> -DBITS=<4|8> -DVERSION=<version resource or ->
#       -P find_check.cmake
#
# ufhost --find over a small tree in WORK, whose report must be the one
# written here byte for byte:
#   tree/app/          the three libraries, as built
#   tree/app/uflibs-backup-20260102-030405/  a backup of an install (manifest.txt)
#   tree/app-other/    the three with the other machine (32-bit where the
#                      build is 64-bit, or the reverse: install_tool machine)
#   tree/locked/       the three in a folder nobody may read (not as root)
#   tree/loop          a link to tree/ itself, and tree/via-link one to
#                      tree/app: neither followed (natively only)
#   tree/not-libraries/  three files of the right names that are no library
#   tree/package/      the three and a SHA256SUMS listing them
#   tree/package-damaged/  the same with fxlib changed after its SHA256SUMS
#   tree/partial/      two of the three: not listed
#   tree/upper/        the three named in capitals (Windows only, where
#                      names match whatever their case)
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(tree ${WORK}/tree)

# The locked folder readable again, for the next run and for rm -r.
function(unlock)
  execute_process(COMMAND chmod 755 ${tree}/locked ERROR_QUIET)
endfunction()

function(fail)
  string(JOIN "" text ${ARGN})
  unlock()
  message(FATAL_ERROR "find: ${text}")
endfunction()

# put_three(FOLDER [UPPER]): the three libraries, as built.
function(put_three folder)
  file(MAKE_DIRECTORY ${folder})
  foreach(file ${SUMLIB} ${MONLIB} ${FXLIB})
    get_filename_component(name ${file} NAME)
    if(ARGN STREQUAL "UPPER")
      string(TOUPPER ${name} name)
    endif()
    file(COPY_FILE ${file} ${folder}/${name})
  endforeach()
endfunction()

# run_find(STATUS <n> ARGS <arguments>...): ufhost's exit status must be n;
# its standard output is left in `out`, its standard error in `err`.
function(run_find)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS" "ARGS")
  string(REPLACE ";" " " shown "${arg_ARGS}")
  run_checked("${arg_STATUS}" "ufhost ${shown}" ${EMULATOR} ${HOST} ${arg_ARGS})
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same what got wanted)
  if(NOT got STREQUAL wanted)
    fail("${what}:\n--- got\n${got}--- wanted\n${wanted}")
  endif()
endfunction()

# ---- the tree ----

unlock()  # after a run that stopped half way
file(REMOVE_RECURSE ${WORK})
put_three(${tree}/app)
set(backup ${tree}/app/uflibs-backup-20260102-030405)
put_three(${backup})
file(WRITE ${backup}/manifest.txt "uflibs backup\nmade\t2026-01-02 03:04:05\nfile\t${sumlib_name}\t1\t0000000000000000000000000000000000000000000000000000000000000000\t\nrestored\t2026-01-03 04:05:06\n")
put_three(${tree}/app-other)
foreach(name IN LISTS names)
  execute_process(COMMAND ${EMULATOR} ${TOOL} machine ${tree}/app-other/${name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("install_tool machine ${tree}/app-other/${name}: exit status ${rc}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${tree}/not-libraries)
foreach(name IN LISTS names)
  file(WRITE ${tree}/not-libraries/${name} "not a library\n")
endforeach()
put_three(${tree}/package)
write_sums(${tree}/package)
put_three(${tree}/package-damaged)
write_sums(${tree}/package-damaged)
file(APPEND ${tree}/package-damaged/${fxlib_name} "x")
file(MAKE_DIRECTORY ${tree}/partial)
file(COPY_FILE ${SUMLIB} ${tree}/partial/${sumlib_name})
file(COPY_FILE ${MONLIB} ${tree}/partial/${monlib_name})

# The libraries' lines and the summary, as the report writes them.
if(BITS EQUAL 8)
  set(native "64-bit x86-64")
  set(other "32-bit x86")
else()
  set(native "32-bit x86")
  set(other "64-bit x86-64")
endif()
# lines(<machine> <out> <names>...): each library's line.
function(lines machine out)
  set(text "")
  foreach(name IN LISTS ARGN)
    string(LENGTH ${name} n)
    math(EXPR pad "12 - ${n}")
    if(WINDOWS)
      math(EXPR pad "10 - ${n}")
    endif()
    string(REPEAT " " ${pad} spaces)
    string(APPEND text "  ${name}${spaces}  ${machine}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
lines("version ${VERSION}, ${native}" libraries ${names})
lines("version ${VERSION}, ${other}" libraries_other ${names})
lines("not a library file" not_libraries ${names})

set(links 0)
if(NOT WINDOWS)
  # A Unix symbolic link made here is no junction, and Wine need not show
  # it as a reparse point: links are tested natively only.
  file(CREATE_LINK ${tree} ${tree}/loop SYMBOLIC)
  file(CREATE_LINK ${tree}/app ${tree}/via-link SYMBOLIC)
  set(links 2)
endif()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(locked "")
if(uid STREQUAL "0")
  message(STATUS "Running as root, which reads every folder: the case of a folder that cannot be read is left out")
else()
  put_three(${tree}/locked)
  execute_process(COMMAND chmod 000 ${tree}/locked)
  if(WINDOWS)
    set(locked "Not searched, as they could not be read:\n  ${tree}/locked: access denied\n")
  else()
    set(locked "Not searched, as they could not be read:\n  ${tree}/locked: Permission denied\n")
  endif()
endif()

set(found 6)
set(upper "")
if(WINDOWS)
  put_three(${tree}/upper UPPER)
  string(TOUPPER "${names}" upper_names)
  lines("version ${VERSION}, ${native}" upper_lines ${upper_names})
  set(upper "${tree}/upper  (an application's folder)\n${upper_lines}")
  set(found 7)
endif()

# Every folder but the locked one is searched: tree, app, its backup,
# app-other, not-libraries, package, package-damaged, partial (and upper).
math(EXPR searched "${found} + 2")
set(wanted
  "${tree}/app  (an application's folder)\n${libraries}"
  "${backup}  (a backup of ufhost --install, made 2026-01-02 03:04:05, restored, put back 2026-01-03 04:05:06)\n${libraries}"
  "${tree}/app-other  (an application's folder)\n${libraries_other}"
  "${tree}/not-libraries  (an application's folder)\n${not_libraries}"
  "${tree}/package  (a package: its SHA256SUMS lists them, and they match it)\n${libraries}"
  "${tree}/package-damaged  (a package, damaged: ${fxlib_name} not as its SHA256SUMS lists)\n${libraries}"
  "${upper}"
  "${found} folders hold sumlib, monlib and fxlib (${searched} folders searched, ${links} links not followed).\n"
  "${locked}")
string(JOIN "" wanted ${wanted})

# ---- the searches ----

run_find(STATUS 0 ARGS --find ${tree})
expect_same("the report of the tree" "${out}" "${wanted}")
if(NOT err STREQUAL "")
  fail("standard error is not a console, and the search wrote to it:\n${err}")
endif()

# A progress line for every folder, each written over the last, and
# cleared at the end; the report the same.
run_find(STATUS 0 ARGS --find ${tree} --progress 1)
expect_same("the report with --progress 1" "${out}" "${wanted}")
if(NOT err MATCHES "^(\rsearched [1-9][0-9]*, found [0-9]+: [^\r\n]+)+\r +\r$")
  fail("the progress lines:\n${err}")
endif()
string(REGEX MATCHALL "\rsearched" lines "${err}")
list(LENGTH lines n)
if(NOT n EQUAL searched)
  fail("${n} progress lines, for ${searched} folders searched")
endif()

# Nothing found: exit status 1.
run_find(STATUS 1 ARGS --find ${tree}/partial)
expect_same("the report of partial/" "${out}"
  "No folder under ${tree}/partial holds sumlib, monlib and fxlib (1 folder searched, 0 links not followed).\n")

# Bad usage is the same code everywhere: tested natively only, as each
# start of Wine takes seconds.
if(NOT WINDOWS)
  foreach(args "--find" "--find;a;b" "--find;${WORK}/nowhere" "--find;${tree};--progress;x" "--find;${tree};--frobnicate")
    run_find(STATUS 2 ARGS ${args})
    if(NOT err MATCHES "^ufhost: [^\n]+\n\\(ufhost --help shows every command and option\\)\n$")
      fail("ufhost ${args}: standard error\n${err}")
    endif()
  endforeach()
endif()

unlock()
