/*
 * A small stand-in for the report engine, for tests: it loads a library as
 * the engine does, reads its tables through the entry points, builds
 * parameter blocks from Number, String and Boolean arguments and calls a
 * report function through its table pointer.
 *
 * The result slot is pre-filled with a known pattern (for a String function,
 * the text buffer is), so a test can tell that an error left it untouched.
 */
#ifndef TESTS_ENGINE_ENGINE_H
#define TESTS_ENGINE_ENGINE_H

#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace testengine {

struct Arg {
    enum class Kind { Number, String, Boolean } kind;
    double number = 0;
    std::string text;
    int16_t flag = 0;
};

/* An engine Number: 100 times the value it stands for. */
inline Arg N(double engine_number) { return {Arg::Kind::Number, engine_number, {}, 0}; }
/* A Number given by the value it stands for (value * 100). */
inline Arg V(double value) { return N(value * 100.0); }
inline Arg S(std::string text) { return {Arg::Kind::String, 0, std::move(text), 0}; }
inline Arg B(int16_t flag) { return {Arg::Kind::Boolean, 0, {}, flag}; }

struct Outcome {
    int32_t error = -1;
    bool untouched = false;  // result slot (or text buffer) as pre-filled
    double number = 0;       // the stored engine Number
    std::string text;        // the stored text
    double value() const { return number / 100.0; }
};

/* Calls fn with a block holding args; string_result selects the result
   slot's meaning. */
Outcome call(frame::ReportFn fn, const std::vector<Arg> &args, bool string_result = false);

struct TableRow {
    std::string definition, templ, example;
    frame::ReportFn function = nullptr;
    std::string name() const;      // the function name in the definition
    bool returns_string() const;   // definition starts with "String"
    int parameter_count() const;   // types listed between the parentheses
};

class Library {
public:
    explicit Library(const std::string &path);
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    void *symbol(const char *name) const;  // null when not exported
    template <class F>
    F function(const char *name) const { return reinterpret_cast<F>(symbol(name)); }

    const frame::TableHeader *definitions() const;
    const frame::TableHeader *templates() const;
    const frame::TableHeader *examples() const;

    /* All rows, read through the entry points as the engine would. */
    std::vector<TableRow> rows() const;
    /* The row whose definition names the function; fails the test if none. */
    TableRow row(const std::string &name) const;
    /* Calls the function of that row through its table pointer. */
    Outcome call(const std::string &name, const std::vector<Arg> &args) const;

private:
    void *handle_ = nullptr;
};

}  // namespace testengine

#endif
