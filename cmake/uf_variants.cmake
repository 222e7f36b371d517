# Test-only variants of the libraries, made from a table of changes
# (tests/host/mutations.txt describes its rows).  A library holds no test
# hook: each variant is the library built again with its rows' changes
# made to copies of its sources in the build tree, never a block the
# library's own sources compile out.
#
# uf_read_variant_table(<table> <prefix>)
#   reads the table: <prefix>_ROWS is the number of rows, and row i (from 1)
#   is <prefix>_<i>_LINE, _VARIANT, _LIBRARY, _FILE, _MARKS, _WHY, _ORIGINAL
#   and _CHANGED, the two texts with their escapes undone.
# uf_add_library_variant(<target> LIBRARY <library> VARIANT <name> TABLE <table>
#                        FILES <file>...)
#   builds the variant whose rows change those files (paths from the top of
#   the tree).
#
# Run as a script, it writes a variant's changed copies:
#   cmake -DTABLE=<table> -DLIBRARY=<library> -DVARIANT=<name> -DSOURCE_DIR=<top of the tree>
#         -DDESTINATION=<folder> -P uf_variants.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)  # the policies the functions below are written for
  set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
endif()
set(UF_VARIANTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# One text of a row with its escapes undone; any other backslash is an
# error, so that a C++ escape copied from the source cannot pass unnoticed.
function(uf_unescape_variant_text text where out)
  string(ASCII 1 backslash)
  string(REPLACE "\\\\" "${backslash}" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\|" "|" text "${text}")
  string(FIND "${text}" "\\" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${where}: a backslash stands only before n, | or another backslash in a text")
  endif()
  string(REPLACE "${backslash}" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Cuts text at the first separator: <head> before it and <rest> after it,
# <found> true; without one, <head> is the whole text, <rest> empty and
# <found> false.
function(uf_cut text separator head rest found)
  string(FIND "${text}" "${separator}" at)
  if(at EQUAL -1)
    set(${head} "${text}" PARENT_SCOPE)
    set(${rest} "" PARENT_SCOPE)
    set(${found} FALSE PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${text}" 0 ${at} before)
  string(LENGTH "${separator}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${text}" ${at} -1 after)
  set(${head} "${before}" PARENT_SCOPE)
  set(${rest} "${after}" PARENT_SCOPE)
  set(${found} TRUE PARENT_SCOPE)
endfunction()

# The table is read line by line with string(FIND), never as a CMake list:
# the texts hold semicolons and brackets, which a list would split or join.
function(uf_read_variant_table table prefix)
  file(RELATIVE_PATH table_name ${PROJECT_SOURCE_DIR} ${table})
  file(READ ${table} rest)
  set(fields VARIANT LIBRARY FILE MARKS WHY ORIGINAL CHANGED)
  set(line_number 0)
  set(row 0)
  while(NOT rest STREQUAL "")
    math(EXPR line_number "${line_number} + 1")
    uf_cut("${rest}" "\n" line rest found)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "" OR stripped MATCHES "^#")
      continue()
    endif()

    string(REGEX MATCH "^[^ |]+" name "${stripped}")
    set(where "${table_name}:${line_number}: row ${name}")
    math(EXPR row "${row} + 1")
    foreach(field IN LISTS fields)
      uf_cut("${line}" " | " value line found)
      if(found AND field STREQUAL "CHANGED")
        message(FATAL_ERROR "${where}: more than 7 fields; a \"|\" in a text is written \"\\|\"")
      elseif(NOT found AND NOT field STREQUAL "CHANGED")
        message(FATAL_ERROR "${where}: fewer than 7 fields separated by \" | \"")
      endif()
      string(STRIP "${value}" value)
      if(value STREQUAL "")
        message(FATAL_ERROR "${where}: the field ${field} is empty")
      endif()
      set(the_${field} "${value}")
    endforeach()

    set(where "${where} of ${the_LIBRARY}")
    uf_unescape_variant_text("${the_ORIGINAL}" "${where}" the_ORIGINAL)
    uf_unescape_variant_text("${the_CHANGED}" "${where}" the_CHANGED)
    if(the_ORIGINAL STREQUAL the_CHANGED)
      message(FATAL_ERROR "${where}: the changed text is the original text")
    endif()
    set(${prefix}_${row}_LINE ${line_number} PARENT_SCOPE)
    foreach(field IN LISTS fields)
      set(${prefix}_${row}_${field} "${the_${field}}" PARENT_SCOPE)
    endforeach()
  endwhile()
  set(${prefix}_ROWS ${row} PARENT_SCOPE)
endfunction()

# Writes the changed copies of one variant's files into DESTINATION, under
# the same paths as in the tree; a copy is rewritten only when its text
# changes, so that an unrelated row's edit compiles nothing again.
function(uf_write_variant_copies)
  uf_read_variant_table(${TABLE} row)
  file(RELATIVE_PATH table_name ${PROJECT_SOURCE_DIR} ${TABLE})
  set(files)
  foreach(i RANGE 1 ${row_ROWS})
    if(row_${i}_VARIANT STREQUAL VARIANT AND row_${i}_LIBRARY STREQUAL LIBRARY)
      list(APPEND files ${row_${i}_FILE})
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "${table_name}: no row makes the variant ${VARIANT} of ${LIBRARY}")
  endif()
  list(REMOVE_DUPLICATES files)

  foreach(file IN LISTS files)
    file(READ ${SOURCE_DIR}/${file} text)
    foreach(i RANGE 1 ${row_ROWS})
      if(NOT (row_${i}_VARIANT STREQUAL VARIANT AND row_${i}_LIBRARY STREQUAL LIBRARY AND row_${i}_FILE STREQUAL file))
        continue()
      endif()
      set(where "${table_name}:${row_${i}_LINE}: row ${VARIANT} of ${LIBRARY}")
      set(original "${row_${i}_ORIGINAL}")
      string(FIND "${text}" "${original}" first)
      string(FIND "${text}" "${original}" last REVERSE)
      if(first EQUAL -1)
        message(FATAL_ERROR "${where}: its original text is no longer in ${file}:\n${original}")
      elseif(NOT first EQUAL last)
        message(FATAL_ERROR "${where}: its original text is in ${file} more than once:\n${original}")
      endif()
      uf_cut("${text}" "${original}" head tail found)
      set(text "${head}${row_${i}_CHANGED}${tail}")
    endforeach()

    set(copy ${DESTINATION}/${file})
    set(old "")
    if(EXISTS ${copy})
      file(READ ${copy} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${copy} "${text}")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  uf_write_variant_copies()
  return()
endif()

# The properties the first target has set, given to the second; an empty
# one too (the DLLs' empty PREFIX keeps the name sumlib.dll).
function(uf_copy_properties from to)
  foreach(property IN LISTS ARGN)
    get_property(is_set TARGET ${from} PROPERTY ${property} SET)
    if(is_set)
      get_property(value TARGET ${from} PROPERTY ${property})
      set_property(TARGET ${to} PROPERTY ${property} "${value}")
    endif()
  endforeach()
endfunction()

# A test-only copy of a library, in a folder of its own under the
# library's file name (<binary dir>/variants/<target>), as another build
# of the same library would be.  A changed source file is compiled from its
# copy in place of the library's object; a changed header reaches sources
# that no list here could name, so then every source of the library is
# compiled again, each finding the changed copy ahead of the original.
function(uf_add_library_variant target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;VARIANT;TABLE" "FILES")
  set(lib ${arg_LIBRARY})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/variants/${target})
  set(copies_dir ${dir}/sources)

  set(originals ${arg_FILES})
  list(TRANSFORM originals PREPEND ${PROJECT_SOURCE_DIR}/)
  set(copies ${arg_FILES})
  list(TRANSFORM copies PREPEND ${copies_dir}/)
  file(RELATIVE_PATH table_name ${PROJECT_SOURCE_DIR} ${arg_TABLE})
  add_custom_command(OUTPUT ${copies}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${arg_TABLE} -DLIBRARY=${lib} -DVARIANT=${arg_VARIANT}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DDESTINATION=${copies_dir} -P ${UF_VARIANTS_SCRIPT}
    DEPENDS ${arg_TABLE} ${UF_VARIANTS_SCRIPT} ${originals}
    COMMENT "Changing the sources of ${lib} for ${target} (${table_name})")

  set(changed_sources ${arg_FILES})
  list(FILTER changed_sources INCLUDE REGEX "\\.cpp$")
  if(changed_sources STREQUAL arg_FILES)
    set(sources)
    set(changed_objects)
    foreach(file IN LISTS changed_sources)
      string(REPLACE "." "\\." file "${file}")
      list(APPEND changed_objects "/${file}\\.o(bj)?$")
    endforeach()
    list(JOIN changed_objects "|" changed_objects)
    set(kept_objects $<FILTER:$<TARGET_OBJECTS:${lib}_objects>,EXCLUDE,${changed_objects}>)
  else()
    get_target_property(sources ${lib}_objects SOURCES)
    list(REMOVE_ITEM sources ${originals})
    set(kept_objects)
  endif()

  # The sources compiled as the library's own objects are.
  add_library(${target}_objects OBJECT ${sources} ${copies})
  uf_copy_properties(${lib}_objects ${target}_objects INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                     LINK_LIBRARIES POSITION_INDEPENDENT_CODE CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
  target_include_directories(${target}_objects BEFORE PRIVATE ${copies_dir})

  add_library(${target} SHARED ${kept_objects} $<TARGET_OBJECTS:${target}_objects>)

  # Linked as the library is: its options, its other sources (.def, .rc).
  uf_copy_properties(${lib} ${target} LINK_OPTIONS LINK_LIBRARIES LINK_DEPENDS PREFIX IMPORT_PREFIX)
  get_target_property(lib_link_sources ${lib} SOURCES)
  list(FILTER lib_link_sources EXCLUDE REGEX "TARGET_OBJECTS")
  target_sources(${target} PRIVATE ${lib_link_sources})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${lib} LINKER_LANGUAGE CXX
    LIBRARY_OUTPUT_DIRECTORY ${dir} RUNTIME_OUTPUT_DIRECTORY ${dir} ARCHIVE_OUTPUT_DIRECTORY ${dir})
endfunction()
