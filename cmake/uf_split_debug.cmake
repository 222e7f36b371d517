# cmake -DOBJCOPY=<objcopy> -P uf_split_debug.cmake -- <link command...>
#
# The linker launcher of the shipped Windows files (uf_split_debug_info in
# uf_windows.cmake): runs the link, then moves the output's debug
# information and symbols into <output>.debug and leaves the output
# stripped, with a .gnu_debuglink naming that file (its name and CRC, no
# folder) so a debugger finds it beside the DLL or program.  Doing it in the
# link step keeps the two files in step: there is never a stripped output
# whose debug file belongs to another link.
cmake_minimum_required(VERSION 3.25)

set(command)
set(output "")
set(take_output OFF)
set(in_command OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  set(arg "${CMAKE_ARGV${i}}")
  if(NOT in_command)
    if(arg STREQUAL "--")
      set(in_command ON)
    endif()
    continue()
  endif()
  list(APPEND command "${arg}")
  if(take_output)
    set(output "${arg}")
    set(take_output OFF)
  elseif(arg STREQUAL "-o")
    set(take_output ON)
  endif()
endforeach()
if(NOT command OR output STREQUAL "")
  message(FATAL_ERROR "uf_split_debug: no link command with -o OUTPUT after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  # The linker has said why on standard error.
  message(FATAL_ERROR "uf_split_debug: the link failed (${rc})")
endif()

# objcopy stamps a PE file it writes with the time, or with
# SOURCE_DATE_EPOCH when set: 0, as the linker leaves it
# (--no-insert-timestamp), whatever the caller's environment says.
set(ENV{SOURCE_DATE_EPOCH} 0)
# The debug file keeps the section headers and the symbol table, so
# addresses still resolve.
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${output} ${output}.debug RESULT_VARIABLE rc)
if(rc EQUAL 0)
  execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${output}.debug ${output} RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  # A half-made pair must not look up to date to the next build.
  file(REMOVE ${output} ${output}.debug)
  message(FATAL_ERROR "uf_split_debug: ${OBJCOPY} failed on ${output}")
endif()
