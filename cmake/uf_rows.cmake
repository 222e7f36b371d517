# The one reader of a library's function table (<library>/rows.txt).
#
# uf_write_rows(<library> <rows.txt> <exports prefix>)
#   Writes, into the generated folder:
#     <library>_rows.inc  the table as frame::Row entries, for
#                         frame/tables.cpp;
#     <library>_report.h  the report functions that only the table reaches
#                         (those the export list does not name), declared
#                         in the library's namespace;
#     <library>_definitions.inc  the definition strings alone.
#   A row is "definition | template | example"; its report function is the
#   one the definition names, exported by name when the list has it.
function(uf_write_rows name rows_file prefix)
  file(STRINGS ${rows_file} lines)
  set(rows "")
  set(hidden "")
  set(definitions "")
  set(n 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^|]*[^ |]) \\| ([^|]*[^ |]) \\| ([^|]*[^ |])$")
      message(FATAL_ERROR "${rows_file}: expected 'definition | template | example' in '${line}'")
    endif()
    set(definition "${CMAKE_MATCH_1}")
    set(template "${CMAKE_MATCH_2}")
    set(example "${CMAKE_MATCH_3}")
    if(NOT definition MATCHES "^[A-Za-z]+ +(CRW[A-Za-z0-9_]+)")
      message(FATAL_ERROR "${rows_file}: no report function named in '${definition}'")
    endif()
    set(function ${CMAKE_MATCH_1})
    if(NOT template MATCHES "^${function}\\(" OR NOT example MATCHES "^${function}[ (]")
      message(FATAL_ERROR "${rows_file}: the template and example of ${function} must start with its name")
    endif()
    if(function IN_LIST ${prefix}_NAMES)
      set(exported true)
      set(reference ${function})
    else()
      set(exported false)
      set(reference ${name}::${function})
      string(APPEND hidden "int32_t UFAPI ${function}(void *block);\n")
    endif()
    string(APPEND rows "    {\"${definition}\", \"${template}\", \"\\t${example}\", ${reference}, ${exported}},\n")
    string(APPEND definitions "    \"${definition}\",\n")
    math(EXPR n "${n} + 1")
  endforeach()
  if(n EQUAL 0)
    message(FATAL_ERROR "${rows_file}: no rows")
  endif()

  string(TOUPPER ${name} guard)
  string(CONCAT header
    "/* Made from ${name}/rows.txt and ${name}/exports.txt at configure time:\n"
    "   the report functions that only the table reaches. */\n"
    "#ifndef ${guard}_REPORT_H\n#define ${guard}_REPORT_H\n\n#include <cstdint>\n\n#include \"uf_engine.h\"\n\n"
    "namespace ${name} {\n${hidden}}\n\n#endif\n")
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_report.h "${header}")
  string(CONCAT table
    "/* Made from ${name}/rows.txt at configure time. */\n"
    "#include \"${name}.h\"\n#include \"${name}_report.h\"\n\n"
    "namespace {\nconstexpr frame::Row kRows[] = {\n${rows}};\n}  // namespace\n")
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_rows.inc "${table}")
  # The definitions alone, for the tools that call every row from its
  # parameters (tools/calls): a new row needs nothing there.
  uf_write_if_changed(${UF_GENERATED_DIR}/${name}_definitions.inc
    "/* Made from ${name}/rows.txt at configure time. */\n${definitions}")
endfunction()
