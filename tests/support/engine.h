/*
 * The report-engine stand-in (tools/engine) as the tests use it: a library
 * that cannot be loaded, a missing row or a write outside the result slot
 * fails the test where it happens.
 */
#ifndef TESTS_SUPPORT_ENGINE_H
#define TESTS_SUPPORT_ENGINE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/engine/engine.h"

namespace testengine {

using ufengine::Arg;
using ufengine::B;
using ufengine::N;
using ufengine::Outcome;
using ufengine::Row;
using ufengine::S;
using ufengine::Type;
using ufengine::V;

// Uses non-fatal EXPECTs, so a bad outcome marks the test failed but is still returned and the
// test goes on.
inline Outcome checked(const Outcome &o) {
    EXPECT_FALSE(o.wrote_outside) << "report function wrote outside the result slot";
    EXPECT_TRUE(o.terminated) << "report function wrote a text without its end";
    return o;
}

// string_result asks the engine to read the function's result as text rather than as a number.
inline Outcome call(UFReportFunction fn, const std::vector<Arg> &args, bool string_result = false) {
    return checked(ufengine::call(fn, args, string_result));
}

inline bool returns_string(const Row &r) { return r.result == Type::String; }

class Library {
public:
    // Throws std::runtime_error carrying the path and the engine's message when the library cannot
    // be opened, so no Library exists without a loaded library.
    explicit Library(const std::string &path) {
        std::string error;
        lib_ = ufengine::Library::open(path, error);
        if (lib_ == nullptr) throw std::runtime_error(path + ": " + error);
    }
    void *symbol(const char *name) const { return lib_->symbol(name); }
    template <class F>
    F function(const char *name) const {
        return lib_->function<F>(name);
    }
    // Looks up the named entry, calls it with no arguments and returns the table header it hands
    // back.
    template <class Proc>
    const UFTableHeader *header(const char *entry) const {
        return function<Proc>(entry)();
    }
    const UFTableHeader *definitions() const { return header<UFGetFunctionDefStringsProc>("UFGetFunctionDefStrings"); }
    const UFTableHeader *templates() const { return header<UFGetFunctionTemplatesProc>("UFGetFunctionTemplates"); }
    const UFTableHeader *examples() const { return header<UFGetFunctionExamplesProc>("UFGetFunctionExamples"); }
    const std::vector<Row> &rows() const { return lib_->rows(); }
    /* The row of that name; fails the test when there is none. */
    Row row(const std::string &name) const {
        // Returns a copy of the engine's row, not a pointer into its table.
        if (const Row *r = lib_->row(name)) return *r;
        ADD_FAILURE() << "no table row for " << name;
        // A default Row, whose null function tells call() not to go on.
        return {};
    }
    Outcome call(const std::string &name, const std::vector<Arg> &args) const {
        const Row r = row(name);
        // The missing row has already failed the test in row(); this avoids calling a null
        // function.
        if (r.function == nullptr) return {};
        return testengine::call(r.function, args, returns_string(r));
    }

private:
    // Owns the opened library.
    std::unique_ptr<ufengine::Library> lib_;
};

}  // namespace testengine

#endif
