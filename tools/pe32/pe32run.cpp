// pe32run: loads 32-bit Windows DLLs into this i386 Linux process and calls
// their exports with the checks of call32(); lists the rounding-sensitive
// x87 instructions a qemu-i386 trace shows them running.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pe32/call32.h"
#include "tools/pe32/compare.h"
#include "tools/pe32/pe_image.h"
#include "tools/pe32/win32_stubs.h"
#include "tools/pe32/x87_scan.h"

namespace {

using namespace pe32;

constexpr int kExitOk = 0, kExitFault = 1, kExitUsage = 2;

void usage() {
    std::fputs(
        "usage: pe32run [options] exports DLL...\n"
        "       pe32run [options] imports DLL...\n"
        "       pe32run [options] call [--cw HEX] [--mxcsr HEX] [--misalign 0|4|8|12] [--dump N]\n"
        "                              [--ret auto|double|int] DLL EXPORT|#ORDINAL [ARG...]\n"
        "       pe32run [options] compare [--calls N] [--calls-hostile N] [--default-only] [--seed N]\n"
        "                                 DLL LINUX_SO\n"
        "       pe32run scan-x87 --log QEMU_LOG (--maps FILE | --image NAME=BASE:SIZE:NMFILE)...\n"
        "                        [--nm NAME=NMFILE]... [--nm-tool TOOL]\n"
        "options: --maps FILE (also PE32_MAPS): append each loaded image's range to FILE\n"
        "         --force-relocation  map every DLL away from its preferred base\n"
        "         --import-stats      count calls of every import and print them at the end\n"
        "ARG: an integer (32-bit) or a number with a point or exponent (double), or\n"
        "     i:N u:N q:N (64-bit) d:X f:X (float) s:TEXT (pointer to a string) p:HEX\n",
        stderr);
}

struct Globals {
    std::string maps;
    LoadOptions load;
    bool import_stats = false;
};

std::unique_ptr<Image> load_image(const std::string &path, const Globals &g, bool attach) {
    LoadOptions options = g.load;
    options.attach = attach;
    std::string error;
    std::unique_ptr<Image> image = Image::load(path, options, error);
    if (!image) {
        std::fprintf(stderr, "pe32run: %s\n", error.c_str());
        return nullptr;
    }
    if (!g.maps.empty() && !append_maps_file(g.maps, *image, error))
        std::fprintf(stderr, "pe32run: %s\n", error.c_str());
    return image;
}

std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", v);
    return buf;
}

int cmd_exports(const std::vector<std::string> &dlls, const Globals &g) {
    int status = kExitOk;
    std::vector<std::unique_ptr<Image>> images;
    for (const std::string &path : dlls) {
        std::unique_ptr<Image> image = load_image(path, g, true);
        if (!image) return kExitUsage;
        std::vector<Export> exports;
        std::string error;
        if (!image->exports(exports, error)) {
            std::fprintf(stderr, "pe32run: %s: %s\n", image->name().c_str(), error.c_str());
            return kExitUsage;
        }
        std::printf("%s at %s (preferred %s), %zu exports\n", image->name().c_str(),
                    hex32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image->base()))).c_str(),
                    hex32(image->preferred_base()).c_str(), exports.size());
        size_t bad = 0;
        for (const Export &e : exports) {
            std::string why;
            void *by_ordinal = image->find_export(e.ordinal, why);
            void *by_name = e.name.empty() ? by_ordinal : image->find_export(e.name, why);
            const bool ok = by_ordinal == e.address && by_name == e.address;
            if (!ok) ++bad;
            std::printf("  %5u  %-40s rva %s  %s%s\n", e.ordinal, e.name.empty() ? "(by ordinal only)" : e.name.c_str(),
                        hex32(e.rva).c_str(),
                        hex32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.address))).c_str(),
                        ok ? "" : ("  MISMATCH " + why).c_str());
        }
        if (bad) {
            std::printf("%s: %zu export(s) resolve differently by name and by ordinal\n", image->name().c_str(), bad);
            status = kExitFault;
        }
        images.push_back(std::move(image));
    }
    // Newest first, as a process would unload them.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        std::string error;
        if (!(*it)->detach(error)) {
            std::fprintf(stderr, "pe32run: %s: detach: %s\n", (*it)->name().c_str(), error.c_str());
            status = kExitFault;
        }
    }
    return status;
}

int cmd_imports(const std::vector<std::string> &dlls, const Globals &g) {
    for (const std::string &path : dlls) {
        std::unique_ptr<Image> image = load_image(path, g, false);
        if (!image) return kExitUsage;
        std::printf("%s\n", image->name().c_str());
        for (const Import &i : image->imports()) {
            std::string what = i.name.empty() ? "#" + std::to_string(i.ordinal) : i.name;
            std::printf("  %s!%-40s %s\n", i.dll.c_str(), what.c_str(),
                        i.implemented ? "implemented" : "abort-on-call");
        }
    }
    return kExitOk;
}

bool parse_number(const std::string &s, bool is_double, double &d, long long &n) {
    if (s.empty()) return false;
    char *end = nullptr;
    errno = 0;
    if (is_double)
        d = std::strtod(s.c_str(), &end);
    else
        n = std::strtoll(s.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

bool add_argument(const std::string &token, ArgPack &args, std::vector<std::string> &strings) {
    double d = 0;
    long long n = 0;
    const size_t colon = token.find(':');
    if (colon == 1) {
        const char kind = token[0];
        const std::string v = token.substr(2);
        switch (kind) {
        case 'i':
        case 'u':
        case 'p':
        case 'q':
        case 'd':
        case 'f': {
            const bool real = kind == 'd' || kind == 'f';
            if (!parse_number(kind == 'p' && v.rfind("0x", 0) != 0 ? "0x" + v : v, real, d, n)) return false;
            if (kind == 'q')
                args.u64(static_cast<uint64_t>(n));
            else if (kind == 'd')
                args.f64(d);
            else if (kind == 'f')
                args.f32(static_cast<float>(d));
            else
                args.u32(static_cast<uint32_t>(n));
            return true;
        }
        case 's':
            strings.push_back(v);
            args.ptr(nullptr);  // patched once the strings stop moving
            return true;
        default: return false;
        }
    }
    if (parse_number(token, false, d, n)) {
        args.u32(static_cast<uint32_t>(n));
        return true;
    }
    if (parse_number(token, true, d, n)) {
        args.f64(d);
        return true;
    }
    return false;
}

void dump(uint32_t address, uint32_t bytes) {
    const Image *image = image_containing(reinterpret_cast<void *>(static_cast<uintptr_t>(address)));
    if (!image) {
        // Only image memory is known to be readable from here.
        std::printf("dump: %s is outside every loaded image\n", hex32(address).c_str());
        return;
    }
    const uint32_t end = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image->base())) + image->size();
    if (bytes > end - address) bytes = end - address;
    const auto *p = reinterpret_cast<const unsigned char *>(static_cast<uintptr_t>(address));
    for (uint32_t i = 0; i < bytes; i += 16) {
        std::printf("  %s ", hex32(address + i).c_str());
        for (uint32_t j = i; j < i + 16 && j < bytes; ++j) std::printf(" %02x", p[j]);
        std::printf("\n");
    }
}

int cmd_call(std::vector<std::string> args, const Globals &g) {
    Env32 env;
    uint32_t misalign = 4, dump_bytes = 0;
    std::string returns = "auto";
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string &opt = args[i];
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "pe32run: %s needs a value\n", opt.c_str());
            return kExitUsage;
        }
        if (opt == "--ret") {
            returns = args[++i];
            if (returns != "auto" && returns != "double" && returns != "int") {
                std::fprintf(stderr, "pe32run: --ret takes auto, double or int\n");
                return kExitUsage;
            }
            continue;
        }
        const unsigned long v = std::strtoul(args[++i].c_str(), nullptr, opt == "--cw" || opt == "--mxcsr" ? 16 : 0);
        if (opt == "--cw")
            env.x87_cw = static_cast<uint16_t>(v);
        else if (opt == "--mxcsr")
            env.mxcsr = static_cast<uint32_t>(v);
        else if (opt == "--misalign")
            misalign = static_cast<uint32_t>(v);
        else if (opt == "--dump")
            dump_bytes = static_cast<uint32_t>(v);
        else {
            std::fprintf(stderr, "pe32run: unknown call option %s\n", opt.c_str());
            return kExitUsage;
        }
    }
    if (args.size() - i < 2) {
        usage();
        return kExitUsage;
    }
    std::unique_ptr<Image> image = load_image(args[i], g, true);
    if (!image) return kExitUsage;
    const std::string &which = args[i + 1];
    std::string error;
    void *fn = which.size() > 1 && which[0] == '#'
                   ? image->find_export(static_cast<uint32_t>(std::strtoul(which.c_str() + 1, nullptr, 10)), error)
                   : image->find_export(which, error);
    if (!fn) {
        std::fprintf(stderr, "pe32run: %s: %s\n", image->name().c_str(), error.c_str());
        return kExitUsage;
    }
    ArgPack pack;
    std::vector<std::string> strings;
    std::vector<size_t> string_slots;
    for (size_t a = i + 2; a < args.size(); ++a) {
        const uint32_t before = pack.size();
        const size_t nstrings = strings.size();
        if (!add_argument(args[a], pack, strings)) {
            std::fprintf(stderr, "pe32run: cannot read argument '%s'\n", args[a].c_str());
            return kExitUsage;
        }
        if (strings.size() != nstrings) string_slots.push_back(before);
    }
    // Patch string pointers now that the vector no longer reallocates.
    std::vector<unsigned char> bytes(static_cast<const unsigned char *>(pack.data()),
                                     static_cast<const unsigned char *>(pack.data()) + pack.size());
    for (size_t s = 0; s < string_slots.size(); ++s) {
        const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(strings[s].c_str()));
        std::memcpy(bytes.data() + string_slots[s], &p, 4);
    }

    std::printf("call %s!%s at %s with %u argument bytes, cw 0x%04x, mxcsr 0x%08x, esp%%16 = %u\n",
                image->name().c_str(), which.c_str(),
                hex32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fn))).c_str(), pack.size(), env.x87_cw,
                env.mxcsr, misalign);
    Result32 r;
    if (!call32(fn, bytes.data(), pack.size(), env, misalign, r)) {
        std::fprintf(stderr, "pe32run: %s\n", r.error.c_str());
        return kExitUsage;
    }
    if (!r.trapped) {
        std::printf("eax %s (%d)  edx %s\n", hex32(r.eax).c_str(), static_cast<int32_t>(r.eax), hex32(r.edx).c_str());
        if (r.st0_pushed) {
            bool exact = false;
            const uint64_t bits = ext80_to_double_bits(r.st0, &exact);
            double d;
            std::memcpy(&d, &bits, 8);
            std::printf("st0 ");
            for (int b = 9; b >= 0; --b) std::printf("%02x", r.st0[b]);
            std::printf(" = %.17g (double 0x%016llx%s)\n", d, static_cast<unsigned long long>(bits),
                        exact ? "" : ", rounded from the 80-bit value");
        }
        std::printf("popped %d bytes; x87 depth %+d; x87 cw 0x%04x sw 0x%04x; mxcsr 0x%08x\n", r.popped_bytes,
                    r.x87_depth_delta, r.x87_cw_after, r.x87_sw_after, r.mxcsr_after);
        if (dump_bytes) dump(r.eax, dump_bytes);
    }
    // Without --ret a pushed st(0) is taken for a floating return.
    const bool returns_st0 = returns == "auto" ? r.st0_pushed : returns == "double";
    const std::vector<std::string> faults = call_faults(r, env, pack.size(), returns_st0);
    for (const std::string &fault : faults) std::printf("FAULT: %s\n", fault.c_str());
    if (faults.empty()) std::printf("ok: convention kept\n");
    int status = faults.empty() ? kExitOk : kExitFault;
    if (!image->detach(error)) {
        std::fprintf(stderr, "pe32run: %s: detach: %s\n", image->name().c_str(), error.c_str());
        status = kExitFault;
    }
    return status;
}

bool run_nm(const std::string &tool, const std::string &path, std::vector<Symbol> &symbols, uint32_t *link_base,
            std::string &error) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE *p = popen((tool + " " + quoted).c_str(), "r");
    if (!p) {
        error = "cannot run " + tool;
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    if (pclose(p) != 0) {
        error = tool + " " + path + " failed";
        return false;
    }
    std::istringstream in(text);
    return parse_nm(in, symbols, link_base, error);
}

int cmd_scan(const std::vector<std::string> &args) {
    std::string log_path, nm_tool = "i686-w64-mingw32-nm";
    std::vector<ScanImage> images;
    std::vector<std::pair<std::string, std::string>> nm_files;
    std::string error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &opt = args[i];
        if (i + 1 >= args.size()) {
            usage();
            return kExitUsage;
        }
        const std::string &value = args[++i];
        if (opt == "--log") {
            log_path = value;
        } else if (opt == "--maps") {
            if (!read_maps_file(value, images, error)) {
                std::fprintf(stderr, "pe32run: %s\n", error.c_str());
                return kExitUsage;
            }
        } else if (opt == "--nm-tool") {
            nm_tool = value;
        } else if (opt == "--nm" || opt == "--image") {
            const size_t eq = value.find('=');
            if (eq == std::string::npos) {
                usage();
                return kExitUsage;
            }
            const std::string name = value.substr(0, eq), rest = value.substr(eq + 1);
            if (opt == "--nm") {
                nm_files.emplace_back(name, rest);
                continue;
            }
            // NAME=BASE:SIZE:NMFILE
            const size_t c1 = rest.find(':'), c2 = c1 == std::string::npos ? c1 : rest.find(':', c1 + 1);
            if (c2 == std::string::npos) {
                usage();
                return kExitUsage;
            }
            ScanImage image;
            image.name = name;
            image.base = static_cast<uint32_t>(std::strtoul(rest.substr(0, c1).c_str(), nullptr, 16));
            image.size = static_cast<uint32_t>(std::strtoul(rest.substr(c1 + 1, c2 - c1 - 1).c_str(), nullptr, 16));
            image.link_base = image.base;
            nm_files.emplace_back(name, rest.substr(c2 + 1));
            images.push_back(std::move(image));
        } else {
            std::fprintf(stderr, "pe32run: unknown scan option %s\n", opt.c_str());
            return kExitUsage;
        }
    }
    if (log_path.empty() || images.empty()) {
        usage();
        return kExitUsage;
    }
    for (ScanImage &image : images) {
        bool have = false;
        for (const auto &[name, file] : nm_files) {
            if (name != image.name) continue;
            std::ifstream in(file);
            if (!in || !parse_nm(in, image.symbols, &image.link_base, error)) {
                std::fprintf(stderr, "pe32run: %s: %s\n", file.c_str(), in ? error.c_str() : "cannot open");
                return kExitUsage;
            }
            have = true;
        }
        if (!have) {
            // The maps file records the preferred base; nm's own __image_base__
            // says the same for an unmodified DLL.
            uint32_t link_base = image.link_base;
            if (image.path.empty() || !run_nm(nm_tool, image.path, image.symbols, &link_base, error)) {
                std::fprintf(stderr, "pe32run: no symbols for %s: %s\n", image.name.c_str(),
                             image.path.empty() ? "give --nm NAME=FILE" : error.c_str());
                return kExitUsage;
            }
            image.link_base = link_base;
        }
    }
    std::ifstream log(log_path);
    if (!log) {
        std::fprintf(stderr, "pe32run: %s: cannot open\n", log_path.c_str());
        return kExitUsage;
    }
    std::vector<X87Hit> hits;
    if (!scan_qemu_log(log, images, hits, error)) {
        std::fprintf(stderr, "pe32run: %s: %s\n", log_path.c_str(), error.c_str());
        return kExitUsage;
    }
    for (const X87Hit &hit : hits) std::printf("%s\n", describe(hit).c_str());
    std::printf("%zu rounding-sensitive x87 instruction(s) ran in DLL code\n", hits.size());
    return hits.empty() ? kExitOk : kExitFault;
}

int cmd_compare(const std::vector<std::string> &args, const Globals &g) {
    CompareOptions o;
    o.maps = g.maps;
    o.force_relocation = g.load.force_relocation;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--calls" && has_value)
            o.calls = std::stol(args[++i]);
        else if (a == "--calls-hostile" && has_value)
            o.calls_hostile = std::stol(args[++i]);
        else if (a == "--seed" && has_value)
            o.seed = std::stoull(args[++i], nullptr, 0);
        else if (a == "--default-only")
            o.hostile = false;
        else
            files.push_back(a);
    }
    if (files.size() != 2) {
        usage();
        return kExitUsage;
    }
    o.dll = files[0];
    o.so = files[1];
    return compare(o);
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Globals g;
    if (const char *maps = std::getenv("PE32_MAPS")) g.maps = maps;
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        if (args[i] == "--maps" && i + 1 < args.size())
            g.maps = args[++i];
        else if (args[i] == "--force-relocation")
            g.load.force_relocation = true;
        else if (args[i] == "--import-stats")
            g.import_stats = g.load.count_import_calls = true;
        else if (args[i] == "--help") {
            usage();
            return kExitOk;
        } else {
            std::fprintf(stderr, "pe32run: unknown option %s\n", args[i].c_str());
            usage();
            return kExitUsage;
        }
    }
    if (i >= args.size()) {
        usage();
        return kExitUsage;
    }
    const std::string command = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    int status;
    if (command == "exports" && !rest.empty())
        status = cmd_exports(rest, g);
    else if (command == "imports" && !rest.empty())
        status = cmd_imports(rest, g);
    else if (command == "call")
        status = cmd_call(rest, g);
    else if (command == "scan-x87")
        status = cmd_scan(rest);
    else if (command == "compare")
        status = cmd_compare(rest, g);
    else {
        usage();
        return kExitUsage;
    }
    std::string error;
    if (!run_exit_functions(error)) {
        std::fprintf(stderr, "pe32run: %s\n", error.c_str());
        if (status == kExitOk) status = kExitFault;
    }
    if (g.import_stats) {
        std::printf("import calls:\n");
        for (const ImportCount &c : import_call_counts())
            if (c.calls) std::printf("  %8u  %s\n", c.calls, c.label.c_str());
    }
    std::fflush(stdout);
    return status;
}
