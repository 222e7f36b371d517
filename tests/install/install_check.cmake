# cmake -DSCENARIO=<name> -DHOST=<ufhost> -DTOOL=<install_tool> [-DEMULATOR=<wine>]
#       -DWORK=<folder> -DSUMLIB=... -DMONLIB=... -DFXLIB=... -DSEM_VIRGULA=... -DFALHA=...
#       -P install_check.cmake
#
# ufhost --install, --rollback and --installed as a user runs them, in WORK:
#   package/    the three libraries and their SHA256SUMS (the package)
#   package-b/  another package: a sumlib that crashes on one call
#   app/        the folder the application loads them from: at first the
#               package's monlib and fxlib and an older sumlib that differs
#               (no commas in its amounts in words), so the comparison has
#               something to show.
# Each scenario checks every exit status and message, and after each
# refusal or failure that app/ holds exactly what it held: every file and
# folder in it, and each file's SHA-256.
cmake_minimum_required(VERSION 3.25)

get_filename_component(sumlib_name ${SUMLIB} NAME)
get_filename_component(monlib_name ${MONLIB} NAME)
get_filename_component(fxlib_name ${FXLIB} NAME)
set(names ${sumlib_name} ${monlib_name} ${fxlib_name})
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
  set(sums "")
  foreach(name IN LISTS names)
    file(SHA256 ${folder}/${name} digest)
    string(APPEND sums "${digest}  ${name}\n")
  endforeach()
  file(WRITE ${folder}/SHA256SUMS "${sums}")
endfunction()

function(make_app)
  file(REMOVE_RECURSE ${app})
  file(MAKE_DIRECTORY ${app})
  file(COPY_FILE ${SEM_VIRGULA} ${app}/${sumlib_name})
  file(COPY_FILE ${MONLIB} ${app}/${monlib_name})
  file(COPY_FILE ${FXLIB} ${app}/${fxlib_name})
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

# ufhost(STATUS <n> [FAIL <step n>] [HOLD <file>] ARGS <arguments>... [EXPECT <regex>...])
# Runs ufhost; its exit status must be n and its output (standard output,
# then standard error) match each regex.  The output is left in `output`.
function(ufhost)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS;FAIL;HOLD" "ARGS;EXPECT")
  set(command ${EMULATOR})
  if(arg_HOLD)
    list(APPEND command ${TOOL} hold ${arg_HOLD})
  endif()
  list(APPEND command ${HOST} ${arg_ARGS})
  if(arg_FAIL)
    set(ENV{UFHOST_TEST_FAIL} "${arg_FAIL}")
  else()
    unset(ENV{UFHOST_TEST_FAIL})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  unset(ENV{UFHOST_TEST_FAIL})
  string(REPLACE "\r\n" "\n" all "${out}${err}")
  string(REPLACE ";" " " shown "${arg_ARGS}")
  message(STATUS "ufhost ${shown} ${arg_FAIL}: exit status ${rc}\n${all}")
  if(NOT rc STREQUAL arg_STATUS)
    fail("ufhost ${shown}: exit status ${rc}, not ${arg_STATUS}")
  endif()
  foreach(regex IN LISTS arg_EXPECT)
    if(NOT all MATCHES "${regex}")
      fail("ufhost ${shown}: the output does not match '${regex}'")
    endif()
  endforeach()
  set(output "${all}" PARENT_SCOPE)
endfunction()

# refused(<ufhost arguments as for ufhost()>): exit status 1 and app/ unchanged.
function(refused)
  snapshot(before)
  ufhost(STATUS 1 ${ARGN})
  snapshot(after)
  if(NOT before STREQUAL after)
    fail("app/ changed:\n--- before\n${before}--- after\n${after}")
  endif()
endfunction()

function(app_holds folder)
  libraries_of(${app} now)
  libraries_of(${folder} wanted)
  if(NOT now STREQUAL wanted)
    fail("app/ holds\n${now}not the libraries of ${folder}:\n${wanted}")
  endif()
endfunction()

make_package(${package} ${SUMLIB})
make_app()
set(install --install ${app} --package ${package})
set(nothing_changed "Nothing was changed in [^\n]*app\\.\n")

if(SCENARIO STREQUAL "before_and_after")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    neither the package's nor kept in a backup\n"
           "${monlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's\n" "No backup folders")
  refused(ARGS ${install} EXPECT "${sumlib_name}:\n" "NEW DIFFERS from OLD"
                                 "${monlib_name}: no difference\n" "answer differently" ${nothing_changed})
  ufhost(STATUS 0 ARGS ${install} --accept-differences
    EXPECT "Old files kept in [^\n]*(uflibs-backup-[0-9]+-[0-9]+)"
           "copied, SHA-256 checked, each loads and answers \\(UFGetVersion 256\\)\n" "Installed\\.")
  string(REGEX MATCH "uflibs-backup-[0-9]+-[0-9]+" backup "${output}")
  app_holds(${package})
  foreach(name IN LISTS names)
    if(NOT EXISTS ${app}/${backup}/${name} OR NOT EXISTS ${app}/${backup}/compare-${name}.txt)
      fail("${backup} lacks ${name} or its comparison report")
    endif()
  endforeach()
  file(READ ${app}/${backup}/manifest.txt manifest)
  file(SHA256 ${SEM_VIRGULA} old_digest)
  if(NOT manifest MATCHES "\nfile\t${sumlib_name}\t[0-9]+\t${old_digest}\t")
    fail("the manifest does not list the old ${sumlib_name}:\n${manifest}")
  endif()
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's\n"
           "${monlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    the package's, kept in ${backup}\n"
           "Backups, oldest first:\n  ${backup}  made ")

elseif(SCENARIO STREQUAL "refusals_before_comparing")
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  version [^\n]*\n    SHA-256 [0-9a-f]+\n    neither the package's nor kept in a backup\n")
  refused(ARGS --rollback ${app} --package ${package}
    EXPECT "--rollback refused: [^\n]*app holds no backup folder of ufhost --install\n" ${nothing_changed})
  # A missing library.
  file(RENAME ${app}/${fxlib_name} ${WORK}/${fxlib_name})
  refused(ARGS ${install} --accept-differences EXPECT "--install refused: [^\n]*app has no ${fxlib_name}\n" ${nothing_changed})
  refused(ARGS --installed ${app} --package ${package} EXPECT "\n  ${fxlib_name}  MISSING\n")
  file(RENAME ${WORK}/${fxlib_name} ${app}/${fxlib_name})
  file(RENAME ${package}/${sumlib_name} ${WORK}/${sumlib_name})
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: the package [^\n]*package has no ${sumlib_name}\n" ${nothing_changed})
  file(RENAME ${WORK}/${sumlib_name} ${package}/${sumlib_name})
  # A library of the other machine (a 64-bit one given to a 32-bit package, or the reverse).
  file(COPY_FILE ${app}/${monlib_name} ${WORK}/${monlib_name})
  execute_process(COMMAND ${EMULATOR} ${TOOL} machine ${app}/${monlib_name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("install_tool machine ${app}/${monlib_name}: exit status ${rc}")
  endif()
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: [^\n]*${monlib_name} is a [0-9]+-bit [^\n]* library and the package's ${monlib_name} a [0-9]+-bit [^\n]* one: this is the package for the other kind of application"
           ${nothing_changed})
  file(COPY_FILE ${WORK}/${monlib_name} ${app}/${monlib_name})
  # A damaged package.
  file(APPEND ${package}/${fxlib_name} "x")
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: the package's file ${fxlib_name} does not match its line in SHA256SUMS: the package is damaged; unpack it again"
           ${nothing_changed})
  make_package(${package} ${SUMLIB})
  file(REMOVE ${package}/SHA256SUMS)
  refused(ARGS ${install} --accept-differences EXPECT "--install refused: the package [^\n]* has no readable SHA256SUMS")
  make_package(${package} ${SUMLIB})

elseif(SCENARIO STREQUAL "refusals")
  # A library the running application has loaded.
  refused(HOLD ${app}/${sumlib_name} ARGS ${install} --accept-differences
    EXPECT "--install refused: cannot open [^\n]*${sumlib_name} for writing: a running program has it open \\(close the application first\\)"
           ${nothing_changed})
  # A second install of the same files.
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  refused(ARGS ${install} --accept-differences
    EXPECT "--install refused: [^\n]*app already holds this package's sumlib, monlib and fxlib, byte for byte" ${nothing_changed})
  # Rollback: the files it would put back held open; then nothing to put back.
  refused(HOLD ${app}/${fxlib_name} ARGS --rollback ${app} --package ${package}
    EXPECT "--rollback refused: cannot open [^\n]*${fxlib_name} for writing: a running program has it open")
  # Rollback: a backup whose file no longer matches its manifest; a file
  # of APP that no package or backup holds, which a rollback would lose.
  file(GLOB backup ${app}/uflibs-backup-*)
  file(COPY_FILE ${backup}/${monlib_name} ${WORK}/kept-${monlib_name})
  file(APPEND ${backup}/${monlib_name} "x")
  refused(ARGS --rollback ${app} --package ${package}
    EXPECT "--rollback refused: the backup's ${monlib_name} is not the file its manifest lists \\(damaged\\)")
  file(COPY_FILE ${WORK}/kept-${monlib_name} ${backup}/${monlib_name})
  file(COPY_FILE ${app}/${fxlib_name} ${WORK}/kept-${fxlib_name})
  file(APPEND ${app}/${fxlib_name} "x")
  refused(ARGS --rollback ${app} --package ${package}
    EXPECT "--rollback refused: [^\n]*${fxlib_name} is neither the package's nor kept in a backup: it would be lost")
  file(COPY_FILE ${WORK}/kept-${fxlib_name} ${app}/${fxlib_name})
  ufhost(STATUS 0 ARGS --rollback ${app} --package ${package} EXPECT "Restored uflibs-backup-")
  refused(ARGS --rollback ${app} --package ${package}
    EXPECT "--rollback refused: every backup in [^\n]*app has been put back already; name the one to put back")
  refused(ARGS --rollback ${app} uflibs-backup-19990101-000000 --package ${package}
    EXPECT "--rollback refused: [^\n]*app holds no backup named uflibs-backup-19990101-000000")

elseif(SCENARIO STREQUAL "failures_install")
  # A failure at each copy and each check: every old file put back, and no
  # backup folder left, as if nothing had been tried.
  foreach(step "backup 1" "backup 3" "copy 1" "copy 2" "copy 3" "hash 1" "hash 2" "hash 3" "load 1" "load 2" "load 3")
    if(step MATCHES "backup")
      set(expect "the copy of [^\n]* does not read back the same" ${nothing_changed})
    else()
      set(expect "every old file was put back: the folder holds what it held before\n")
    endif()
    refused(FAIL "${step}" ARGS ${install} --accept-differences EXPECT ${expect})
  endforeach()
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  app_holds(${package})

elseif(SCENARIO STREQUAL "failures_rollback")
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  foreach(step "copy 1" "copy 3" "hash 2" "load 1" "load 3")
    refused(FAIL "${step}" ARGS --rollback ${app} --package ${package}
      EXPECT "every old file was put back: the folder holds what it held before\n")
  endforeach()
  app_holds(${package})
  ufhost(STATUS 0 ARGS --rollback ${app} --package ${package} EXPECT "Restored uflibs-backup-")

elseif(SCENARIO STREQUAL "two_installs_two_rollbacks")
  set(package_b ${WORK}/package-b)
  make_package(${package_b} ${FALHA})
  file(MAKE_DIRECTORY ${WORK}/first)
  foreach(name IN LISTS names)
    file(COPY_FILE ${app}/${name} ${WORK}/first/${name})
  endforeach()
  ufhost(STATUS 0 ARGS --install ${app} --package ${package_b} --accept-differences EXPECT "Installed\\.")
  app_holds(${package_b})
  ufhost(STATUS 0 ARGS ${install} --accept-differences EXPECT "Installed\\.")
  app_holds(${package})
  file(GLOB backups RELATIVE ${app} ${app}/uflibs-backup-*)
  list(LENGTH backups n)
  if(NOT n EQUAL 2)
    fail("two installs, ${n} backup folders: ${backups}")
  endif()
  list(SORT backups)
  list(GET backups 0 first)
  list(GET backups 1 second)
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  [^\n]*\n[^\n]*\n    the package's\n")
  ufhost(STATUS 0 ARGS --rollback ${app} --package ${package} EXPECT "Restored ${second}:")
  app_holds(${package_b})
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  [^\n]*\n[^\n]*\n    kept in ${second}\n" "  ${second}  made [^\n]*, put back ")
  ufhost(STATUS 0 ARGS --rollback ${app} --package ${package} EXPECT "Restored ${first}:")
  app_holds(${WORK}/first)
  ufhost(STATUS 0 ARGS --installed ${app} --package ${package}
    EXPECT "${sumlib_name}  [^\n]*\n[^\n]*\n    kept in ${first}\n")
  # A backup named: the second again.
  ufhost(STATUS 0 ARGS --rollback ${app} ${second} --package ${package} EXPECT "Restored ${second}:")
  app_holds(${package_b})

elseif(SCENARIO STREQUAL "usage")
  foreach(args "--install" "--install;a;b" "--rollback" "--installed;--accept-differences;x" "--install;x;--package"
               "--install;x;--rollback;y" "--install;x;--frobnicate")
    ufhost(STATUS 2 ARGS ${args} EXPECT "^ufhost: [^\n]+\nusage: ufhost --install APP")
  endforeach()

else()
  fail("no such scenario")
endif()
