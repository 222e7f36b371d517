/*
 * Runs formula lines against loaded report-function libraries and prints each result. Host holds
 * the libraries, the variables set by ":=" lines and whether the engine job has started. run_line
 * and run_script parse, call start_job, then execute each statement. execute calls evaluate, which
 * works recursively: a call is first resolved into a Target, then handed to call_report,
 * call_format or call_host. Errors carry byte offsets inside the line until run_line or run_script
 * turn them into 1-based character columns. The job starts once, before the first statement runs;
 * a library loaded after that joins it in load, and the destructor ends it in every library.
 */
#include "tools/ufhost/host.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "tools/ufhost/cp1252.h"
#include "tools/ufhost/hostcalls.h"
#include "tools/ufhost/number.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

/* The engine's text buffer: far more than the longest result text. */
constexpr std::size_t kTextBuffer = 65536;
/* The job number handed to UFStartJob and UFEndJob. */
constexpr uint32_t kJob = 1;
/* Labels are padded to this many characters. */
constexpr std::size_t kLabelWidth = 36;
/* The host's own function. */
constexpr const char *kFormat = "Format";

// An Error with its column set; the column is still a byte offset here, converted later by
// run_line or run_script.
Error at(std::size_t column, std::string message) { return Error{column, std::move(message)}; }

// The row's parameter types joined by ", ", in table order: two parameters give their two type
// names with one ", " between them, and none gives an empty text.
std::string parameters_text(const Row &row) {
    std::string s;
    for (std::size_t i = 0; i < row.parameters.size(); ++i) {
        if (i > 0) s += ", ";
        s += type_name(row.parameters[i]);
    }
    return s;
}

// The noun is plural for every count but 1: count(1, "argument") is "1 argument", and count(0,
// "argument") is "0 arguments".
std::string count(std::size_t n, const char *what) { return cat(n, ' ', what, n == 1 ? "" : "s"); }

}  // namespace

// Ends the job only if start_job ran, and then in every library, including those loaded
// afterwards, because load started the job in those too.
Host::~Host() {
    if (job_started_)
        for (const auto &lib : libraries_) lib->end_job(kJob);
}

// A refused library is the local unique_ptr here, so it is destroyed on return and never reaches
// libraries_.
bool Host::load(const std::string &path, std::string &error) {
    auto lib = Library::open(path, error);
    if (lib == nullptr) return false;
    // Names must be unique because resolve tells libraries apart by name alone, as in
    // "lib.Function".
    for (const auto &other : libraries_) {
        if (other->name() == lib->name()) {
            error = cat("a library named ", lib->name(), " is already loaded (", other->path(), ")");
            return false;
        }
    }
    // Joins a library loaded mid-run to the running job, so that the destructor's end_job always
    // pairs with a start_job.
    if (job_started_) lib->start_job(kJob);
    libraries_.push_back(std::move(lib));
    return true;
}

// Called before every line runs; the flag makes each call after the first do nothing.
void Host::start_job() {
    if (job_started_) return;
    for (const auto &lib : libraries_) lib->start_job(kJob);
    job_started_ = true;
}

void Host::list(std::ostream &out) const {
    for (const auto &lib : libraries_) {
        out << lib->name() << ": " << count(lib->rows().size(), "report function") << " (" << lib->path() << ")\n";
        std::size_t n = 0;
        for (const Row &r : lib->rows()) {
            // Drops one leading tab from the example, so an example stored as "\tX" is listed as
            // "X".
            const std::string example = r.example.empty() || r.example[0] != '\t' ? r.example : r.example.substr(1);
            const std::string number = std::to_string(++n);
            // Right-aligns the row number in four columns: row 7 gets three spaces, and row 12345
            // gets none.
            out << std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') << number << "  "
                << cp1252_to_utf8(r.definition) << "\n"
                << "        template  " << cp1252_to_utf8(r.templ) << "\n"
                << "        example   " << cp1252_to_utf8(example) << "\n";
        }
        // Lists only the set-up calls that this library actually exports.
        for (const HostCall &c : host_calls())
            if (lib->symbol(c.name) != nullptr) out << "  set-up call  " << c.name << c.signature << "\n";
    }
}

// A Number keeps its engine value, which is 100 times the value it stands for. Unless
// engine_numbers is set, the engine value 12345 goes to format_number as 123.45.
std::string Host::format(const Value &v) const {
    switch (v.kind) {
    case Value::Kind::None: return "(no result)";
    case Value::Kind::Number: return format_number(options_.engine_numbers ? v.engine : v.engine / 100.0);
    case Value::Kind::Text: return cp1252_to_utf8(v.text);
    case Value::Kind::Boolean: return v.integer != 0 ? "true" : "false";
    case Value::Kind::Integer: return std::to_string(v.integer);
    }
    // Reached only by a kind outside the enum's five.
    return "?";
}

// A line with a syntax error is refused before start_job, so that line alone never starts the job.
bool Host::run_line(std::string_view line, std::ostream &out, Error &error) {
    auto parsed = parse_line(line);
    if (const auto *e = std::get_if<SyntaxError>(&parsed)) {
        error = at(utf8_columns(line, e->offset) + 1, e->message);
        return false;
    }
    start_job();
    if (execute(std::get<Statement>(parsed), out, error)) return true;
    // An execution error without a column keeps none; one with a column has its byte offset turned
    // into a 1-based character column.
    if (error.column) error.column = utf8_columns(line, *error.column) + 1;
    return false;
}

int Host::run_script(std::istream &in, const std::string &where, std::ostream &out, std::ostream &err) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Removes the carriage return that CRLF line endings leave after getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Removes the UTF-8 byte-order mark, but only from the first line.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        lines.push_back(std::move(line));
    }
    std::vector<Statement> statements;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto parsed = parse_line(lines[i]);
        if (const auto *e = std::get_if<SyntaxError>(&parsed)) {
            err << locate(where, i + 1, at(utf8_columns(lines[i], e->offset) + 1, e->message)) << "\n";
            return 1;
        }
        statements.push_back(std::move(std::get<Statement>(parsed)));
    }
    start_job();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        Error error;
        if (!execute(statements[i], out, error)) {
            if (error.column) error.column = utf8_columns(lines[i], *error.column) + 1;
            // Flushes the output first, so that the results already printed come before the error
            // message when both streams reach one terminal.
            out.flush();
            err << locate(where, i + 1, error) << "\n";
            return 1;
        }
    }
    return 0;
}

/* Errors carry byte offsets until run_line or run_script turn them into
   columns. */
bool Host::execute(const Statement &s, std::ostream &out, Error &error) {
    // An empty statement evaluates nothing and prints nothing.
    if (s.kind == Statement::Kind::Empty) return true;
    Value v;
    if (!evaluate(s.expression, v, error)) return false;
    switch (s.kind) {
    // Replaces any earlier value of the variable and prints nothing.
    case Statement::Kind::Assignment: variables_[s.target] = std::move(v); break;
    case Statement::Kind::Labelled:
        // The padding counts the label's bytes before conversion to UTF-8, one byte per character.
        // A label shorter than kLabelWidth is filled up to it, and a longer one still gets a
        // single space.
        out << cp1252_to_utf8(s.label)
            << std::string(s.label.size() < kLabelWidth ? kLabelWidth - s.label.size() : 1, ' ') << format(v) << "\n";
        break;
    default: out << format(v) << "\n"; break;
    }
    return true;
}

// Literals and variables yield a value at once; only a Call goes on past the switch.
bool Host::evaluate(const Expression &e, Value &out, Error &error) {
    switch (e.kind) {
    case Expression::Kind::Number: out = Value::number(e.number.engine, e.number.value); return true;
    case Expression::Kind::String: out = Value::of_text(e.text); return true;
    case Expression::Kind::Boolean: out = Value::boolean(e.flag); return true;
    case Expression::Kind::Variable: {
        const auto it = variables_.find(e.name);
        if (it == variables_.end()) {
            error = at(e.offset, cat("unknown variable ", e.name, ": give it a value first with ", e.name, " := ..."));
            return false;
        }
        out = it->second;
        return true;
    }
    case Expression::Kind::Call: break;
    }
    // The function is resolved before any argument is evaluated, so an unknown name is reported
    // ahead of any error in its arguments.
    Target t;
    if (!resolve(e, t, error)) return false;
    std::vector<Value> args;
    for (const Expression &a : e.arguments) {
        Value v;
        if (!evaluate(a, v, error)) return false;
        // A None value from a call that stored nothing cannot be passed on. args.size() + 1 is the
        // 1-based position of the argument being refused.
        if (v.kind == Value::Kind::None) {
            error = at(a.offset, cat("argument ", args.size() + 1, " of ", e.name,
                                     " has no value: the call that gave it stored no result"));
            return false;
        }
        args.push_back(std::move(v));
    }
    // Exactly one of the three Target kinds is set by resolve: a table row, the host's Format, or
    // a set-up call.
    if (t.row != nullptr) return call_report(t, e, args, out, error);
    if (t.format) return call_format(e, args, out, error);
    return call_host(t, e, args, out, error);
}

bool Host::call_host(const Target &t, const Expression &e, const std::vector<Value> &args, Value &out,
                     Error &error) const {
    // Checks the arity against the table entry, which gives a message with the call's signature.
    // Invoker checks it again with its own message.
    if (args.size() != t.host->arity) {
        error = at(e.offset, cat(t.host->name, " takes ", count(t.host->arity, "argument"), ' ', t.host->signature,
                                 ", not ", args.size()));
        return false;
    }
    std::string why;
    if (!t.host->invoke(t.symbol, args, out, why)) {
        error = at(e.offset, cat(t.host->name, ": ", why));
        return false;
    }
    return true;
}

/* Format(Number, decimals): the Number as the value it prints, the
   decimals a whole number. */
bool Host::call_format(const Expression &e, const std::vector<Value> &args, Value &out, Error &error) const {
    if (args.size() != 2) {
        error = at(e.offset, cat(kFormat, " takes 2 arguments (Number, decimals), not ", args.size()));
        return false;
    }
    const Value &v = args[0], &d = args[1];
    if (v.kind != Value::Kind::Number && v.kind != Value::Kind::Integer) {
        error = at(e.arguments[0].offset, cat("argument 1 of ", kFormat, " must be a Number, not ", kind_name(v.kind)));
        return false;
    }
    const double decimals = d.kind == Value::Kind::Number ? d.plain : static_cast<double>(d.integer);
    const bool whole = d.kind == Value::Kind::Number || d.kind == Value::Kind::Integer;
    if (!whole || !(decimals >= 0 && decimals <= kMaxFieldDecimals) || decimals != static_cast<int>(decimals)) {
        error = at(e.arguments[1].offset,
                   cat("argument 2 of ", kFormat, " must be a whole number of decimals from 0 to ", kMaxFieldDecimals));
        return false;
    }
    // A Number is taken from its engine value over 100, so the engine's 123450 formats as 1234.5.
    // An Integer is used as it stands.
    const double value = v.kind == Value::Kind::Number ? v.engine / 100.0 : static_cast<double>(v.integer);
    const std::optional<std::string> text = format_field(value, static_cast<int>(decimals));
    if (!text) {
        error = at(e.offset, cat(kFormat, " cannot format ", format_number(value)));
        return false;
    }
    out = Value::of_text(*text);
    return true;
}

// Searches in this order: table rows of every library, or of the named one only; then set-up
// calls; then the host's Format, which is tried only without a library prefix; then errors that
// say why nothing matched. Because the table is searched first, a library's row named Format wins
// over the host's.
bool Host::resolve(const Expression &e, Target &t, Error &error) const {
    const auto unknown = [&](std::string message) {
        error = at(e.offset, std::move(message));
        return false;
    };
    const Library *only = nullptr;
    if (!e.library.empty()) {
        // load keeps library names unique, so at most one library matches.
        for (const auto &lib : libraries_)
            if (lib->name() == e.library) only = lib.get();
        if (only == nullptr) return unknown(cat("no library named ", e.library, " is loaded"));
    }
    std::vector<Target> found;
    for (const auto &lib : libraries_) {
        if (only != nullptr && lib.get() != only) continue;
        if (const Row *r = lib->row(e.name)) found.push_back({lib.get(), r, nullptr, nullptr});
    }
    // Names every library that has the row, joined by " and ", but offers only the first two as
    // qualified spellings.
    if (found.size() > 1) {
        std::string names;
        for (const Target &f : found) append(names, cat(names.empty() ? "" : " and ", f.library->name()));
        return unknown(cat(e.name, " is in the tables of ", names, ": write ", found[0].library->name(), '.', e.name,
                           " or ", found[1].library->name(), '.', e.name));
    }
    if (found.size() == 1) {
        t = found[0];
        return true;
    }
    // A set-up call goes to the first library in load order that exports its symbol.
    if (const HostCall *c = find_host_call(e.name)) {
        for (const auto &lib : libraries_) {
            if (only != nullptr && lib.get() != only) continue;
            if (void *symbol = lib->symbol(c->name)) {
                t = {lib.get(), nullptr, c, symbol};
                return true;
            }
        }
        return unknown(cat(e.name, " is a set-up call of ", c->library, ", which is not loaded"));
    }
    if (only == nullptr && e.name == kFormat) {
        t.format = true;
        return true;
    }
    // For a qualified name, reports that the library lacks the symbol entirely, before the general
    // message about exported names.
    if (only != nullptr && only->symbol(e.name.c_str()) == nullptr)
        return unknown(cat(only->name(), " has no function ", e.name));
    for (const auto &lib : libraries_) {
        if (only != nullptr && lib.get() != only) continue;
        if (lib->symbol(e.name.c_str()) != nullptr)
            return unknown(cat(e.name, " is exported by ", lib->name(),
                               " but is neither a report function of its table nor a set-up call"));
    }
    const std::string hint = suggestion(e.name);
    if (hint.empty()) return unknown(cat("unknown function ", e.name));
    return unknown(cat("unknown function ", e.name, " (did you mean ", hint, "?)"));
}

// Case-insensitive lookalikes, in this order: rows marked understood in load order, then set-up
// calls, then Format. The first match wins, and an empty text means there is none.
std::string Host::suggestion(const std::string &name) const {
    for (const auto &lib : libraries_)
        for (const Row &r : lib->rows())
            if (r.understood && same_ignoring_case(r.name, name)) return r.name;
    for (const HostCall &c : host_calls())
        if (same_ignoring_case(c.name, name)) return c.name;
    if (same_ignoring_case(kFormat, name)) return kFormat;
    return {};
}

bool Host::call_report(const Target &t, const Expression &e, const std::vector<Value> &args, Value &out,
                       Error &error) const {
    const Row &row = *t.row;
    const std::size_t wanted = row.parameters.size();
    // Only too many arguments are refused here; fewer are passed on to the engine as they are.
    if (args.size() > wanted) {
        error = at(e.offset, cat(e.name, " takes ", count(wanted, "parameter"), " (", parameters_text(row), "), not ",
                                 args.size()));
        return false;
    }
    // Fewer arguments than parameters is no error of the host's: the
    // engine hands the list over as it is, and the library answers 6.
    std::vector<ufengine::Arg> engine_args;
    // Each value must match its parameter's type. An Integer given for a Number becomes an engine
    // value times 100, so 5 is sent as 500. A mismatch is reported at that argument's own offset.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Value &v = args[i];
        const Type type = row.parameters[i];
        if (type == Type::Number && v.kind == Value::Kind::Number) {
            engine_args.push_back(ufengine::N(v.engine));
        } else if (type == Type::Number && v.kind == Value::Kind::Integer) {
            engine_args.push_back(ufengine::N(static_cast<double>(v.integer) * 100.0));
        } else if (type == Type::String && v.kind == Value::Kind::Text) {
            engine_args.push_back(ufengine::S(v.text));
        } else if (type == Type::Boolean && v.kind == Value::Kind::Boolean) {
            engine_args.push_back(ufengine::B(static_cast<int16_t>(v.integer)));
        } else {
            error = at(e.arguments[i].offset, cat("argument ", i + 1, " of ", e.name, " must be a ", type_name(type),
                                                  ", not ", kind_name(v.kind)));
            return false;
        }
    }

    // The text buffer is requested only when the row's result is a String.
    ufengine::Call call(engine_args, row.result == Type::String, kTextBuffer);
    const ufengine::Outcome o = call.outcome(row.function(call.block()));

    if (o.error != UF_OK) {
        std::string why;
        // A missing-parameter error after too few arguments names the first parameter left out:
        // with one argument given to a two-parameter row, that is parameter 2 with its type.
        if (o.error == UF_MISSING_PARAMETER && args.size() < wanted)
            why = cat(": parameter ", args.size() + 1, " (", type_name(row.parameters[args.size()]),
                      ") is missing; it takes ", parameters_text(row));
        else if (o.error == UF_MISSING_PARAMETER)
            why = cat(" (a parameter is missing) although all ", wanted, " were given");
        else
            why = ", which is not an error number of report functions";
        error = at(e.offset, cat(e.name, " returned error ", o.error, why));
        return false;
    }
    // A String result must end inside the buffer before its text is read.
    if (row.result == Type::String && !o.terminated) {
        error = at(e.offset, cat(e.name, " wrote a text without its end into the host's buffer"));
        return false;
    }
    // A call that left the result untouched yields None, which evaluate later refuses as an
    // argument.
    if (o.untouched) {
        out = Value();
    } else if (row.result == Type::String) {
        out = Value::of_text(o.text);
    } else {
        // The plain value is the engine Number over 100, so 12345 gives 123.45.
        out = Value::number(o.number, o.number / 100.0);
    }
    return true;
}

// For example "script.uf:3:7: message", or "script.uf:3: message" when there is no column.
std::string locate(const std::string &where, std::size_t line, const Error &error) {
    std::string s = where;
    s += ':';
    s += std::to_string(line);
    if (error.column) {
        s += ':';
        s += std::to_string(*error.column);
    }
    s += ": ";
    s += error.message;
    return s;
}

}  // namespace ufhost
