# cmake -DSCENARIO=<name> -DHOST=<ufhost> -DFAULTS=<ufhost_faults> -DTOOL=<install_tool> [-DEMULATOR=<wine>]
#       [-DWINDOWS=ON]
#       -DWORK=<folder> -DSUMLIB=... -DMONLIB=... -DFXLIB=... -DSEM_VIRGULA=... -DFALHA=...
#       -P install_check.cmake
#
# ufhost --install, --rollback and --installed as a user runs them, in WORK:
#   package/    the three libraries and their SHA256SUMS (the package)
#   package-b/  another package: a sumlib that crashes on one call
#   app/        the folder the application loads them from: at first the
#               package's fxlib, its monlib with bytes after its end, and
#               an older sumlib that differs (no commas in its amounts in
#               words), so the comparison has something to show.
# Each scenario checks every exit status and message, and after each
# refusal that app/ holds exactly what it held: every file and folder in
# it, and each file's SHA-256.  The ends and failures run ufhost's test
# build (ufhost_faults), whose file layer ends the process or fails an
# operation at a point of its trace: every point of a clean run is tried,
# so that a step added is a step tested.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(app ${WORK}/app)
set(package ${WORK}/package)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${SCENARIO}: ${text}")
endfunction()

# make_package(FOLDER SUMLIB): the three libraries, sumlib from the file
# given, and SHA256SUMS as sha256sum writes it.
function(make_package folder sumlib)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${sumlib} ${folder}/${sumlib_name})
  file(COPY_FILE ${MONLIB} ${folder}/${monlib_name})
  file(COPY_FILE ${FXLIB} ${folder}/${fxlib_name})
  write_sums(${folder})
endfunction()

function(make_app)
  file(REMOVE_RECURSE ${app})
  file(MAKE_DIRECTORY ${app})
  file(COPY_FILE ${SEM_VIRGULA} ${app}/${sumlib_name})
  file(COPY_FILE ${MONLIB} ${app}/${monlib_name})
  file(COPY_FILE ${FXLIB} ${app}/${fxlib_name})
  # Bytes after its end: another file that answers alike, so that an
  # install replaces two libraries and can be cut between them.
  file(APPEND ${app}/${monlib_name} "an older copy")
endfunction()

# What app/ holds: every file and folder under it, with each file's digest.
function(snapshot out)
  file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${app} ${app}/*)
  list(SORT found)
  set(text "")
  foreach(f IN LISTS found)
    if(IS_DIRECTORY ${app}/${f})
      string(APPEND text "${f}/\n")
    else()
      file(SHA256 ${app}/${f} digest)
      string(APPEND text "${f} ${digest}\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The digests of the three libraries in a folder, for comparing with app/'s.
function(libraries_of folder out)
  set(text "")
  foreach(name IN LISTS names)
    file(SHA256 ${folder}/${name} digest)
    string(APPEND text "${name} ${digest}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ufhost(STATUS <n>... [FAULT "<end|fail|pause> <op> <n> [marker]"] [TRACE <file>] [HOLD <file>]
#        ARGS <arguments>... [EXPECT <regex>...])
# Runs ufhost (its test build when FAULT or TRACE is given); its exit
# status must be one of the n and its output (standard output, then
# standard error) match each regex.  Output and status are left in
# `output` and `status`.
function(ufhost)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "FAULT;TRACE;HOLD" "STATUS;ARGS;EXPECT")
  set(command ${EMULATOR})
  if(arg_HOLD)
    list(APPEND command ${TOOL} hold ${arg_HOLD})
  endif()
  if(arg_FAULT OR arg_TRACE)
    list(APPEND command ${FAULTS})
    set(ENV{UFHOST_FAULT} "${arg_FAULT}")
    set(ENV{UFHOST_FAULT_TRACE} "${arg_TRACE}")
  else()
    list(APPEND command ${HOST})
  endif()
  string(REPLACE ";" " " shown "${arg_ARGS}")
  run_checked("${arg_STATUS}" "ufhost ${shown} ${arg_FAULT}" ${command} ${arg_ARGS})
  unset(ENV{UFHOST_FAULT})
  unset(ENV{UFHOST_FAULT_TRACE})
  set(all "${out}${err}")
  foreach(regex IN LISTS arg_EXPECT)
    if(NOT all MATCHES "${regex}")
      fail("ufhost ${shown} ${arg_FAULT}: the output does not match '${regex}'")
    endif()
  endforeach()
  set(output "${all}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

# refused(<ufhost arguments as for ufhost()>): exit status 1 and app/ unchanged.
function(refused)
  snapshot(before)
  ufhost(STATUS 1 ${ARGN})
  snapshot(after)
  if(NOT before STREQUAL after)
    fail("app/ changed:\n--- before\n${before}--- after\n${after}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(app_holds folder)
  libraries_of(${app} now)
  libraries_of(${folder} wanted)
  if(NOT now STREQUAL wanted)
    fail("app/ holds\n${now}not the libraries of ${folder}:\n${wanted}")
  endif()
endfunction()

# What app/'s libraries are, each wholly: "old" when all are those of
# OLD_FOLDER, "new" when all the package's, "mixed" otherwise; a file that
# is neither fails the test.
function(libraries_are out old_folder)
  set(seen "")
  foreach(name IN LISTS names)
    file(SHA256 ${app}/${name} now)
    file(SHA256 ${old_folder}/${name} old)
    file(SHA256 ${package}/${name} new)
    if(now STREQUAL old AND now STREQUAL new)
      # the same in both: says nothing
    elseif(now STREQUAL old)
      list(APPEND seen old)
    elseif(now STREQUAL new)
      list(APPEND seen new)
    else()
      fail("${name} is neither wholly old nor wholly new")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  list(LENGTH seen n)
  if(n EQUAL 1)
    set(${out} ${seen} PARENT_SCOPE)
  else()
    set(${out} mixed PARENT_SCOPE)
  endif()
endfunction()

# The operations of a clean run, in order, as its test build traces them:
# "<op> <n>" each.
function(trace_of out)
  file(REMOVE ${WORK}/trace.txt)
  ufhost(STATUS 0 TRACE ${WORK}/trace.txt ARGS ${ARGN})
  file(STRINGS ${WORK}/trace.txt lines)
  list(FILTER lines EXCLUDE REGEX "^step ")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The run of ARGN cut short at `point` (FAULT "end|fail <op> <n>"); then
# every library wholly old or new, --installed naming the interrupted run
# and its repair, and that repair bringing app/ back to all old (the
# libraries of OLD_FOLDER) or all new.  A run cut before its first change
# leaves app/ as it was.
function(cut_and_repair fault old_folder)
  # An end ends the run; a failure is undone (1), named with its repair
  # (3), or one the run can do without (0: a check that cannot be made is
  # said, the package's list of files when only telling them apart).
  if(fault MATCHES "^end")
    ufhost(STATUS 70 FAULT "${fault}" ARGS ${ARGN})
  else()
    ufhost(STATUS 0 1 3 FAULT "${fault}" ARGS ${ARGN})
  endif()
  libraries_are(before ${old_folder})
  ufhost(STATUS 0 3 ARGS --installed ${app} --package ${package})
  if(status EQUAL 0)
    if(before STREQUAL "mixed" OR output MATCHES "INTERRUPTED")
      fail("${fault}: --installed exits 0 for a folder left ${before}")
    endif()
    return()
  endif()
  if(NOT output MATCHES "A RUN OF UFHOST WAS INTERRUPTED[^\n]*\n  ufhost (--rollback [^\n]+)\n")
    fail("${fault}: --installed names no repair")
  endif()
  separate_arguments(repair UNIX_COMMAND "${CMAKE_MATCH_1}")
  ufhost(STATUS 0 ARGS ${repair})
  libraries_are(after ${old_folder})
  if(after STREQUAL "mixed")
    fail("${fault}: the repair left app/ mixed")
  endif()
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package})
  file(GLOB left ${app}/*.uflibs-new)
  if(output MATCHES "INTERRUPTED" OR left)
    fail("${fault}: the repair left ${left}")
  endif()
endfunction()

# Every `step`th point of a run's trace from `first` whose operation matches
# `ops`, cut short by `how` (end or fail), each on a fresh copy of the
# folder in `start`.
function(cut_at_points how ops start first step)
  string(REPLACE ";" " " shown "${ARGN}")
  trace_of(points ${ARGN})
  list(FILTER points INCLUDE REGEX "^(${ops}) ")
  list(LENGTH points n)
  message(STATUS "${n} points in ${shown}")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${first} ${last} ${step})
    list(GET points ${i} point)
    file(REMOVE_RECURSE ${app})
    file(COPY ${start}/ DESTINATION ${app})
    cut_and_repair("${how} ${point}" ${WORK}/first ${ARGN})
  endforeach()
endfunction()

make_package(${package} ${SUMLIB})
make_app()
file(REMOVE_RECURSE ${WORK}/first)
file(COPY ${app}/ DESTINATION ${WORK}/first)
set(install --install ${app} --package ${package})
set(rollback --rollback ${app} --package ${package})
set(nothing_changed "Nothing was changed in [^\n]*app\\.\n")
# A run ends at every operation that changes the disk (an end at a read
# leaves what an end at the change before it leaves); it meets a read
# error, a write error and a failed rename at each step.
set(changes "lock|create|write|flush|rename|sync|remove|mkdir")
set(errors "read|write|rename")

if(SCENARIO STREQUAL "before_and_after")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    neither the package's nor kept in a backup\n"
           "${fxlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's\n" "No backup folders")
  # Refused for its differences: the full reports kept outside app/, and
  # the commands that show them again.
  refused(ARGS ${install} EXPECT "${sumlib_name}:\n" "NEW DIFFERS from OLD"
                                 "${fxlib_name}: the same file, byte for byte\n" "answer differently" ${nothing_changed}
                                 "The comparisons' full reports are in ([^\n]+)\n"
                                 "  ufhost --compare [^\n]*app/${sumlib_name} [^\n]*package/${sumlib_name}\n")
  string(REGEX MATCH "full reports are in ([^\n]+)\n" kept "${output}")
  # Under Wine the folder is a Windows path: its file is checked natively.
  if(NOT WINDOWS)
    if(NOT EXISTS "${CMAKE_MATCH_1}/compare-${sumlib_name}.txt")
      fail("no report in ${CMAKE_MATCH_1}")
    endif()
    file(READ "${CMAKE_MATCH_1}/compare-${sumlib_name}.txt" report)
    file(REMOVE_RECURSE "${CMAKE_MATCH_1}")
    if(NOT report MATCHES "NEW DIFFERS from OLD")
      fail("the kept report says no difference:\n${report}")
    endif()
  endif()
  ufhost(STATUS 0 ARGS ${install} --accept-differences
    EXPECT "Old files kept in [^\n]*(uflibs-backup-[0-9]+-[0-9]+)" "renamed into place\n"
           "Installed\\. To put the old files back:\n  ufhost --rollback [^\n]*app --package [^\n]*package\n")
  string(REGEX MATCH "uflibs-backup-[0-9]+-[0-9]+" backup "${output}")
  app_holds(${package})
  foreach(name IN LISTS names)
    if(NOT EXISTS ${app}/${backup}/${name})
      fail("${backup} lacks ${name}")
    endif()
  endforeach()
  file(READ ${app}/${backup}/manifest.txt manifest)
  file(SHA256 ${SEM_VIRGULA} old_digest)
  file(SHA256 ${SUMLIB} new_digest)
  if(NOT manifest MATCHES "\nsequence\t1\nstate\tinstalled\n" OR
     NOT manifest MATCHES "\nfile\t${sumlib_name}\t[0-9]+\t${old_digest}\t" OR
     NOT manifest MATCHES "\nnew\t${sumlib_name}\t${new_digest}\n" OR
     NOT EXISTS ${app}/${backup}/compare-${sumlib_name}.txt)
    fail("the backup's manifest or report is not as written:\n${manifest}")
  endif()
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's, installed by ${backup}\n"
           "${fxlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's, kept in ${backup}\n"
           "Backups, oldest first:\n  ${backup}  made [^\n]*, installed\n")
  ufhost(STATUS 0 ARGS ${rollback} EXPECT "Restored ${backup}:")
  app_holds(${WORK}/first)
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package} EXPECT "  ${backup}  made [^\n]*, restored, put back ")

elseif(SCENARIO STREQUAL "refusals_before_comparing")
  refused(ARGS ${rollback} EXPECT "--rollback refused: [^\n]*app holds no backup folder of ufhost --install\n" ${nothing_changed})
  # A missing library; a library emptied or cut short; a file that is no library.
  file(RENAME ${app}/${fxlib_name} ${WORK}/${fxlib_name})
  refused(ARGS ${install} --accept-differences EXPECT "--install refused: [^\n]*app has no ${fxlib_name}\n" ${nothing_changed})
  ufhost(STATUS 3 ARGS --installed ${app} --package ${package} EXPECT "\n  ${fxlib_name}  MISSING\n")
  file(WRITE ${app}/${fxlib_name} "")
  refused(ARGS ${install} --accept-differences EXPECT "${fxlib_name} is not a library file: it is empty" ${nothing_changed})
  ufhost(STATUS 3 ARGS --installed ${app} --package ${package} EXPECT "${fxlib_name}  version -, 0 bytes, empty\n")
  file(WRITE ${app}/${fxlib_name} "@echo off\r\n")
  refused(ARGS ${install} --accept-differences EXPECT "${fxlib_name} is not a library file: it is no library")
  ufhost(STATUS 3 ARGS --installed ${app} --package ${package} EXPECT "${fxlib_name}  version -, 11 bytes, no library\n")
  file(RENAME ${WORK}/${fxlib_name} ${app}/${fxlib_name})
  file(RENAME ${package}/${sumlib_name} ${WORK}/${sumlib_name})
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: the package's file ${sumlib_name} is missing or unreadable" ${nothing_changed})
  file(RENAME ${WORK}/${sumlib_name} ${package}/${sumlib_name})
  # A library of the other machine (a 64-bit one given to a 32-bit package, or the reverse).
  file(COPY_FILE ${app}/${monlib_name} ${WORK}/${monlib_name})
  execute_process(COMMAND ${EMULATOR} ${TOOL} machine ${app}/${monlib_name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("install_tool machine ${app}/${monlib_name}: exit status ${rc}")
  endif()
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: [^\n]*${monlib_name} is a [0-9]+-bit [^\n]* library and the package's a [0-9]+-bit [^\n]* one: this is the package for the other kind of application"
           ${nothing_changed})
  file(COPY_FILE ${WORK}/${monlib_name} ${app}/${monlib_name})
  # A damaged package; SHA256SUMS naming what is outside the package or no file.
  file(APPEND ${package}/${fxlib_name} "x")
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: the package's file ${fxlib_name} does not match its line in SHA256SUMS: the package is damaged; unpack it again"
           ${nothing_changed})
  make_package(${package} ${SUMLIB})
  file(READ ${package}/SHA256SUMS sums)
  foreach(line "0000000000000000000000000000000000000000000000000000000000000000  ../app/${sumlib_name}"
               "0000000000000000000000000000000000000000000000000000000000000000  ${package}/${sumlib_name}")
    file(WRITE ${package}/SHA256SUMS "${sums}${line}\n")
    refused(ARGS ${install} --accept-differences EXPECT "has no readable SHA256SUMS: a name outside the package")
  endforeach()
  file(MAKE_DIRECTORY ${package}/include)
  file(SHA256 ${package}/SHA256SUMS digest)
  file(WRITE ${package}/SHA256SUMS "${sums}${digest}  include\n")
  refused(ARGS ${install} --accept-differences EXPECT "the package's file include is missing or unreadable: [^\n]*not a regular file")
  make_package(${package} ${SUMLIB})
  file(REMOVE ${package}/SHA256SUMS)
  refused(ARGS ${install} --accept-differences EXPECT "--install refused: the package [^\n]* has no readable SHA256SUMS")
  make_package(${package} ${SUMLIB})
  # SHA256SUMS as Windows' tools leave it: upper-case hex, a byte-order mark, CR LF.
  file(READ ${package}/SHA256SUMS sums)
  string(TOUPPER "${sums}" upper)
  foreach(name IN LISTS names)
    string(TOUPPER "${name}" big)
    string(REPLACE "${big}" "${name}" upper "${upper}")
  endforeach()
  string(REPLACE "\n" "\r\n" upper "${upper}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${package}/SHA256SUMS "${bom}${upper}")
  refused(ARGS ${install} EXPECT "NEW DIFFERS from OLD" "answer differently")
  make_package(${package} ${SUMLIB})
  # A library that is a link: the file of another folder would change.
  if(NOT WINDOWS)
    file(RENAME ${app}/${monlib_name} ${WORK}/elsewhere-${monlib_name})
    file(CREATE_LINK ${WORK}/elsewhere-${monlib_name} ${app}/${monlib_name} SYMBOLIC)
    refused(ARGS ${install} --accept-differences EXPECT "${monlib_name} is a link to another file")
    file(REMOVE ${app}/${monlib_name})
    file(CREATE_LINK ${WORK}/elsewhere-${monlib_name} ${app}/${monlib_name})
    refused(ARGS ${install} --accept-differences EXPECT "${monlib_name} is a hard link")
    file(REMOVE ${app}/${monlib_name})
    file(RENAME ${WORK}/elsewhere-${monlib_name} ${app}/${monlib_name})
  endif()

elseif(SCENARIO STREQUAL "refusals")
  # A second install of the same files.
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: [^\n]*app already holds this package's sumlib, monlib and fxlib, byte for byte" ${nothing_changed})
  # Rollback: a backup whose file no longer matches its manifest; a file
  # of APP that no package or backup holds, which a rollback would lose.
  file(GLOB backup ${app}/uflibs-backup-*)
  file(COPY_FILE ${backup}/${monlib_name} ${WORK}/kept-${monlib_name})
  file(APPEND ${backup}/${monlib_name} "x")
  refused(ARGS ${rollback} EXPECT "--rollback refused: the backup's ${monlib_name} is not the file its manifest lists \\(damaged\\)")
  file(COPY_FILE ${WORK}/kept-${monlib_name} ${backup}/${monlib_name})
  file(COPY_FILE ${app}/${fxlib_name} ${WORK}/kept-${fxlib_name})
  file(APPEND ${app}/${fxlib_name} "x")
  refused(ARGS ${rollback}
    EXPECT "--rollback refused: [^\n]*${fxlib_name} is neither the package's nor kept in a backup: it would be lost")
  # A library emptied (cut by a power loss, say) is no loss: put back.
  file(WRITE ${app}/${fxlib_name} "")
  ufhost(STATUS 0 ARGS ${rollback} EXPECT "Restored uflibs-backup-")
  app_holds(${WORK}/first)
  refused(ARGS ${rollback}
    EXPECT "--rollback refused: every backup in [^\n]*app has been put back already; name the one to put back")
  refused(ARGS --rollback ${app} uflibs-backup-19990101-000000 --package ${package}
    EXPECT "--rollback refused: [^\n]*app holds no backup named uflibs-backup-19990101-000000")

elseif(SCENARIO STREQUAL "held")
  # A program that has the old sumlib loaded.  On Windows the install is
  # refused before anything changes; on Linux it goes on, and the program
  # still answers with the library it loaded (no commas in its words).
  if(WINDOWS)
    refused(HOLD ${app}/${sumlib_name} ARGS ${install} --accept-differences
      EXPECT "a running program has [^\n]*${sumlib_name} open: close the application" ${nothing_changed})
  else()
    ufhost(STATUS 0 HOLD ${app}/${sumlib_name} ARGS ${install} --accept-differences
      EXPECT "Installed\\." "held: [^\n]+ euros")
    if(NOT output MATCHES "held: [^\n,]*\n")
      fail("the program that held the old sumlib answers with the new one")
    endif()
    app_holds(${package})
  endif()

elseif(SCENARIO STREQUAL "overlap")
  # Two runs at once: the first paused just after its comparison while the
  # second tries; then a file replaced while the first is paused.
  trace_of(points ${install} --accept-differences)
  file(STRINGS ${WORK}/trace.txt lines)
  list(FIND lines "step compared" at)
  list(SUBLIST lines ${at} -1 rest)
  list(FILTER rest EXCLUDE REGEX "^step ")
  list(GET rest 0 after_compare)
  foreach(second "${HOST};${install};--accept-differences" "${CMAKE_COMMAND};-E;copy;${FALHA};${app}/${sumlib_name}")
    file(REMOVE_RECURSE ${app} ${WORK}/paused ${WORK}/second.txt)
    file(COPY ${WORK}/first/ DESTINATION ${app})
    set(ENV{UFHOST_FAULT} "pause ${after_compare} ${WORK}/paused")
    execute_process(COMMAND ${EMULATOR} ${FAULTS} ${install} --accept-differences
                    COMMAND ${EMULATOR} ${TOOL} after ${WORK}/paused ${WORK}/second.txt ${second}
                    RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err)
    unset(ENV{UFHOST_FAULT})
    file(READ ${WORK}/second.txt second_out)
    message(STATUS "first and second: ${codes}\n${err}\nsecond: ${second_out}")
    if(second MATCHES "copy")
      if(NOT codes STREQUAL "1;0" OR NOT err MATCHES "${sumlib_name} changed while ufhost was comparing")
        fail("a file replaced during the comparison: ${codes}")
      endif()
      file(SHA256 ${app}/${sumlib_name} now)
      file(SHA256 ${FALHA} hotfix)
      if(NOT now STREQUAL hotfix)
        fail("the file replaced during the comparison was overwritten")
      endif()
    elseif(NOT codes STREQUAL "0;0" OR NOT second_out MATCHES "^exit status 1\n" OR
           NOT err MATCHES "--install refused: another ufhost run is changing [^\n]*app: ufhost --install, process [0-9]+")
      fail("the second run was not refused at once, naming the first: ${codes}")
    endif()
  endforeach()

elseif(SCENARIO STREQUAL "manifests")
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  file(GLOB backup RELATIVE ${app} ${app}/uflibs-backup-*)
  set(manifest ${app}/${backup}/manifest.txt)
  file(READ ${manifest} text)
  file(APPEND ${manifest} "note\tadded by hand\n")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "warning: the manifest [^\n]*manifest.txt holds a line it does not know: note\\\\x09added by hand" "  ${backup}  made")
  file(WRITE ${manifest} "")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "warning: the backup ${backup} is left out: its manifest [^\n]*manifest.txt cannot be read: it is empty")
  refused(ARGS ${rollback} EXPECT "warning: the backup ${backup} is left out")
  file(REMOVE ${manifest})
  file(MAKE_DIRECTORY ${manifest})
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package} EXPECT "warning: the backup ${backup} is left out")
  file(REMOVE_RECURSE ${manifest})
  # A backup as ufhost wrote it before its manifest kept a sequence and a state.
  string(REGEX REPLACE "sequence\t[0-9]+\nstate\t[a-z ]+\n" "" old "${text}")
  string(REGEX REPLACE "\nnew\t[^\n]*" "" old "${old}")
  file(WRITE ${manifest} "${old}")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package} EXPECT "  ${backup}  made [^\n]*, installed\n")
  ufhost(STATUS 0 ARGS ${rollback} EXPECT "Restored ${backup}:")
  app_holds(${WORK}/first)

elseif(SCENARIO MATCHES "^(ends|failures)_(install_([0-9])|rollback)$")
  # An install cut short at every third point, from the part's number; a
  # rollback of it at every point.
  set(part "${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_1 STREQUAL "ends")
    set(how end "${changes}")
  else()
    set(how fail "${errors}")
  endif()
  if(part STREQUAL "")
    ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
    file(REMOVE_RECURSE ${WORK}/installed)
    file(COPY ${app}/ DESTINATION ${WORK}/installed)
    cut_at_points(${how} ${WORK}/installed 0 1 ${rollback})
  else()
    cut_at_points(${how} ${WORK}/first ${part} 3 ${install} --accept-differences)
  endif()

elseif(SCENARIO STREQUAL "ends_chosen")
  # Under Wine: inside a temporary write, between two renames, in a
  # manifest write.
  trace_of(points ${install} --accept-differences)
  file(STRINGS ${WORK}/trace.txt lines)
  foreach(mark "step temporaries;write" "step rename;rename" "step journal;write")
    list(GET mark 0 step)
    list(GET mark 1 op)
    list(FIND lines "${step}" at)
    list(SUBLIST lines ${at} -1 rest)
    list(FILTER rest INCLUDE REGEX "^${op} ")
    list(GET rest 0 point)
    if(op STREQUAL "rename")
      list(GET rest 1 point)  # the second rename: app/ mixed
    endif()
    file(REMOVE_RECURSE ${app})
    file(COPY ${WORK}/first/ DESTINATION ${app})
    cut_and_repair("end ${point}" ${WORK}/first ${install} --accept-differences)
  endforeach()

elseif(SCENARIO STREQUAL "two_installs_two_rollbacks")
  set(package_b ${WORK}/package-b)
  make_package(${package_b} ${FALHA})
  ufhost(STATUS 0 ARGS --install ${app} --package ${package_b} --accept-differences EXPECT "Installed\\.")
  app_holds(${package_b})
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  app_holds(${package})
  file(GLOB backups RELATIVE ${app} ${app}/uflibs-backup-*)
  list(LENGTH backups n)
  if(NOT n EQUAL 2)
    fail("two installs, ${n} backup folders: ${backups}")
  endif()
  # By the sequence the manifests keep, not by the names' local times.
  foreach(b IN LISTS backups)
    file(STRINGS ${app}/${b}/manifest.txt sequence REGEX "^sequence\t")
    if(sequence STREQUAL "sequence\t1")
      set(first ${b})
    else()
      set(second ${b})
    endif()
  endforeach()
  ufhost(STATUS 0 ARGS ${rollback} EXPECT "Restored ${second}:")
  app_holds(${package_b})
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  [^\n]*\n[^\n]*\n    installed by ${first}, kept in ${second}\n" "  ${second}  made [^\n]*, put back ")
  ufhost(STATUS 0 ARGS ${rollback} EXPECT "Restored ${first}:")
  app_holds(${WORK}/first)
  # A backup named: the second again.
  ufhost(STATUS 0 ARGS --rollback ${app} ${second} --package ${package} EXPECT "Restored ${second}:")
  app_holds(${package_b})

elseif(SCENARIO STREQUAL "usage")
  foreach(args "--install" "--install;a;b" "--rollback" "--installed;--accept-differences;x" "--install;x;--package"
               "--install;x;--rollback;y" "--install;x;--frobnicate")
    ufhost(STATUS 2 ARGS ${args} EXPECT "^ufhost: [^\n]+\n\\(ufhost --help shows every command and option\\)\n$")
  endforeach()

else()
  fail("no such scenario")
endif()
