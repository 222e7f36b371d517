/* The function table of the library a test program is linked with, read
   from its compiled rows as the engine reads them: so a test that walks
   every row, or counts their parameters, needs no count of its own and a
   new row touches no test. */
#ifndef TESTS_SUPPORT_OWN_TABLE_H
#define TESTS_SUPPORT_OWN_TABLE_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "tests/support/engine.h"

namespace testengine {

inline std::vector<Row> own_rows() {
    std::vector<Row> out;
    for (std::size_t i = 0; i < frame::kLibraryTables.count; ++i) {
        const frame::Row &r = frame::kLibraryTables.rows[i];
        Row t;
        t.definition = r.definition;
        t.templ = r.templ;
        t.example = r.example;
        t.function = r.function;
        ufengine::parse_definition(t.definition, t);
        out.push_back(t);
    }
    return out;
}

/* The rows before the one named last (all of them without it). */
inline std::vector<Row> rows_before(std::vector<Row> rows, const std::string &last) {
    rows.erase(std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return r.name == last; }), rows.end());
    return rows;
}

inline std::size_t parameter_total(const std::vector<Row> &rows) {
    std::size_t total = 0;
    for (const Row &r : rows) total += r.parameters.size();
    return total;
}

}  // namespace testengine

#endif
