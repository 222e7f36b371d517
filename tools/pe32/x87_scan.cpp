/*
 * Finds the rounding-sensitive x87 instructions in a qemu in_asm log and names each one by DLL,
 * symbol and offset. read_maps_file gives each DLL's mapped base, size and link-time base, and
 * parse_nm gives a list of code symbols sorted by address. scan_qemu_log expects each image's
 * symbols sorted that way, because it binary-searches them. It keeps log lines whose address falls
 * inside an image, skips leading byte and prefix tokens to reach the mnemonic, and turns the
 * runtime address into a link-time one for the symbol lookup. Hits are keyed by address, so each
 * instruction appears once, in address order.
 */
#include "tools/pe32/x87_scan.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/options/options.h"

namespace pe32 {
namespace {

// Reads base-16 text no larger than UINT32_MAX; on failure out is left as it was.
bool parse_hex(std::string_view s, uint32_t &out) {
    uint64_t v = 0;
    if (!tools::read_unsigned(s, 16, UINT32_MAX, v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Only a pair of lowercase hex digits counts as an instruction byte, so a longer token, an
// uppercase pair or an operand is not skipped as one.
bool is_byte_token(std::string_view t) {
    auto hexdigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return t.size() == 2 && hexdigit(t[0]) && hexdigit(t[1]);
}

// Splits on spaces and tabs only and drops empty tokens, so leading, trailing or repeated blanks
// yield nothing; the views point into s, which must outlive them.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Bare mnemonics; suffixed spellings are matched by stripping a suffix in
// is_rounding_sensitive_x87.
const std::set<std::string_view> &sensitive_mnemonics() {
    static const std::set<std::string_view> names = {
        "fadd",   "faddp", "fiadd",  "fsub",  "fsubp",  "fsubr",   "fsubrp", "fisub",  "fisubr", "fmul",  "fmulp",
        "fimul",  "fdiv",  "fdivp",  "fdivr", "fdivrp", "fidiv",   "fidivr", "fsqrt",  "fist",   "fistp", "frndint",
        "fscale", "fprem", "fprem1", "fsin",  "fcos",   "fsincos", "fptan",  "fpatan", "f2xm1",  "fyl2x", "fyl2xp1"};
    return names;
}

// Tokens that can stand before the mnemonic, skipped to reach it.
const std::set<std::string_view> &prefixes() {
    static const std::set<std::string_view> names = {"lock",   "rep",    "repe",    "repz", "repne", "repnz", "data16",
                                                     "data32", "addr16", "addr32",  "cs",   "ds",    "es",    "fs",
                                                     "gs",     "ss",     "notrack", "bnd",  "wait",  "fwait"};
    return names;
}

}  // namespace

bool is_rounding_sensitive_x87(std::string_view m) {
    const auto &names = sensitive_mnemonics();
    if (names.count(m)) return true;
    // AT&T operand-size suffixes: s (m32 real / m16 int), l (m64 real / m32
    // int), t (m80), ll and q (m64 int).  fisttp truncates whatever the
    // rounding control says, so it stays out however it is spelled.
    for (std::string_view suffix : {"ll", "s", "l", "t", "q"}) {
        // The longer suffix is tried first: "fistpll" loses "ll" to leave "fistp", which is
        // listed. Requiring the mnemonic to be longer than the suffix keeps the stem from being
        // empty.
        if (m.size() > suffix.size() && m.substr(m.size() - suffix.size()) == suffix) {
            std::string_view stem = m.substr(0, m.size() - suffix.size());
            if (names.count(stem)) return true;
        }
    }
    return false;
}

bool parse_nm(std::istream &in, std::vector<Symbol> &symbols, uint32_t *link_base, std::string &error) {
    symbols.clear();
    std::string line;
    while (std::getline(in, line)) {
        // "ADDRESS TYPE NAME", the name possibly with spaces when demangled;
        // undefined symbols have no address.
        std::vector<std::string_view> f = split(line);
        // Lines with fewer than three fields, such as undefined symbols with no address, are
        // skipped.
        if (f.size() < 3) continue;
        uint32_t address;
        if (!parse_hex(f[0], address) || f[1].size() != 1) continue;
        // The name runs from the third field to the end of the original line, so a demangled name
        // keeps its inner spaces; f[2] is a view into line, which makes the offset arithmetic
        // valid.
        std::string name = line.substr(static_cast<size_t>(f[2].data() - line.data()));
        const char type = f[1][0];
        // The image-base symbol only sets link_base and never becomes a symbol.
        if (name == "__image_base__" || name == "___ImageBase") {
            if (link_base) *link_base = address;
            continue;
        }
        // Only text-section symbols are kept; an uppercase type is global.
        if (type != 'T' && type != 't' && type != 'W' && type != 'w') continue;
        // Static functions of objects built with -ffunction-sections (libstdc++
        // among them) are named only by their section, ".text$NAME".
        bool from_section = false;
        if (name.rfind(".text$", 0) == 0) {
            // Six is the length of ".text$".
            name.erase(0, 6);
            from_section = true;
        }
        if (name.empty() || name[0] == '.') continue;  // other section symbols
        symbols.push_back(Symbol{address, std::move(name), type == 'T' || type == 'W', from_section});
    }
    if (in.bad()) {
        error = "read error in nm output";
        return false;
    }
    // Among names at one address: globals, then locals, then section names,
    // so the exported name wins.
    auto rank = [](const Symbol &s) { return s.global ? 0 : s.from_section ? 2 : 1; };
    // stable_sort keeps nm's own order among symbols of equal rank at one address.
    std::stable_sort(symbols.begin(), symbols.end(), [&](const Symbol &a, const Symbol &b) {
        return a.address != b.address ? a.address < b.address : rank(a) < rank(b);
    });
    return true;
}

// Appends to images without clearing it. The rest of each line after the fourth field, with
// leading spaces trimmed, is the path, so the path may contain spaces or be empty. The first bad
// line stops the read, leaving the images before it appended.
bool read_maps_file(const std::string &path, std::vector<ScanImage> &images, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::string line;
    size_t lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, base, size, preferred, file;
        fields >> name >> base >> size >> preferred;
        std::getline(fields, file);
        size_t start = file.find_first_not_of(' ');
        file = start == std::string::npos ? "" : file.substr(start);
        ScanImage image;
        image.name = name;
        image.path = file;
        if (!parse_hex(base, image.base) || !parse_hex(size, image.size) || !parse_hex(preferred, image.link_base)) {
            error = path + ":" + std::to_string(lineno) + ": expected 'name base size preferred path'";
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

bool scan_qemu_log(std::istream &log, const std::vector<ScanImage> &images, std::vector<X87Hit> &hits,
                   std::string &error) {
    std::map<uint32_t, X87Hit> found;
    std::string line;
    while (std::getline(log, line)) {
        // Only lines starting with "0x" are instruction lines; "IN:" headers and other log text
        // are passed over.
        if (line.size() < 4 || line[0] != '0' || line[1] != 'x') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        uint32_t address;
        if (!parse_hex(std::string_view(line).substr(0, colon), address)) continue;
        const ScanImage *image = nullptr;
        // The first image in list order that holds the address wins; comparing address - base with
        // size avoids overflowing base + size near the top of the address space.
        for (const ScanImage &candidate : images)
            if (address >= candidate.base && address - candidate.base < candidate.size) {
                image = &candidate;
                break;
            }
        // An address already recorded is skipped, so a block that qemu translates again adds
        // nothing.
        if (!image || found.count(address)) continue;
        // Capstone's layout puts the instruction bytes first; the older one has
        // none.  Either way the mnemonic is the first token that is not a byte
        // or a prefix.  Continuation lines of long instructions hold bytes only.
        std::vector<std::string_view> tokens = split(std::string_view(line).substr(colon + 1));
        size_t i = 0;
        while (i < tokens.size() && is_byte_token(tokens[i])) ++i;
        while (i < tokens.size() && prefixes().count(tokens[i])) ++i;
        // A continuation line holding bytes only leaves i at the end and is dropped here.
        if (i >= tokens.size() || !is_rounding_sensitive_x87(tokens[i])) continue;
        X87Hit hit;
        hit.address = address;
        hit.image = image->name;
        // Tokens are rejoined with single spaces, so the spacing of the log does not reach the
        // hit.
        for (size_t j = i; j < tokens.size(); ++j) {
            if (j > i) hit.instruction += ' ';
            hit.instruction += tokens[j];
        }
        // For example, an image mapped at 0x00400000 and linked at 0x10000000 turns 0x00401234
        // into 0x10001234, the address nm's symbols use.
        const uint32_t link_address = image->link_base + (address - image->base);
        // upper_bound finds the first symbol above the address, so the one before it is the
        // nearest symbol at or below it.
        auto after = std::upper_bound(image->symbols.begin(), image->symbols.end(), link_address,
                                      [](uint32_t a, const Symbol &s) { return a < s.address; });
        if (after != image->symbols.begin()) {
            const Symbol &s = *(after - 1);
            // The first of several names at one address.
            auto first = std::lower_bound(image->symbols.begin(), image->symbols.end(), s.address,
                                          [](const Symbol &x, uint32_t a) { return x.address < a; });
            // With parse_nm's ordering, the first name at an address is a global one when there is
            // one.
            hit.symbol = first->name;
            hit.offset = link_address - s.address;
        } else {
            // With no symbol at or below the address, the offset is measured from the mapped base,
            // and describe then prints image+offset.
            hit.offset = address - image->base;
        }
        found.emplace(address, std::move(hit));
    }
    if (log.bad()) {
        error = "read error in the qemu log";
        return false;
    }
    // hits is replaced only on success; std::map iteration yields the hits in ascending address.
    hits.clear();
    for (auto &[address, hit] : found) hits.push_back(std::move(hit));
    return true;
}

std::string describe(const X87Hit &hit) {
    char where[32];
    std::snprintf(where, sizeof where, "0x%08x", hit.address);
    char offset[16];
    std::snprintf(offset, sizeof offset, "+0x%x", hit.offset);
    std::string out =
        hit.symbol.empty() ? hit.image + offset : hit.image + "!" + hit.symbol + (hit.offset ? offset : "");
    return out + "  " + where + "  " + hit.instruction;
}

}  // namespace pe32
