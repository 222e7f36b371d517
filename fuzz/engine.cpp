#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz.h"

namespace fuzz {

const std::vector<Row> &table() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        std::string error;
        if (!ufengine::read_rows(UFGetFunctionDefStrings(), UFGetFunctionTemplates(), UFGetFunctionExamples(), out,
                                 error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return out;
    }();
    return rows;
}

const Row &row(const std::string &name) {
    for (const Row &r : table())
        if (r.name == name) return r;
    std::fprintf(stderr, "no table row for %s\n", name.c_str());
    std::abort();
}

}  // namespace fuzz
