/*
 * ufhost: loads report-function libraries from their files, as the report
 * engine does, lists their function tables and evaluates a report call.
 *
 *   ufhost LIBRARY...
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace {

using HeaderFn = const frame::TableHeader *(UF_STDCALL *)(void);

struct Loaded {
    std::string path;
    void *handle;
};

template <class F>
F lookup(void *handle, const char *name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

void list_table(const Loaded &lib) {
    const auto defs_fn = lookup<HeaderFn>(lib.handle, "UFGetFunctionDefStrings");
    const auto tmpl_fn = lookup<HeaderFn>(lib.handle, "UFGetFunctionTemplates");
    const auto ex_fn = lookup<HeaderFn>(lib.handle, "UFGetFunctionExamples");
    if (!defs_fn || !tmpl_fn || !ex_fn) {
        std::printf("%s: not a report-function library\n", lib.path.c_str());
        return;
    }
    const auto *defs = static_cast<const frame::DefinitionRow *>(defs_fn()->first);
    const auto *tmpl = static_cast<const char *const *>(tmpl_fn()->first);
    const auto *ex = static_cast<const char *const *>(ex_fn()->first);
    std::printf("%s\n", lib.path.c_str());
    for (std::size_t i = 0; defs[i].definition != nullptr; ++i)
        std::printf("  %2zu  %s\n      %s\n      %s\n", i + 1, defs[i].definition, tmpl[i], ex[i] + 1);
}

frame::ReportFn find_row(const Loaded &lib, const char *name) {
    const auto defs_fn = lookup<HeaderFn>(lib.handle, "UFGetFunctionDefStrings");
    if (!defs_fn) return nullptr;
    const auto *defs = static_cast<const frame::DefinitionRow *>(defs_fn()->first);
    const std::size_t len = std::strlen(name);
    for (std::size_t i = 0; defs[i].definition != nullptr; ++i) {
        const char *n = std::strchr(defs[i].definition, ' ') + 1;
        if (std::strncmp(n, name, len) == 0 && (n[len] == ' ' || n[len] == '(')) return defs[i].function;
    }
    return nullptr;
}

/* Calls a Number report function with Number arguments given as values. */
int evaluate(const std::vector<Loaded> &libs, const char *name, std::vector<double> values) {
    for (const Loaded &lib : libs) {
        const frame::ReportFn fn = find_row(lib, name);
        if (fn == nullptr) continue;
        std::vector<std::vector<unsigned char>> elements(values.size(), std::vector<unsigned char>(32, 0));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double n = values[i] * 100.0;
            std::memcpy(elements[i].data() + frame::kElementValue, &n, sizeof n);
            const void *next = i + 1 < values.size() ? elements[i + 1].data() : nullptr;
            std::memcpy(elements[i].data() + frame::kElementNext, &next, sizeof next);
        }
        unsigned char block[64] = {};
        const void *first = values.empty() ? nullptr : elements[0].data();
        std::memcpy(block + frame::kBlockFirstElement, &first, sizeof first);
        const int32_t error = fn(block);
        double result;
        std::memcpy(&result, block + frame::kBlockResult, sizeof result);
        std::printf("%s(", name);
        for (std::size_t i = 0; i < values.size(); ++i) std::printf("%s%.17g", i ? ", " : "", values[i]);
        if (error != 0)
            std::printf(") -> error %d\n", error);
        else
            std::printf(") = %.17g\n", result / 100.0);
        return error == 0 ? 0 : 1;
    }
    std::printf("%s: no library offers it\n", name);
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY...\n", argv[0]);
        return 2;
    }
    std::vector<Loaded> libs;
    for (int i = 1; i < argc; ++i) {
        void *h = dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
            std::fprintf(stderr, "%s: cannot load: %s\n", argv[i], dlerror());
            return 1;
        }
        libs.push_back({argv[i], h});
    }
    for (const Loaded &lib : libs) list_table(lib);
    std::printf("\n");
    return evaluate(libs, "CRWArredonda", {2.5, 0}) | evaluate(libs, "CRWArredonda", {1234.5678, -2});
}
