/*
 * The report host: loads report-function libraries as the report engine
 * does, lists their tables, and runs formula lines (script.h) against them.
 * A report function is called through its table row with a parameter block
 * built from the line's arguments; a set-up call of the host application
 * through its own C signature (hostcalls.h).
 *
 * Output: a Number result prints divided by 100, as the shortest text that
 * reads back as the same double (or the engine Number itself, with
 * engine_numbers); a String result prints in UTF-8; a call that stored no
 * result prints "(no result)".  Every failure is one line: where, what.
 *
 * One function is the host's own, for what a report does with a result
 * besides printing it exactly: Format(Number, decimals) gives the Number as
 * a report field prints it on the invoice, "1.234,50" (format_field in
 * number.h).  A library's function of the same name comes first.
 */
#ifndef UFHOST_HOST_H
#define UFHOST_HOST_H

#include <cstddef>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/engine/engine.h"
#include "tools/ufhost/script.h"
#include "tools/ufhost/value.h"

namespace ufhost {

using ufengine::Library;
using ufengine::Row;
using ufengine::Type;
using ufengine::type_name;

struct HostCall;

struct Options {
    bool engine_numbers = false;  // print Number results as the engine holds them
};

struct Error {
    std::optional<std::size_t> column;  // 1-based, in characters
    std::string message;
};

class Host {
public:
    explicit Host(Options options = {}) : options_(options) {}
    ~Host();
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    /* Loads one library file; false and the reason when it is not one. */
    bool load(const std::string &path, std::string &error);

    /* Each library's table as the formula editor shows it, then the set-up
       calls the host knows. */
    void list(std::ostream &out) const;

    /* Runs one line, printing to out. */
    bool run_line(std::string_view line, std::ostream &out, Error &error);

    /* Runs a script: every line is parsed before the first one runs; the
       run stops at the first failure, reported on err as
       "where:line[:column]: message".  Returns 0, or 1 after a failure. */
    int run_script(std::istream &in, const std::string &where, std::ostream &out, std::ostream &err);

    std::string format(const Value &v) const;

private:
    struct Target {
        const Library *library = nullptr;
        const Row *row = nullptr;  // a report function, or
        const HostCall *host = nullptr;
        void *symbol = nullptr;  // the set-up call's address, or
        bool format = false;     // the host's Format
    };

    bool execute(const Statement &s, std::ostream &out, Error &error);
    bool evaluate(const Expression &e, Value &out, Error &error);
    bool resolve(const Expression &e, Target &t, Error &error) const;
    bool call_report(const Target &t, const Expression &e, const std::vector<Value> &args, Value &out,
                     Error &error) const;
    bool call_host(const Target &t, const Expression &e, const std::vector<Value> &args, Value &out,
                   Error &error) const;
    bool call_format(const Expression &e, const std::vector<Value> &args, Value &out, Error &error) const;
    std::string suggestion(const std::string &name) const;
    void start_job();

    Options options_;
    std::vector<std::unique_ptr<Library>> libraries_;
    std::map<std::string, Value> variables_;
    bool job_started_ = false;
};

/* The error's one-line report: "where:line[:column]: message". */
std::string locate(const std::string &where, std::size_t line, const Error &error);

}  // namespace ufhost

#endif
