/*
 * Reads library files' own bytes to tell their machine, shape and version without loading them,
 * parses a package's SHA256SUMS, names backup folders, and writes and reads the backup manifest.
 * manifest_text and parse_manifest work as a pair: each_line removes line ends, split cuts each
 * line on tabs, and every field read is passed through unescaped, undoing what escaped did to
 * names and folders on writing. Binary fields are read little-endian by le, at offsets first
 * checked against the byte count.
 */
#include "tools/ufhost/install_manifest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "tools/ufhost/text.h"

namespace ufhost::install {

namespace {

// Assembles `bytes` bytes from `at`, the first one least significant: bytes 4C 01 with a count of
// 2 give 0x014C. The caller keeps at + bytes within b.
uint32_t le(std::string_view b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The same two architectures carry different numbers in a PE header and in an ELF header, so `pe`
// picks the numbering. Any other number is printed in hex, as in "ELF machine 0x1234".
std::string machine_name(uint32_t machine, bool pe) {
    if (machine == (pe ? 0x14cu : 3u)) return "32-bit x86";
    if (machine == (pe ? 0x8664u : 62u)) return "64-bit x86-64";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", machine);
    return cat(pe ? "Windows machine " : "ELF machine ", hex);
}

// Every separator makes a cut, so "a\t\tb" gives a, an empty field and b, and an empty line still
// gives one empty field. The result is never empty, which lets callers read f[0].
std::vector<std::string> split(std::string_view line, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(separator, at);
        parts.emplace_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

/* Each line without its end (LF or CR LF). */
template <class F>
void each_line(std::string_view text, F f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool is_digest(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), is_hex);
}

std::string lower(std::string_view s) {
    std::string l(s);
    for (char &c : l)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return l;
}

constexpr std::string_view kElfMagic("\177ELF", 4);

/* The UTF-16LE text Windows PowerShell writes, as UTF-8 (a package's
   names are plain ASCII; anything else becomes '?', which no name
   matches). */
std::string from_utf16le(std::string_view b) {
    std::string t;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        const unsigned c = le(b, i, 2);
        t += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return t;
}

/* A name inside the package: relative, no drive, no "..". */
bool inside(std::string_view name) {
    // A colon anywhere rejects a drive such as C:, and a leading slash or backslash rejects an
    // absolute path. ".." is rejected only as a whole component, so "a..b" passes while "a/../b"
    // and "a\..\b" fail.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string_view::npos) return false;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("/\\", at);
        if (name.substr(at, end == std::string_view::npos ? end : end - at) == "..") return false;
        if (end == std::string_view::npos) return true;
        at = end + 1;
    }
}

constexpr const char *kStates[] = {"preparing", "replacing", "installed", "rolling back", "restored", "undone"};
constexpr const char *kShapes[] = {"a library", "empty", "no library", "damaged (cut short)"};

/* Fields escaped so that a tab, a line end or a per cent sign in a folder
   name cannot break the manifest's lines. */
std::string escaped(std::string_view s) {
    std::string e;
    for (const char c : s) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // A tab becomes %09 and '%' itself becomes %25, so a literal per cent sign in a name
            // cannot be read back as an escape.
            e += '%', e += kHex[(c >> 4) & 15], e += kHex[c & 15];
        } else {
            e += c;
        }
    }
    return e;
}

std::string unescaped(std::string_view s) {
    std::string u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2])) {
            u += static_cast<char>(hex_value(s[i + 1]) << 4 | hex_value(s[i + 2]));
            i += 2;
        } else {
            u += s[i];
        }
    }
    return u;
}

// At most 18 decimal digits, with no sign or blanks, so the value always fits in 64 bits.
bool is_count(std::string_view s) { return !s.empty() && s.size() < 19 && s.find_first_not_of("0123456789") == std::string_view::npos; }

}  // namespace

// e_lfanew sits at 0x3C in the 64-byte DOS header. The signature must have 24 bytes from its
// start: its own 4 and the 20-byte COFF header, which machine_of and shape_of read.
std::size_t pe_header_at(std::string_view b) {
    if (b.size() < 0x40 || b.substr(0, 2) != "MZ") return 0;
    const uint32_t pe = le(b, 0x3c, 4);
    if (pe < 0x40 || pe > b.size() || b.size() - pe < 24 || b.substr(pe, 4) != std::string_view("PE\0\0", 4)) return 0;
    return pe;
}

std::string machine_of(std::string_view b) {
    if (const std::size_t pe = pe_header_at(b)) return machine_name(le(b, pe + 4, 2), true);
    if (b.size() >= 20 && b.substr(0, 4) == kElfMagic && b[5] == 1) return machine_name(le(b, 18, 2), false);
    return {};
}

Shape shape_of(std::string_view b) {
    if (b.empty()) return Shape::empty;
    if (const std::size_t pe = pe_header_at(b)) {
        // A file cut short loses its last sections first.
        const std::size_t sections = le(b, pe + 6, 2), table = pe + 24 + le(b, pe + 20, 2);
        if (table + sections * 40 > b.size()) return Shape::damaged;
        for (std::size_t s = 0; s < sections; ++s) {
            const std::size_t at = table + s * 40;
            // Each section's raw data offset (+20) plus its size (+16) must fit in the file. The
            // sum is widened so that two 32-bit values cannot wrap.
            if (static_cast<unsigned long long>(le(b, at + 20, 4)) + le(b, at + 16, 4) > b.size()) return Shape::damaged;
        }
        return Shape::library;
    }
    if (b.substr(0, 2) == "MZ") return Shape::damaged;
    if (b.substr(0, 4) == kElfMagic) {
        // ELF32 and ELF64 keep their section headers' table at the end.
        const bool wide = b.size() > 4 && b[4] == 2;
        if (b.size() < (wide ? 64u : 52u) || b[5] != 1) return Shape::damaged;
        // e_shoff is 8 bytes at offset 40 in ELF64, read as two 32-bit halves, or 4 bytes at
        // offset 32 in ELF32. The file counts as whole when e_shoff + e_shentsize × e_shnum fits
        // in its size.
        const unsigned long long at = wide ? (static_cast<unsigned long long>(le(b, 44, 4)) << 32) | le(b, 40, 4) : le(b, 32, 4);
        const std::size_t entry = le(b, wide ? 58 : 46, 2), count = le(b, wide ? 60 : 48, 2);
        return at + entry * count > b.size() ? Shape::damaged : Shape::library;
    }
    return Shape::not_library;
}

const char *shape_name(Shape s) { return kShapes[static_cast<int>(s)]; }

std::string version_of(std::string_view b) {
    // VS_FIXEDFILEINFO: its signature, its structure version 1.0, then the
    // file version's two halves.
    static constexpr std::string_view kSignature("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
    // The first match anywhere in the file is used, and 16 bytes must follow its start. Halves
    // 0x00010004 and 0 read as 1.4.0.0.
    const std::size_t at = b.find(kSignature);
    if (at == std::string_view::npos || b.size() - at < 16) return {};
    const uint32_t ms = le(b, at + 8, 4), ls = le(b, at + 12, 4);
    return cat(ms >> 16, '.', ms & 0xFFFF, '.', ls >> 16, '.', ls & 0xFFFF);
}

bool parse_sums(std::string_view text, std::map<std::string, std::string> &sums, std::string &error) {
    std::string utf8;
    // After this, text views the converted copy held in utf8, which lives until the function
    // returns.
    if (text.substr(0, 2) == "\xFF\xFE") text = utf8 = from_utf16le(text.substr(2));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    each_line(text, [&](std::string_view line) {
        if (line.empty() || !error.empty()) return;
        // A valid line is 64 hex digits, a space, then a space or '*', then at least one character
        // of name from column 66.
        if (line.size() < 67 || !is_digest(line.substr(0, 64)) || line[64] != ' ' ||
            (line[65] != ' ' && line[65] != '*')) {
            error = cat("not a line of sha256sum: ", line);
            return;
        }
        std::string name(line.substr(66));
        // A leading "./" is dropped before the checks. A later line for the same name replaces the
        // earlier digest.
        if (name.substr(0, 2) == "./") name.erase(0, 2);
        if (!inside(name)) {
            error = cat("a name outside the package: ", name);
            return;
        }
        std::replace(name.begin(), name.end(), '\\', '/');
        sums[name] = lower(line.substr(0, 64));
    });
    return error.empty();
}

std::string backup_name(std::string_view stamp, int n) {
    return n <= 1 ? cat(kBackupPrefix, stamp) : cat(kBackupPrefix, stamp, '-', n);
}

bool is_backup_name(std::string_view name) {
    // The prefix, then "YYYYMMDD-HHMMSS" and maybe "-N".
    if (name.substr(0, kBackupPrefix.size()) != kBackupPrefix) return false;
    const std::string_view rest = name.substr(kBackupPrefix.size());
    constexpr std::string_view kShape = "dddddddd-dddddd";
    if (rest.size() < kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? rest[i] < '0' || rest[i] > '9' : rest[i] != kShape[i]) return false;
    const std::string_view n = rest.substr(kShape.size());
    return n.empty() || (n[0] == '-' && is_count(n.substr(1)));
}

const char *state_name(State s) { return kStates[static_cast<int>(s)]; }

bool unfinished(State s) { return s == State::preparing || s == State::replacing || s == State::rolling_back; }

std::string manifest_text(const Manifest &m) {
    std::string t = cat("uflibs backup\nsequence\t", m.sequence, "\nstate\t", state_name(m.state), "\nmade\t",
                        escaped(m.made), "\napp\t", escaped(m.app), "\npackage\t", escaped(m.package), "\n");
    for (const Kept &k : m.files)
        t += cat("file\t", escaped(k.name), '\t', k.size, '\t', k.sha256, '\t', escaped(k.version), "\n");
    // All "new" lines follow all "file" lines, because take_line gives a new digest only to a file
    // it has already read. A file without a new digest gets no "new" line.
    for (const Kept &k : m.files)
        if (!k.new_sha256.empty()) t += cat("new\t", escaped(k.name), '\t', k.new_sha256, "\n");
    for (const std::string &r : m.reports) t += cat("report\t", escaped(r), "\n");
    for (const std::string &r : m.restored) t += cat("restored\t", escaped(r), "\n");
    return t;
}

namespace {

/* One line of a manifest into m; false when it is no line of one. */
bool take_line(const std::vector<std::string> &f, Manifest &m) {
    // A file line needs a count for its size and 64 hex digits for its digest. The fields fill
    // Kept in member order: name, digest, version, size.
    const std::string &key = f[0];
    if (f.size() == 5 && key == "file" && is_digest(f[3]) && is_count(f[2])) {
        m.files.push_back({f[1], f[3], f[4], std::strtoull(f[2].c_str(), nullptr, 10), {}});
        return true;
    }
    if (f.size() == 3 && key == "new" && is_digest(f[2])) {
        for (Kept &k : m.files)
            if (k.name == f[1]) k.new_sha256 = f[2];
        return true;
    }
    // Every other key takes exactly one value. A "sequence" whose value is not a count falls
    // through to the last else and is reported as unknown.
    if (f.size() != 2) return false;
    if (key == "sequence" && is_count(f[1])) m.sequence = std::strtol(f[1].c_str(), nullptr, 10);
    else if (key == "state") {
        const auto *found = std::find_if(std::begin(kStates), std::end(kStates), [&](const char *s) { return f[1] == s; });
        if (found == std::end(kStates)) return false;
        m.state = static_cast<State>(found - std::begin(kStates));
    } else if (key == "made") m.made = f[1];
    else if (key == "app") m.app = f[1];
    else if (key == "package") m.package = f[1];
    else if (key == "report") m.reports.push_back(f[1]);
    else if (key == "restored") m.restored.push_back(f[1]);
    else return false;
    return true;
}

}  // namespace

bool parse_manifest(std::string_view text, Manifest &m, std::string &error, std::string &warning) {
    // The first line must be exactly the header, ending in LF or CR LF, so the find of LF below
    // always succeeds. m is appended to, never cleared.
    if (text.substr(0, 14) != "uflibs backup\n" && text.substr(0, 15) != "uflibs backup\r\n") {
        error = text.empty() ? "it is empty" : "it is not a manifest of ufhost --install";
        return false;
    }
    bool state_given = false;
    each_line(text.substr(text.find('\n') + 1), [&](std::string_view line) {
        if (line.empty()) return;
        std::vector<std::string> f = split(line, '\t');
        for (std::string &field : f) field = unescaped(field);
        state_given = state_given || f[0] == "state";
        // Only the first unknown line is named. It is skipped and does not make the parse fail.
        if (!take_line(f, m) && warning.empty()) warning = cat("a line it does not know: ", line);
    });
    // A manifest from before the journal: an install that completed.
    if (!state_given) m.state = m.restored.empty() ? State::installed : State::restored;
    if (m.files.empty()) error = "it lists no file";
    return error.empty();
}

}  // namespace ufhost::install
