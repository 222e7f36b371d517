/*
 * Gives the fuzz targets the library's rows, read once through its three table entry points, a row
 * looked up by name, and what parameterless reports and name proxies store, checked against
 * expected names; any failure stops the run.
 */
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

std::string text_of(const char *name) {
    const Outcome out = fuzz::call(row(name).function, {}, true);
    FUZZ_CHECK(out.error == UF_OK);
    return out.text;
}

double number_of(const char *name) {
    const Outcome out = fuzz::call(row(name).function, {}, false);
    FUZZ_CHECK(out.error == UF_OK && !out.untouched);
    return out.number;
}

std::string append(char *(UFAPI *proxy)(char *), const std::string &before, std::size_t room) {
    // The proxy gets exactly room bytes past the text it is handed, the terminator counted among
    // them.
    std::unique_ptr<char[]> buffer(new char[before.size() + room]);
    std::memcpy(buffer.get(), before.c_str(), before.size() + 1);
    FUZZ_CHECK(proxy(buffer.get()) == buffer.get());
    return buffer.get();
}

void check_names(const Names &n, const std::string (&expected)[4], const std::string &before) {
    for (int i = 0; i < 4; ++i) FUZZ_CHECK(text_of(n.rows[i]) == expected[i]);
    for (int i = 0; i < 3; ++i) FUZZ_CHECK(append(n.proxies[i], before, n.room) == before + expected[i]);
    std::unique_ptr<char[]> buffer(new char[n.caption_buffer]);
    // Filled with x up to a final zero, so a caption appended to what the buffer held instead of
    // written afresh would not compare equal.
    std::memset(buffer.get(), 'x', n.caption_buffer);
    buffer[n.caption_buffer - 1] = 0;
    FUZZ_CHECK(n.proxies[3](buffer.get()) == buffer.get() && buffer.get() == expected[3]);
}

}  // namespace fuzz
