# Reproducible builds: one commit built in two folders, at two times, gives
# the same bytes (libraries, DLLs, report host, import libraries), so that a
# release can be rebuilt and checked against what users were given
# (tools/package.sh, tools/stages/60-packages.sh).
#
#   - No folder of this machine inside objects: the source and build
#     folders are mapped in __FILE__, debug information and symbol names.
#     GCC takes the last map that matches, and the build folder may lie
#     inside the source folder, so the source map comes first.
#   - No link time in PE images: ld stamps the file header and the export
#     directory with the time unless told not to.
#   - Archives (static and import libraries) without member times, owners or
#     modes; ranlib likewise.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
