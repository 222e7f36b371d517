#include "tools/ufhost/install_manifest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tools/ufhost/text.h"

namespace ufhost::install {

namespace {

uint32_t le(std::string_view b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string machine_name(uint32_t machine, bool pe) {
    if (machine == (pe ? 0x14cu : 3u)) return "32-bit x86";
    if (machine == (pe ? 0x8664u : 62u)) return "64-bit x86-64";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", machine);
    return cat(pe ? "Windows machine " : "ELF machine ", hex);
}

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

bool is_digest(std::string_view s) {
    if (s.size() != 64) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string machine_of(std::string_view b) {
    if (b.size() >= 0x40 && b.substr(0, 2) == "MZ") {
        const uint32_t pe = le(b, 0x3c, 4);
        if (pe > b.size() || b.size() - pe < 6 || b.substr(pe, 4) != std::string_view("PE\0\0", 4)) return {};
        return machine_name(le(b, pe + 4, 2), true);
    }
    if (b.size() >= 20 &&
        b.substr(0, 4) ==
            "\x7f"
            "ELF" &&
        b[5] == 1)
        return machine_name(le(b, 18, 2), false);
    return {};
}

std::string version_of(std::string_view b) {
    // VS_FIXEDFILEINFO: its signature, its structure version 1.0, then the
    // file version's two halves.
    static constexpr std::string_view kSignature("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
    const std::size_t at = b.find(kSignature);
    if (at == std::string_view::npos || b.size() - at < 16) return {};
    const uint32_t ms = le(b, at + 8, 4), ls = le(b, at + 12, 4);
    return cat(ms >> 16, '.', ms & 0xFFFF, '.', ls >> 16, '.', ls & 0xFFFF);
}

bool parse_sums(std::string_view text, std::map<std::string, std::string> &sums, std::string &error) {
    each_line(text, [&](std::string_view line) {
        if (line.empty() || !error.empty()) return;
        if (line.size() < 67 || !is_digest(line.substr(0, 64)) || line[64] != ' ' ||
            (line[65] != ' ' && line[65] != '*')) {
            error = cat("not a line of sha256sum: ", line);
            return;
        }
        std::string name(line.substr(66));
        if (name.substr(0, 2) == "./") name.erase(0, 2);
        sums[name] = std::string(line.substr(0, 64));
    });
    return error.empty();
}

std::string manifest_text(const Manifest &m) {
    std::string t = cat("uflibs backup\nmade\t", m.made, "\napp\t", m.app, "\npackage\t", m.package, "\n");
    for (const Kept &k : m.files) t += cat("file\t", k.name, '\t', k.size, '\t', k.sha256, '\t', k.version, "\n");
    for (const std::string &r : m.reports) t += cat("report\t", r, "\n");
    for (const std::string &r : m.restored) t += cat("restored\t", r, "\n");
    return t;
}

bool parse_manifest(std::string_view text, Manifest &m, std::string &error) {
    if (text.substr(0, 14) != "uflibs backup\n" && text.substr(0, 15) != "uflibs backup\r\n") {
        error = "not a manifest of ufhost --install";
        return false;
    }
    each_line(text.substr(text.find('\n') + 1), [&](std::string_view line) {
        const std::vector<std::string> f = split(line, '\t');
        if (f.size() == 5 && f[0] == "file" && is_digest(f[3]) && !f[2].empty() &&
            f[2].find_first_not_of("0123456789") == std::string::npos)
            m.files.push_back({f[1], f[3], f[4], std::strtoull(f[2].c_str(), nullptr, 10)});
        else if (f.size() == 2 && f[0] == "made")
            m.made = f[1];
        else if (f.size() == 2 && (f[0] == "app" || f[0] == "package"))
            (f[0] == "app" ? m.app : m.package) = f[1];
        else if (f.size() == 2 && (f[0] == "report" || f[0] == "restored"))
            (f[0] == "report" ? m.reports : m.restored).push_back(f[1]);
        else if (!line.empty() && error.empty())
            error = cat("a line it does not hold: ", line);
    });
    return error.empty();
}

}  // namespace ufhost::install
