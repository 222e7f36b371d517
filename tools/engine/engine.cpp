/*
 * Loads a report-function library from its file and refuses it unless it exports all nine entry
 * points and UFGetVersion answers UF_VERSION. It then reads its three parallel tables into Rows
 * and calls UFInitialize; the destructor calls UFTerminate and then unloads the file. Call builds
 * the parameter block the function receives, a linked list of separately allocated elements filled
 * with a pattern, and takes a snapshot of it. outcome then compares the block with that snapshot
 * to tell what was stored and whether anything outside the result changed. The free call functions
 * tie these steps together for a single call.
 */
#include "tools/engine/engine.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace ufengine {
namespace {

// Base case of cat. Arithmetic values go through std::to_string and the rest through
// std::string_view, so cat("row ", 3, " x") gives "row 3 x".
std::string cat() { return {}; }
template <class First, class... Rest>
std::string cat(const First &first, const Rest &...rest) {
    std::string s;
    if constexpr (std::is_arithmetic_v<First>) {
        s = std::to_string(first);
    } else {
        s = std::string_view(first);
    }
    s += cat(rest...);
    return s;
}

/* More rows than any library holds: a table without its terminator is not
   read forever. */
constexpr std::size_t kMaxRows = 4096;

// Null, with error set, when the file cannot be loaded; on Windows the reason is GetLastError's
// code.
void *open_file(const std::string &path, std::string &error) {
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr) error = cat("cannot load it (error ", static_cast<unsigned long>(GetLastError()), ")");
    return reinterpret_cast<void *>(h);
#else
    // A bare file name means the file here, not a search of the system's
    // library directories.
    const std::string file = path.find('/') == std::string::npos ? cat("./", path) : path;
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at a
    // later call; RTLD_LOCAL keeps this library's symbols from resolving those of libraries loaded
    // afterwards.
    void *h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        // dlerror can answer null, hence the fallback text.
        const char *why = dlerror();
        error = cat("cannot load it: ", why != nullptr ? why : "unknown reason");
    }
    return h;
#endif
}

// Null when the library has no export of that name.
void *find(void *handle, const char *name) {
#if defined(_WIN32)
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

void close_file(void *handle) {
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

template <class F>
F entry(void *handle, const char *name) {
    return reinterpret_cast<F>(find(handle, name));
}

constexpr const char *kEntryPoints[] = {
    "UFInitialize",          "UFTerminate", "UFGetVersion", "UFGetFunctionDefStrings", "UFGetFunctionTemplates",
    "UFGetFunctionExamples", "UFStartJob",  "UFEndJob",     "UFErrorRecovery",
};

std::string trim(const std::string &s) {
    // Trims spaces only, not tabs; an all-space string gives the empty string. For example "  ab "
    // gives b = 2 and e = 3, so the result is "ab".
    const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool parse_type(const std::string &word, Type &t) {
    // Case-sensitive: only these three exact words are types.
    if (word == "Number")
        t = Type::Number;
    else if (word == "String")
        t = Type::String;
    else if (word == "Boolean")
        t = Type::Boolean;
    else
        return false;
    return true;
}

}  // namespace

const char *type_name(Type t) {
    switch (t) {
    case Type::Number: return "Number";
    case Type::String: return "String";
    case Type::Boolean: return "Boolean";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

bool parse_definition(const std::string &definition, Row &row) {
    // The first blank ends the result type and the last ')' closes the list; a '(' before the
    // blank or any text after the ')' is refused.
    const auto blank = definition.find(' ');
    const auto open = definition.find('('), close = definition.rfind(')');
    if (blank == std::string::npos || open == std::string::npos || close == std::string::npos || open < blank ||
        close < open || trim(definition.substr(close + 1)) != "")
        return false;
    // On false, row may already hold the result type and name; read_rows keeps such a row with
    // understood false.
    if (!parse_type(definition.substr(0, blank), row.result)) return false;
    row.name = trim(definition.substr(blank + 1, open - blank - 1));
    // A name with an inner space, such as "CRW Arredonda", is refused.
    if (row.name.empty() || row.name.find(' ') != std::string::npos) return false;
    // Cleared so that a reused Row keeps none of its earlier parameters.
    row.parameters.clear();
    const std::string inside = definition.substr(open + 1, close - open - 1);
    // Empty parentheses, with or without spaces, mean no parameters.
    if (trim(inside).empty()) return true;
    for (std::size_t start = 0;;) {
        const auto comma = inside.find(',', start);
        Type t;
        // On the last item comma is npos and substr runs to the end; an empty item, as in
        // "Number,,Number", trims to "" and fails.
        if (!parse_type(trim(inside.substr(start, comma - start)), t)) return false;
        row.parameters.push_back(t);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

std::string library_name(const std::string &path) {
    // With no separator, npos + 1 is 0 and the whole path is kept. The first '.' ends the name,
    // and a bare "lib" stays as it is.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    if (name.rfind("lib", 0) == 0 && name.size() > 3) name = name.substr(3);
    return name;
}

std::unique_ptr<Library> Library::open(const std::string &path, std::string &error) {
    // On every early return the unique_ptr destroys lib, and the destructor skips UFTerminate
    // because initialized_ is still false.
    std::unique_ptr<Library> lib(new Library);
    lib->path_ = path;
    lib->name_ = library_name(path);
    lib->handle_ = open_file(path, error);
    if (lib->handle_ == nullptr) return nullptr;
    for (const char *name : kEntryPoints) {
        if (find(lib->handle_, name) == nullptr) {
            error = cat("not a report-function library: it does not export ", name);
            return nullptr;
        }
    }
    // The version is checked before the tables, whose layout it vouches for.
    const int32_t version = entry<UFGetVersionProc>(lib->handle_, "UFGetVersion")();
    if (version != UF_VERSION) {
        error = cat("not a report-function library of this kind: UFGetVersion answers ", version, ", not ", UF_VERSION);
        return nullptr;
    }
    if (!read_rows(entry<UFGetFunctionDefStringsProc>(lib->handle_, "UFGetFunctionDefStrings")(),
                   entry<UFGetFunctionTemplatesProc>(lib->handle_, "UFGetFunctionTemplates")(),
                   entry<UFGetFunctionExamplesProc>(lib->handle_, "UFGetFunctionExamples")(), lib->rows_, error))
        return nullptr;
    // UFInitialize runs only once the tables have been read, and initialized_ then makes the
    // destructor call UFTerminate.
    entry<UFInitializeProc>(lib->handle_, "UFInitialize")();
    lib->initialized_ = true;
    return lib;
}

bool read_rows(const UFTableHeader *definitions, const UFTableHeader *templates, const UFTableHeader *examples,
               std::vector<Row> &rows, std::string &error) {
    // The three tables are parallel arrays, each ended by a null; row i of the definitions matches
    // template i and example i.
    for (const UFTableHeader *h : {definitions, templates, examples}) {
        if (h == nullptr || h->tag != UF_TABLE_TAG || h->first == nullptr) {
            error = "not a report-function library: a table header is missing or not tagged 6";
            return false;
        }
    }
    const auto *defs = static_cast<const UFDefinitionRow *>(definitions->first);
    const auto *tmpl = static_cast<const char *const *>(templates->first);
    const auto *ex = static_cast<const char *const *>(examples->first);
    rows.clear();
    for (std::size_t i = 0; defs[i].definition != nullptr; ++i) {
        // At i == kMaxRows the error names row 4097.
        if (i == kMaxRows || tmpl[i] == nullptr || ex[i] == nullptr) {
            error = cat("its function tables do not match: row ", i + 1,
                        " has no template or example, or the table has no end");
            return false;
        }
        Row r;
        r.definition = defs[i].definition;
        r.templ = tmpl[i];
        r.example = ex[i];
        r.function = defs[i].function;
        // A row with a null function or an unparsed definition is kept, but row() never returns
        // it.
        r.understood = r.function != nullptr && parse_definition(r.definition, r);
        rows.push_back(std::move(r));
    }
    // The other two tables must end at the same index as the definitions.
    if (tmpl[rows.size()] != nullptr || ex[rows.size()] != nullptr) {
        error = "its function tables do not match: the template or example table is longer than the definitions";
        return false;
    }
    return true;
}

Library::~Library() {
    if (handle_ == nullptr) return;
    // UFTerminate runs only if UFInitialize did.
    if (initialized_) entry<UFTerminateProc>(handle_, "UFTerminate")();
    close_file(handle_);
}

const Row *Library::row(const std::string &function) const {
    // A linear search in which the first understood row of that name wins over any duplicates.
    for (const Row &r : rows_)
        if (r.understood && r.name == function) return &r;
    return nullptr;
}

void *Library::symbol(const char *name) const { return find(handle_, name); }

// Nothing here pairs start_job with end_job; callers keep that order.
void Library::start_job(uint32_t job) const { entry<UFStartJobProc>(handle_, "UFStartJob")(job); }
void Library::end_job(uint32_t job) const { entry<UFEndJobProc>(handle_, "UFEndJob")(job); }

/* ---- calls ---- */

namespace {
// kEngineFill covers the block and the elements, and kTextFill the result text buffer; untouched
// relies on the whole buffer still holding kTextFill.
constexpr unsigned char kEngineFill = 0xCD;
constexpr char kTextFill = static_cast<char>(0xAB);
}  // namespace

Call::Call(const std::vector<Arg> &args, bool string_result, std::size_t text_capacity)
    : block_(std::make_unique<UFParameterBlock>()), text_capacity_(text_capacity), string_result_(string_result) {
    // The whole block, padding included, starts as the pattern, so a stray write anywhere differs
    // from the snapshot.
    std::memset(block_.get(), kEngineFill, sizeof(UFParameterBlock));
    for (const Arg &a : args) {
        auto e = std::make_unique<UFParameterElement>();
        std::memset(e.get(), kEngineFill, kElementBytes);
        e->next = nullptr;
        switch (a.kind) {
        case Type::Number: e->value.number = a.number; break;
        case Type::Boolean: e->value.flag = a.flag; break;
        case Type::String: {
            // Each text is copied into a buffer of its exact size, terminator included; text_args_
            // keeps the original, so outcome can see whether the function changed it.
            auto t = std::make_unique<char[]>(a.text.size() + 1);
            std::memcpy(t.get(), a.text.c_str(), a.text.size() + 1);
            e->value.text = t.get();
            texts_.push_back(std::move(t));
            text_args_.push_back(a.text);
            break;
        }
        }
        // Elements are linked in argument order; with no arguments, first is null.
        if (!elements_.empty()) elements_.back()->next = e.get();
        elements_.push_back(std::move(e));
    }
    block_->first = elements_.empty() ? nullptr : elements_.front().get();
    if (string_result_) {
        result_text_ = std::make_unique<char[]>(text_capacity_);
        std::memset(result_text_.get(), kTextFill, text_capacity_);
        block_->result.text = result_text_.get();
    } else {
        // Non-text results start as the bytes of kUntouchedSlot, so an unwritten slot can be
        // recognised.
        std::memcpy(&block_->result, &kUntouchedSlot, sizeof kUntouchedSlot);
    }
    // The snapshots come last, after every pointer and pattern is in place, so outcome compares
    // against exactly what the function received.
    block_before_ = *block_;
    for (const auto &e : elements_) elements_before_.push_back(*e);
}

Outcome Call::outcome(int32_t error) const {
    Outcome out;
    out.error = error;
    const auto *now = reinterpret_cast<const unsigned char *>(block_.get());
    const auto *before = reinterpret_cast<const unsigned char *>(&block_before_);
    const std::size_t slot = offsetof(UFParameterBlock, result);
    // Compares the two ranges around the 8-byte result slot, [0, slot) and [slot + 8, end).
    out.wrote_outside = std::memcmp(now, before, slot) != 0 ||
                        std::memcmp(now + slot + 8, before + slot + 8, sizeof(UFParameterBlock) - slot - 8) != 0;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        out.wrote_outside |= std::memcmp(elements_[i].get(), &elements_before_[i], kElementBytes) != 0;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        out.wrote_outside |= std::strcmp(texts_[i].get(), text_args_[i].c_str()) != 0;
    if (string_result_) {
        // The slot holds the pointer to the engine's buffer: it must stay.
        out.wrote_outside |= std::memcmp(now + slot, before + slot, 8) != 0;
        const char *t = result_text_.get();
        // Untouched only when the pointer is unchanged and every byte of the buffer still holds
        // kTextFill.
        out.untouched = std::memcmp(now + slot, before + slot, 8) == 0 &&
                        std::all_of(t, t + text_capacity_, [](char c) { return c == kTextFill; });
        // A written result counts as terminated only if a NUL lies in the buffer; text stays empty
        // otherwise.
        out.terminated = out.untouched || std::memchr(t, '\0', text_capacity_) != nullptr;
        if (out.terminated && !out.untouched) out.text = t;
    } else {
        std::memcpy(&out.number, &block_->result, sizeof out.number);
        // The number is copied whether or not it was written; untouched tells whether it is still
        // the kUntouchedSlot pattern.
        out.untouched = std::memcmp(now + slot, before + slot, 8) == 0;
    }
    return out;
}

void Call::set_number(std::size_t parameter, double engine_number) {
    // parameter indexes the arguments as given to the constructor and must name a Number. The
    // snapshot changes with it, so the change does not count as a write outside.
    elements_[parameter]->value.number = engine_number;
    elements_before_[parameter].value.number = engine_number;
}

double Call::number() const {
    double n;
    // The slot as it stands, with no check that the function wrote it.
    std::memcpy(&n, &block_->result, sizeof n);
    return n;
}

Outcome call(UFReportFunction fn, const std::vector<Arg> &args, bool string_result) {
    // The text capacity is kTextCapacity by default, 4096 bytes.
    Call c(args, string_result);
    return c.outcome(fn(c.block()));
}

Outcome call(const Library &lib, const std::string &function, const std::vector<Arg> &args) {
    const Row *r = lib.row(function);
    // An unknown or unparsed function gives the default Outcome, with error -1. Otherwise the
    // arguments pass as given, and only the result type is taken from the row.
    if (r == nullptr) return {};
    return call(r->function, args, r->result == Type::String);
}

}  // namespace ufengine
