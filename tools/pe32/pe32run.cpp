// pe32run: loads 32-bit Windows DLLs into this i386 Linux process and calls
// their exports with the checks of call32(); lists the rounding-sensitive
// x87 instructions a qemu-i386 trace shows them running.
//
// Each command reads its options, does its work and prints, in that order
// and in functions of their own; a bad option is a message and exit status
// 2, from the one option reader of the tools.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/options/options.h"
#include "tools/pe32/call32.h"
#include "tools/pe32/compare.h"
#include "tools/pe32/pe_image.h"
#include "tools/pe32/win32_stubs.h"
#include "tools/pe32/x87_scan.h"

namespace {

using namespace pe32;

// The statuses every command returns: 0 when all went as expected, 1 when a DLL did something
// wrong (a fault, a mismatch, a failed detach, an x87 hit), and 2 when the command line or loading
// failed.
constexpr int kExitOk = 0, kExitFault = 1, kExitUsage = 2;

// Printed to stderr both for --help and after every usage error.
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

// A message about the command line, printed with the usage text; the status is always 2.
int usage_error(const std::string &message) {
    std::fprintf(stderr, "pe32run: %s\n", message.c_str());
    usage();
    return kExitUsage;
}

// A message without the usage text; the status defaults to 2, and callers pass kExitFault when the
// DLL misbehaved rather than the input.
int failure(const std::string &message, int status = kExitUsage) {
    std::fprintf(stderr, "pe32run: %s\n", message.c_str());
    return status;
}

// The options read before the command; load is copied into each load_image call, so
// --force-relocation and --import-stats reach every DLL it loads.
struct Globals {
    std::string maps;
    LoadOptions load;
    bool import_stats = false;
    bool help = false;
};

// When attach is true the DLL's start-up code runs as well; only a load failure returns nullptr,
// after printing its message.
std::unique_ptr<Image> load_image(const std::string &path, const Globals &g, bool attach) {
    LoadOptions options = g.load;
    options.attach = attach;
    std::string error;
    std::unique_ptr<Image> image = Image::load(path, options, error);
    if (!image) {
        failure(error);
        return nullptr;
    }
    // A failure to note the image in the maps file is only reported; the image is still returned
    // and used.
    if (!g.maps.empty() && !append_maps_file(g.maps, *image, error)) failure(error);
    return image;
}

std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", v);
    return buf;
}

// Pointers fit in 32 bits in this i386 process, so the cast loses nothing.
std::string hex32(const void *p) { return hex32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))); }

// Unloads newest first, as a process would.
int detach_all(std::vector<std::unique_ptr<Image>> &images) {
    // Every image is detached even after one fails; each failure prints its own message, and any
    // failure makes the status 1.
    int status = kExitOk;
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        std::string error;
        if (!(*it)->detach(error)) status = failure((*it)->name() + ": detach: " + error, kExitFault);
    }
    return status;
}

// --- exports ---------------------------------------------------------------

struct ExportRow {
    // One export as Image::exports lists it; an export with several names gives one row per name.
    Export what;
    std::string mismatch;  // empty when name and ordinal find the same address
};

// bad counts the rows with a mismatch, and any such row makes the exports command exit with 1.
struct ExportListing {
    std::vector<ExportRow> rows;
    size_t bad = 0;
};

// Looks each listed export up both by ordinal and by name, and both must land on the address the
// listing computed; a mismatch row carries the lookups' error text, which is empty when both
// lookups succeeded but disagree.
bool list_exports(const Image &image, ExportListing &out, std::string &error) {
    std::vector<Export> exports;
    if (!image.exports(exports, error)) return false;
    for (Export &e : exports) {
        std::string why;
        void *by_ordinal = image.find_export(e.ordinal, why);
        // An export with no name can be checked only by ordinal, so its name lookup is taken to
        // agree.
        void *by_name = e.name.empty() ? by_ordinal : image.find_export(e.name, why);
        const bool ok = by_ordinal == e.address && by_name == e.address;
        if (!ok) ++out.bad;
        out.rows.push_back({std::move(e), ok ? "" : "  MISMATCH " + why});
    }
    return true;
}

// The header shows both the actual and the preferred base, so a relocated DLL stands out at a
// glance, before one row per export.
void print_exports(const Image &image, const ExportListing &listing) {
    std::printf("%s at %s (preferred %s), %zu exports\n", image.name().c_str(), hex32(image.base()).c_str(),
                hex32(image.preferred_base()).c_str(), listing.rows.size());
    for (const ExportRow &row : listing.rows) {
        const Export &e = row.what;
        std::printf("  %5u  %-40s rva %s  %s%s\n", e.ordinal, e.name.empty() ? "(by ordinal only)" : e.name.c_str(),
                    hex32(e.rva).c_str(), hex32(e.address).c_str(), row.mismatch.c_str());
    }
    if (listing.bad)
        std::printf("%s: %zu export(s) resolve differently by name and by ordinal\n", image.name().c_str(),
                    listing.bad);
}

// The images stay loaded until all are listed, so a DLL named later on the command line can bind
// its imports to the exports of one named earlier.
int cmd_exports(const std::vector<std::string> &dlls, const Globals &g) {
    int status = kExitOk;
    std::vector<std::unique_ptr<Image>> images;
    for (const std::string &path : dlls) {
        std::unique_ptr<Image> image = load_image(path, g, true);
        // An early return leaves the images loaded so far to their unique_ptr destructors, which
        // detach them.
        if (!image) return kExitUsage;
        ExportListing listing;
        std::string error;
        if (!list_exports(*image, listing, error)) return failure(image->name() + ": " + error);
        print_exports(*image, listing);
        if (listing.bad) status = kExitFault;
        images.push_back(std::move(image));
    }
    const int detached = detach_all(images);
    // A mismatch decides the status; without one, a failed detach does.
    return status == kExitOk ? detached : status;
}

// --- imports ---------------------------------------------------------------

void print_imports(const Image &image) {
    std::printf("%s\n", image.name().c_str());
    // An import bound neither to a loaded DLL nor to a stub is bound to code that aborts when
    // called, and is shown as abort-on-call.
    for (const Import &i : image.imports()) {
        std::string what = i.name.empty() ? "#" + std::to_string(i.ordinal) : i.name;
        std::printf("  %s!%-40s %s\n", i.dll.c_str(), what.c_str(), i.implemented ? "implemented" : "abort-on-call");
    }
}

// Loads without attaching, so no DLL code runs; each image is unloaded at the end of its
// iteration, so a later DLL cannot bind to an earlier one.
int cmd_imports(const std::vector<std::string> &dlls, const Globals &g) {
    for (const std::string &path : dlls) {
        std::unique_ptr<Image> image = load_image(path, g, false);
        if (!image) return kExitUsage;
        print_imports(*image);
    }
    return kExitOk;
}

// --- call ------------------------------------------------------------------

struct CallOptions {
    // The x87 control word and MXCSR the call starts with, against which the state after the call
    // is checked.
    Env32 env;
    // misalign is the esp modulo 16 the call is made with, 4 unless --misalign says otherwise; a
    // dump_bytes of 0 means no dump.
    uint32_t misalign = 4, dump_bytes = 0;
    std::string returns = "auto";
    std::string dll, which;
    std::vector<std::string> arguments;
};

// Options come first: the arguments after DLL and EXPORT may be negative.
bool read_call_options(tools::Options &in, CallOptions &o) {
    // Options are read only up to the first operand, so everything from the DLL on, including
    // values such as -1, goes to rest().
    while (in.at_option()) {
        uint32_t cw = 0;
        if (in.take("--ret")) {
            in.choice(o.returns, {"auto", "double", "int"});
        } else if (in.take("--cw")) {
            // The hexadecimal value, at most 0xFFFF, is stored only when it reads.
            if (in.number(cw, 0xFFFF, 16)) o.env.x87_cw = static_cast<uint16_t>(cw);
        } else if (in.take("--mxcsr")) {
            in.number(o.env.mxcsr, UINT32_MAX, 16);
        } else if (in.take("--misalign")) {
            in.number(o.misalign, 12);
        } else if (in.take("--dump")) {
            in.number(o.dump_bytes);
        } else {
            in.unknown();
        }
    }
    // Any bad option found above stops here, before the operands are taken.
    if (!in.ok()) return false;
    std::vector<std::string> rest = in.rest();
    if (rest.size() < 2) return in.fail("call needs a DLL and an export");
    o.dll = rest[0];
    o.which = rest[1];
    o.arguments.assign(rest.begin() + 2, rest.end());
    return true;
}

// The whole token must be consumed: trailing text, an empty string or an out-of-range value (errno
// ERANGE) fails. Integers use base 0, so "0x10" reads as 16 and "010" as 8.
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

// A typed argument, "k:VALUE".
bool add_typed_argument(char kind, const std::string &v, ArgPack &args, std::vector<std::string> &strings) {
    if (kind == 's') {
        strings.push_back(v);
        args.ptr(nullptr);  // patched once the strings stop moving
        return true;
    }
    // Kinds i, u and p are read as integers and packed as 32 bits, q as 64 bits, d as a double,
    // and f as a float rounded from the double read.
    if (std::strchr("iupqdf", kind) == nullptr) return false;
    double d = 0;
    long long n = 0;
    const bool real = kind == 'd' || kind == 'f';
    // p's value is hexadecimal with or without its prefix, so "p:1000" is read as "0x1000", which
    // is 4096; other kinds go unchanged to strtoll with base 0 or to strtod.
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

bool add_argument(const std::string &token, ArgPack &args, std::vector<std::string> &strings) {
    // A colon in second place makes a typed argument such as "d:2" or "s:text"; otherwise an
    // integer is tried before a double, so "12" is a 32-bit word, "-1" becomes 0xffffffff, and
    // "2.5" or "1e3" become doubles because the integer read stops at '.' or 'e'.
    if (token.find(':') == 1) return add_typed_argument(token[0], token.substr(2), args, strings);
    double d = 0;
    long long n = 0;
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

// The stack image of the call; strings points into strings, which must
// outlive it.
bool pack_arguments(const std::vector<std::string> &tokens, std::vector<std::string> &strings,
                    std::vector<unsigned char> &bytes, std::string &error) {
    // strings must be empty on entry: the s-th recorded slot is paired with strings[s].
    ArgPack pack;
    std::vector<size_t> string_slots;
    for (const std::string &token : tokens) {
        // The pack's size before an argument is that argument's offset in the stack image, where a
        // string's pointer will be written.
        const uint32_t before = pack.size();
        const size_t nstrings = strings.size();
        if (!add_argument(token, pack, strings)) {
            error = "cannot read argument '" + token + "'";
            return false;
        }
        if (strings.size() != nstrings) string_slots.push_back(before);
    }
    // Patch string pointers now that the vector no longer reallocates.
    const auto *data = static_cast<const unsigned char *>(pack.data());
    // The pack's bytes are copied out first, and only this copy is patched.
    bytes.assign(data, data + pack.size());
    for (size_t s = 0; s < string_slots.size(); ++s) {
        // Each pointer is written as 4 bytes, the width of a pointer in this i386 process.
        const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(strings[s].c_str()));
        std::memcpy(bytes.data() + string_slots[s], &p, 4);
    }
    return true;
}

void *find_target(const Image &image, const std::string &which, std::string &error) {
    // "#" followed by decimal digits is an ordinal up to 65535, so "#12" finds ordinal 12; any
    // other text, "#" alone included, is looked up as a name.
    if (which.size() < 2 || which[0] != '#') return image.find_export(which, error);
    uint64_t ordinal = 0;
    if (!tools::read_unsigned(std::string_view(which).substr(1), 10, 0xFFFF, ordinal)) {
        error = "'" + which + "' is not an ordinal";
        return nullptr;
    }
    return image.find_export(static_cast<uint32_t>(ordinal), error);
}

// Prints memory at a returned pointer, 16 bytes to a line, cut off at the end of the image that
// holds it: for an image ending at 0x10005000, address 0x10004ff8 with 64 bytes asked shows 8
// bytes.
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

// The 80-bit st(0) is printed as its ten bytes, sign and exponent first, then as the nearest
// double; exact is false when that double had to be rounded.
void print_st0(const Result32 &r) {
    bool exact = false;
    const uint64_t bits = ext80_to_double_bits(r.st0, &exact);
    double d;
    std::memcpy(&d, &bits, 8);
    std::printf("st0 ");
    for (int b = 9; b >= 0; --b) std::printf("%02x", r.st0[b]);
    std::printf(" = %.17g (double 0x%016llx%s)\n", d, static_cast<unsigned long long>(bits),
                exact ? "" : ", rounded from the 80-bit value");
}

// The registers and state the call left, and the faults in them; true when
// there are none.
bool print_call_result(const CallOptions &o, const Result32 &r, uint32_t arg_bytes) {
    // After a trap the registers are not printed, but the faults below are still listed.
    if (!r.trapped) {
        std::printf("eax %s (%d)  edx %s\n", hex32(r.eax).c_str(), static_cast<int32_t>(r.eax), hex32(r.edx).c_str());
        if (r.st0_pushed) print_st0(r);
        std::printf("popped %d bytes; x87 depth %+d; x87 cw 0x%04x sw 0x%04x; mxcsr 0x%08x\n", r.popped_bytes,
                    r.x87_depth_delta, r.x87_cw_after, r.x87_sw_after, r.mxcsr_after);
        if (o.dump_bytes) dump(r.eax, o.dump_bytes);
    }
    // Without --ret a pushed st(0) is taken for a floating return.
    const bool returns_st0 = o.returns == "auto" ? r.st0_pushed : o.returns == "double";
    // Which faults are reported depends on whether st(0) is taken as the return value: --ret int
    // says no, --ret double says yes, and auto follows what the call did.
    const std::vector<std::string> faults = call_faults(r, o.env, arg_bytes, returns_st0);
    for (const std::string &fault : faults) std::printf("FAULT: %s\n", fault.c_str());
    if (faults.empty()) std::printf("ok: convention kept\n");
    return faults.empty();
}

// The steps run in order: options, load and attach, export lookup, argument packing, the call, the
// report, then detach. strings lives in this scope so the string arguments stay valid through
// call32.
int cmd_call(tools::Options &in, const Globals &g) {
    CallOptions o;
    if (!read_call_options(in, o)) return usage_error(in.error());
    std::unique_ptr<Image> image = load_image(o.dll, g, true);
    if (!image) return kExitUsage;
    std::string error;
    void *fn = find_target(*image, o.which, error);
    std::vector<std::string> strings;
    std::vector<unsigned char> bytes;
    if (!fn) return failure(image->name() + ": " + error);
    if (!pack_arguments(o.arguments, strings, bytes, error)) return failure(error);
    const auto arg_bytes = static_cast<uint32_t>(bytes.size());
    std::printf("call %s!%s at %s with %u argument bytes, cw 0x%04x, mxcsr 0x%08x, esp%%16 = %u\n",
                image->name().c_str(), o.which.c_str(), hex32(fn).c_str(), arg_bytes, o.env.x87_cw, o.env.mxcsr,
                o.misalign);
    Result32 r;
    // When call32 returns false, its error text is printed with status 2, unlike a fault found in
    // the result, which gives 1.
    if (!call32(fn, bytes.data(), arg_bytes, o.env, o.misalign, r)) return failure(r.error);
    int status = print_call_result(o, r, arg_bytes) ? kExitOk : kExitFault;
    // A failed detach turns the status to 1 even when the call itself kept the convention.
    if (!image->detach(error)) status = failure(image->name() + ": detach: " + error, kExitFault);
    return status;
}

// --- scan-x87 --------------------------------------------------------------

struct ScanOptions {
    // nm_tool runs only for images without a --nm listing; an --image entry gets its listing from
    // its NMFILE part, which is stored in nm_files.
    std::string log, nm_tool = "i686-w64-mingw32-nm";
    std::vector<std::string> maps_files;
    std::vector<ScanImage> images;                              // given with --image
    std::vector<std::pair<std::string, std::string>> nm_files;  // image name, nm listing
};

// NAME=FILE, the file split off.
bool split_name(tools::Options &in, std::string &name, std::string &rest) {
    // Only the first '=' splits, so FILE may itself contain '='.
    std::string value;
    if (!in.text(value)) return false;
    const size_t eq = value.find('=');
    if (eq == std::string::npos) return in.fail(in.option() + " takes NAME=..., not '" + value + "'");
    name = value.substr(0, eq);
    rest = value.substr(eq + 1);
    return true;
}

// --image NAME=BASE:SIZE:NMFILE, base and size in hexadecimal.
bool read_scan_image(tools::Options &in, ScanOptions &o) {
    ScanImage image;
    std::string rest;
    if (!split_name(in, image.name, rest)) return false;
    // Two colons are needed, and NMFILE is everything after the second: "10000000:5000:a:b.nm"
    // gives base 0x10000000, size 0x5000 and the file "a:b.nm".
    const size_t c1 = rest.find(':'), c2 = c1 == std::string::npos ? c1 : rest.find(':', c1 + 1);
    uint64_t base = 0, size = 0;
    if (c2 == std::string::npos || !tools::read_unsigned(rest.substr(0, c1), 16, UINT32_MAX, base) ||
        !tools::read_unsigned(rest.substr(c1 + 1, c2 - c1 - 1), 16, UINT32_MAX, size))
        return in.fail("--image takes NAME=BASE:SIZE:NMFILE (hexadecimal), not '" + rest + "'");
    // link_base starts equal to base, which treats the image as unrelocated; the nm listing read
    // later receives link_base by pointer.
    image.base = image.link_base = static_cast<uint32_t>(base);
    image.size = static_cast<uint32_t>(size);
    o.nm_files.emplace_back(image.name, rest.substr(c2 + 1));
    o.images.push_back(std::move(image));
    return true;
}

// Options may come in any order and every operand is an error; once the options have been read,
// the log and at least one --maps or --image are required.
bool read_scan_options(tools::Options &in, ScanOptions &o) {
    std::string name, file;
    while (!in.done()) {
        if (in.take("--log")) {
            in.text(o.log);
        } else if (in.take("--maps")) {
            if (in.text(file)) o.maps_files.push_back(file);
        } else if (in.take("--nm-tool")) {
            in.text(o.nm_tool);
        } else if (in.take("--nm")) {
            if (split_name(in, name, file)) o.nm_files.emplace_back(name, file);
        } else if (in.take("--image")) {
            read_scan_image(in, o);
        } else if (in.at_option()) {
            in.unknown();
        } else {
            in.fail("scan-x87 takes no operand '" + in.operand() + "'");
        }
    }
    if (in.ok() && o.log.empty()) in.fail("scan-x87 needs --log");
    if (in.ok() && o.maps_files.empty() && o.images.empty()) in.fail("scan-x87 needs --maps or --image");
    return in.ok();
}

// The path is wrapped in single quotes for the shell, with each quote in it written as '\'' , so
// a'b is passed as 'a'\''b'; the whole output is read before parsing, and a non-zero status from
// pclose is a failure.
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

// The symbols of one image: from the nm listings given for it, else from
// running nm on the file the maps name.
bool load_symbols(const ScanOptions &o, ScanImage &image, std::string &error) {
    bool have = false;
    // Every --nm listing given for this image is parsed into the same symbol list, so several can
    // be combined; any one that fails stops the scan.
    for (const auto &[name, file] : o.nm_files) {
        if (name != image.name) continue;
        std::ifstream in(file);
        if (!in || !parse_nm(in, image.symbols, &image.link_base, error)) {
            error = file + ": " + (in ? error : "cannot open");
            return false;
        }
        have = true;
    }
    // nm runs only when no listing was given; an image with neither a listing nor a path from a
    // maps file has no symbols and stops the scan.
    if (have) return true;
    // The maps file records the preferred base; nm's own __image_base__
    // says the same for an unmodified DLL.
    if (image.path.empty() || !run_nm(o.nm_tool, image.path, image.symbols, &image.link_base, error)) {
        error = "no symbols for " + image.name + ": " + (image.path.empty() ? "give --nm NAME=FILE" : error);
        return false;
    }
    return true;
}

bool scan(const ScanOptions &o, std::vector<X87Hit> &hits, std::string &error) {
    // Images from the maps files come first, in file order, followed by those given with --image;
    // symbols for all of them are loaded before the log is opened.
    std::vector<ScanImage> images;
    for (const std::string &file : o.maps_files)
        if (!read_maps_file(file, images, error)) return false;
    images.insert(images.end(), o.images.begin(), o.images.end());
    for (ScanImage &image : images)
        if (!load_symbols(o, image, error)) return false;
    std::ifstream log(o.log);
    if (!log) {
        error = o.log + ": cannot open";
        return false;
    }
    if (scan_qemu_log(log, images, hits, error)) return true;
    error = o.log + ": " + error;
    return false;
}

// Prints each hit, then the count; any hit makes the status 1.
int cmd_scan(tools::Options &in) {
    ScanOptions o;
    if (!read_scan_options(in, o)) return usage_error(in.error());
    std::vector<X87Hit> hits;
    std::string error;
    if (!scan(o, hits, error)) return failure(error);
    for (const X87Hit &hit : hits) std::printf("%s\n", describe(hit).c_str());
    std::printf("%zu rounding-sensitive x87 instruction(s) ran in DLL code\n", hits.size());
    return hits.empty() ? kExitOk : kExitFault;
}

// --- compare ---------------------------------------------------------------

bool read_compare_options(tools::Options &in, CompareOptions &o) {
    // The two operands may stand anywhere among the options, and --calls and --calls-hostile are
    // capped at 10^9.
    std::vector<std::string> files;
    while (!in.done()) {
        if (in.take("--calls"))
            in.number(o.calls, 1000000000L);
        else if (in.take("--calls-hostile"))
            in.number(o.calls_hostile, 1000000000L);
        else if (in.take("--seed"))
            in.number(o.seed);
        else if (in.take("--default-only"))
            o.hostile = false;
        else if (in.at_option())
            in.unknown();
        else
            files.push_back(in.operand());
    }
    // files is read only when the options were read and there are exactly two operands.
    if (in.ok() && files.size() != 2) in.fail("compare needs a DLL and a Linux library");
    if (!in.ok()) return false;
    o.dll = files[0];
    o.so = files[1];
    return true;
}

int cmd_compare(tools::Options &in, const Globals &g) {
    CompareOptions o;
    // maps and force_relocation come from the global options; compare's own result is already 0, 1
    // or 2.
    o.maps = g.maps;
    o.force_relocation = g.load.force_relocation;
    if (!read_compare_options(in, o)) return usage_error(in.error());
    return compare(o);
}

// --- the command line ------------------------------------------------------

// The options before the command.
bool read_globals(tools::Options &in, Globals &g) {
    // PE32_MAPS is read first, so --maps overrides it.
    if (const char *maps = std::getenv("PE32_MAPS")) g.maps = maps;
    while (in.at_option()) {
        if (in.take("--maps"))
            in.text(g.maps);
        else if (in.take("--force-relocation"))
            g.load.force_relocation = true;
        else if (in.take("--import-stats"))
            g.import_stats = g.load.count_import_calls = true;
        else if (in.take("--help"))
            g.help = true;
        else
            in.unknown();
    }
    // A command is required unless --help was given.
    if (in.ok() && !g.help && in.done()) in.fail("no command given");
    return in.ok();
}

int run_command(const std::string &command, tools::Options &in, const Globals &g) {
    // call, scan-x87 and compare read the rest of the command line themselves, while exports and
    // imports take all of it as DLL paths.
    if (command == "call") return cmd_call(in, g);
    if (command == "scan-x87") return cmd_scan(in);
    if (command == "compare") return cmd_compare(in, g);
    const bool lists = command == "exports" || command == "imports";
    if (!lists) return usage_error("unknown command " + command);
    const std::vector<std::string> dlls = in.rest();
    if (dlls.empty()) return usage_error(command + " needs a DLL");
    return command == "exports" ? cmd_exports(dlls, g) : cmd_imports(dlls, g);
}

// DLL_PROCESS_DETACH's exit functions, and the import counts when asked.
int finish(int status, const Globals &g) {
    // Runs after every command whatever its status: a failure of the exit functions raises 0 to 1,
    // but leaves 1 and 2 as they are.
    std::string error;
    if (!run_exit_functions(error)) {
        failure(error);
        if (status == kExitOk) status = kExitFault;
    }
    if (g.import_stats) {
        std::printf("import calls:\n");
        // Only the imports that were actually called are listed.
        for (const ImportCount &c : import_call_counts())
            if (c.calls) std::printf("  %8u  %s\n", c.calls, c.label.c_str());
    }
    std::fflush(stdout);
    return status;
}

}  // namespace

// --help prints the usage and exits with 0 without running finish; every command goes through
// finish.
int main(int argc, char **argv) {
    tools::Options in(std::vector<std::string>(argv + 1, argv + argc));
    Globals g;
    if (!read_globals(in, g)) return usage_error(in.error());
    if (g.help) {
        usage();
        return kExitOk;
    }
    // The first operand after the global options is the command.
    const std::string command = in.operand();
    return finish(run_command(command, in, g), g);
}
