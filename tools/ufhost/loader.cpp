/*
 * Loads a report-function library with LoadLibraryA or dlopen and checks that it exports all nine
 * entry points. It also checks that UFGetVersion answers UF_VERSION, then reads its three parallel
 * function tables into rows before calling UFInitialize. On any failure open returns null, and the
 * destructor unloads what was loaded. It calls UFTerminate only if UFInitialize ran, so
 * initialization and termination stay paired. Rows whose definition parses are found by name with
 * row(); job calls go through the library's own entry points.
 */
#include "tools/ufhost/loader.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include <cstring>

#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

/* More rows than any library holds: a table without its terminator is not
   read forever. */
constexpr std::size_t kMaxRows = 4096;

// Returns null and sets error when loading fails; on Windows the reason is the GetLastError
// number.
void *open_file(const std::string &path, std::string &error) {
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr) error = cat("cannot load it (error ", static_cast<unsigned long>(GetLastError()), ")");
    return reinterpret_cast<void *>(h);
#else
    // A bare file name means the file here, not a search of the system's
    // library directories.
    const std::string file = path.find('/') == std::string::npos ? cat("./", path) : path;
    void *h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char *why = dlerror();
        error = cat("cannot load it: ", why != nullptr ? why : "unknown reason");
    }
    return h;
#endif
}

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

// Casts a looked-up address to the function type F. open has already checked that every name in
// kEntryPoints is exported, so the calls made through it find their functions.
template <class F>
F entry(void *handle, const char *name) {
    return reinterpret_cast<F>(find(handle, name));
}

// open refuses a library that lacks any one of these names.
constexpr const char *kEntryPoints[] = {
    "UFInitialize",          "UFTerminate",           "UFGetVersion", "UFGetFunctionDefStrings",
    "UFGetFunctionTemplates", "UFGetFunctionExamples", "UFStartJob",   "UFEndJob",
    "UFErrorRecovery",
};

// Strips spaces only, not tabs; a string of nothing but spaces becomes empty.
std::string trim(const std::string &s) {
    const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool parse_type(const std::string &word, Type &t) {
    if (word == "Number") t = Type::Number;
    else if (word == "String") t = Type::String;
    else if (word == "Boolean") t = Type::Boolean;
    else return false;
    return true;
}

}  // namespace

const char *type_name(Type t) {
    switch (t) {
    case Type::Number: return "Number";
    case Type::String: return "String";
    case Type::Boolean: return "Boolean";
    }
    return "?";
}

// A definition is "Type name(Type, ...)". "Number Add(Number, String)" gives result Number, name
// Add and parameters Number and String, and "String Now()" gives no parameters. Text after the
// last ')' other than spaces, an empty parameter as in "(Number,)", or an unknown type makes it
// false, possibly with result and name already written.
bool parse_definition(const std::string &definition, Row &row) {
    const auto blank = definition.find(' ');
    const auto open = definition.find('('), close = definition.rfind(')');
    if (blank == std::string::npos || open == std::string::npos || close == std::string::npos || open < blank ||
        close < open || trim(definition.substr(close + 1)) != "")
        return false;
    if (!parse_type(definition.substr(0, blank), row.result)) return false;
    row.name = trim(definition.substr(blank + 1, open - blank - 1));
    if (row.name.empty() || row.name.find(' ') != std::string::npos) return false;
    row.parameters.clear();
    const std::string inside = definition.substr(open + 1, close - open - 1);
    if (trim(inside).empty()) return true;
    for (std::size_t start = 0;;) {
        const auto comma = inside.find(',', start);
        Type t;
        if (!parse_type(trim(inside.substr(start, comma - start)), t)) return false;
        row.parameters.push_back(t);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Cuts the path to its file name, then keeps the part before the first dot and drops a leading
// "lib". "/x/libsumlib.so" gives "sumlib", while "lib.so" stays "lib".
std::string library_name(const std::string &path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    if (name.rfind("lib", 0) == 0 && name.size() > 3) name = name.substr(3);
    return name;
}

// Every return of null destroys the partly made Library. Its handle is closed without UFTerminate,
// because initialized_ is set only after UFInitialize, which runs only once the version and tables
// have passed.
std::unique_ptr<Library> Library::open(const std::string &path, std::string &error) {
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
    const int32_t version = entry<UFGetVersionProc>(lib->handle_, "UFGetVersion")();
    if (version != UF_VERSION) {
        error = cat("not a report-function library of this kind: UFGetVersion answers ", version, ", not ",
                    UF_VERSION);
        return nullptr;
    }
    if (!lib->read_tables(error)) return nullptr;
    entry<UFInitializeProc>(lib->handle_, "UFInitialize")();
    lib->initialized_ = true;
    return lib;
}

bool Library::read_tables(std::string &error) {
    const UFTableHeader *headers[] = {
        entry<UFGetFunctionDefStringsProc>(handle_, "UFGetFunctionDefStrings")(),
        entry<UFGetFunctionTemplatesProc>(handle_, "UFGetFunctionTemplates")(),
        entry<UFGetFunctionExamplesProc>(handle_, "UFGetFunctionExamples")(),
    };
    for (const UFTableHeader *h : headers) {
        if (h == nullptr || h->tag != UF_TABLE_TAG || h->first == nullptr) {
            error = "not a report-function library: a table header is missing or not tagged 6";
            return false;
        }
    }
    const auto *defs = static_cast<const UFDefinitionRow *>(headers[0]->first);
    const auto *templates = static_cast<const char *const *>(headers[1]->first);
    const auto *examples = static_cast<const char *const *>(headers[2]->first);
    // The definitions table ends at a null definition, and the other two must hold a row at each
    // index up to there. kMaxRows stops a table with no terminator. A row with no function or an
    // unparsable definition is kept, but marked as not understood.
    for (std::size_t i = 0; defs[i].definition != nullptr; ++i) {
        if (i == kMaxRows || templates[i] == nullptr || examples[i] == nullptr) {
            error = cat("its function tables do not match: row ", i + 1,
                        " has no template or example, or the table has no end");
            return false;
        }
        Row r;
        r.definition = defs[i].definition;
        r.templ = templates[i];
        r.example = examples[i];
        r.function = defs[i].function;
        r.understood = r.function != nullptr && parse_definition(r.definition, r);
        rows_.push_back(std::move(r));
    }
    // rows_.size() is now the definitions' terminator index, where the other two tables must end
    // as well.
    if (templates[rows_.size()] != nullptr || examples[rows_.size()] != nullptr) {
        error = "its function tables do not match: the template or example table is longer than the definitions";
        return false;
    }
    return true;
}

Library::~Library() {
    if (handle_ == nullptr) return;
    // UFTerminate is called only when UFInitialize was.
    if (initialized_) entry<UFTerminateProc>(handle_, "UFTerminate")();
    close_file(handle_);
}

// Returns the first understood row with that name; rows that were not understood are never
// returned.
const Row *Library::row(const std::string &function) const {
    for (const Row &r : rows_)
        if (r.understood && r.name == function) return &r;
    return nullptr;
}

void *Library::symbol(const char *name) const { return find(handle_, name); }

void Library::start_job(uint32_t job) const { entry<UFStartJobProc>(handle_, "UFStartJob")(job); }
void Library::end_job(uint32_t job) const { entry<UFEndJobProc>(handle_, "UFEndJob")(job); }

}  // namespace ufhost
