# cmake -DLIBRARY=<lib> -DHEADER=<lib>.h -DENGINE=uf_engine.h -DOUTPUT=<file.cpp> -P declared.cmake
#
# Writes a C++ file listing every function the public header declares and
# every entry point uf_engine.h types, each with the size of its argument
# list under the 32-bit stdcall convention, taken from the declaration
# itself by the compiler.  The host tests compare that list with the
# library's export list.
file(READ ${HEADER} header)
string(REGEX MATCHALL "UFAPI[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*\\(" declarations "${header}")
file(READ ${ENGINE} engine)
string(REGEX MATCHALL "\\(UFAPI \\*UF[A-Za-z]+Proc\\)" entry_points "${engine}")

set(rows "")
foreach(d IN LISTS declarations)
  string(REGEX REPLACE "^UFAPI[ \t\r\n]+([A-Za-z0-9_]+).*$" "\\1" name "${d}")
  string(APPEND rows "    {\"${name}\", argument_bytes<decltype(&${name})>()},\n")
endforeach()
foreach(e IN LISTS entry_points)
  string(REGEX REPLACE "^\\(UFAPI \\*(UF[A-Za-z]+)Proc\\)$" "\\1" name "${e}")
  string(APPEND rows "    {\"${name}\", argument_bytes<${name}Proc>()},\n")
endforeach()

file(WRITE ${OUTPUT}.new "/* Generated from include/${LIBRARY}.h and include/uf_engine.h. */
#include \"${LIBRARY}.h\"
#include \"tests/host/declared.h\"

namespace hosttest {
std::vector<Declared> declared_${LIBRARY}() {
    return {
${rows}    };
}
}  // namespace hosttest
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
