# Installation, for integrators: the three libraries, the public headers of
# include/, the report host, a CMake package per library and a pkg-config
# file per library.
#
#   find_package(sumlib)  ->  sumlib::sumlib   (likewise monlib, fxlib)
#   pkg-config --cflags --libs sumlib
#
# Targets that link a library in this build get include/ the same way.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(UF_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake CACHE STRING
  "Where the CMake packages go, under the prefix")
set(UF_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig CACHE STRING
  "Where the pkg-config files go, under the prefix")

# A .pc file finds the prefix from its own place, so the installed tree can
# move (cmake --install --prefix, a package staged elsewhere).
if(IS_ABSOLUTE "${UF_INSTALL_PKGCONFIGDIR}")
  set(uf_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH uf_pc_up /uf/${UF_INSTALL_PKGCONFIGDIR} /uf)
  string(REGEX REPLACE "/$" "" uf_pc_up "${uf_pc_up}")
  set(uf_pc_prefix "\${pcfiledir}/${uf_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(uf_pc_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(uf_pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/include/uf_engine.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

foreach(lib sumlib monlib fxlib)
  target_include_directories(${lib} INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

  install(TARGETS ${lib} EXPORT ${lib}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/${lib}.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

  set(package_dir ${UF_INSTALL_CMAKEDIR}/${lib})
  install(EXPORT ${lib}Targets NAMESPACE ${lib}:: DESTINATION ${package_dir})
  set(config ${CMAKE_CURRENT_BINARY_DIR}/package/${lib}Config.cmake)
  file(WRITE ${config}
    "# find_package(${lib}): the imported target ${lib}::${lib}, with the\n"
    "# public headers (${lib}.h, uf_engine.h) on its include path.\n"
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/${lib}Targets.cmake\")\n")
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/package/${lib}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${config} ${CMAKE_CURRENT_BINARY_DIR}/package/${lib}ConfigVersion.cmake
    DESTINATION ${package_dir})

  get_target_property(description ${lib} UF_DESCRIPTION)
  set(pc ${CMAKE_CURRENT_BINARY_DIR}/package/${lib}.pc)
  file(WRITE ${pc}
    "prefix=${uf_pc_prefix}\n"
    "libdir=${uf_pc_LIBDIR}\n"
    "includedir=${uf_pc_INCLUDEDIR}\n"
    "\n"
    "Name: ${lib}\n"
    "Description: ${description}\n"
    "Version: ${PROJECT_VERSION}\n"
    "Libs: -L\${libdir} -l${lib}\n"
    "Cflags: -I\${includedir}\n")
  install(FILES ${pc} DESTINATION ${UF_INSTALL_PKGCONFIGDIR})
endforeach()

if(TARGET ufhost)
  install(TARGETS ufhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/examples/invoice.ufs ${PROJECT_SOURCE_DIR}/examples/invoice.expected
    DESTINATION ${CMAKE_INSTALL_DATADIR}/uflibs/examples)
endif()
