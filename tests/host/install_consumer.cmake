# cmake -DBUILD_DIR=<build> -DWORK=<dir> -DCONSUMER=<source> -DGENERATOR=<gen> -DC_COMPILER=<cc>
#       -P install_consumer.cmake
#
# Installs the build into WORK/prefix, builds the consumer against it with
# find_package and with pkg-config's flags, and runs both and the
# installed report host.  Without a pkg-config program the .pc files are
# read here, by the rules pkg-config follows for them.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE pc_files ${prefix}/*/sumlib.pc)
list(LENGTH pc_files n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one installed sumlib.pc, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)
foreach(lib sumlib monlib fxlib)
  foreach(f ${pc_dir}/${lib}.pc include/${lib}.h)
    if(NOT f MATCHES "^/")
      set(f ${prefix}/${f})
    endif()
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
endforeach()

# Cflags and Libs of one .pc file: variables expanded, ${pcfiledir} the
# file's directory.
function(read_pc file out_cflags out_libs)
  get_filename_component(dir ${file} DIRECTORY)
  set(vars pcfiledir)
  set(value_pcfiledir ${dir})
  file(STRINGS ${file} lines)
  foreach(line IN LISTS lines)
    foreach(v IN LISTS vars)
      string(REPLACE "\${${v}}" "${value_${v}}" line "${line}")
    endforeach()
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      list(APPEND vars ${CMAKE_MATCH_1})
      set(value_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^Cflags:[ \t]*(.*)$")
      set(${out_cflags} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(line MATCHES "^Libs:[ \t]*(.*)$")
      set(${out_libs} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

find_program(PKG_CONFIG pkg-config)
set(cflags "")
set(libs "")
foreach(lib sumlib monlib fxlib)
  if(PKG_CONFIG)
    run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} ${PKG_CONFIG} --cflags ${lib})
    string(STRIP "${out}" c)
    run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} ${PKG_CONFIG} --libs ${lib})
    string(STRIP "${out}" l)
  else()
    read_pc(${pc_dir}/${lib}.pc c l)
  endif()
  string(APPEND cflags " ${c}")
  string(APPEND libs " ${l}")
endforeach()
if(NOT libs MATCHES "-L([^ ]+)")
  message(FATAL_ERROR "pkg-config gives no library directory: ${libs}")
endif()
set(libdir ${CMAKE_MATCH_1})
message(STATUS "pkg-config flags:${cflags}${libs}")

run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_PREFIX_PATH=${prefix} -DPC_CFLAGS=${cflags} -DPC_LIBS=${libs})
run(${CMAKE_COMMAND} --build ${WORK}/build)

run(${WORK}/build/consumer_package)
message(STATUS "find_package: ${out}")
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK}/build/consumer_pkgconfig)
message(STATUS "pkg-config: ${out}")

# The installed host with the installed libraries.
run(${prefix}/bin/ufhost -e "CRWParaExtenso(1000000, \"euros\", \"centimos\")" ${libdir}/libsumlib.so
    ${libdir}/libmonlib.so ${libdir}/libfxlib.so)
if(NOT out MATCHES "^Um milh..o de euros\\.\n$")  # a-tilde: two bytes in UTF-8
  message(FATAL_ERROR "the installed ufhost printed: ${out}")
endif()
message(STATUS "installed ufhost: ${out}")
