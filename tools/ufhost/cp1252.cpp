/*
 * Converts text between UTF-8 and Windows-1252. Bytes 0x80 to 0x9F use a 32-entry table, and every
 * other byte maps to the code point of the same value. utf8_to_cp1252 decodes one character at a
 * time and stops at the first one that is malformed or has no byte, recording where it starts.
 * cp1252_to_utf8 cannot fail. valid_utf8 and utf8_columns share the same strict decoder.
 */
#include "tools/ufhost/cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace ufhost {
namespace {

/* 0x80 to 0x9F; the rest of the code page is Latin-1. */
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// For example, 0x41 gives U+0041 and 0xA9 gives U+00A9; only 0x80 to 0x9F go through the table.
char32_t from_byte(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

/* -1 when the character has no Windows-1252 form. */
int to_byte(char32_t c) {
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Any other code point maps
    // only if the table holds it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // The table is searched backwards from its values, making this the inverse of from_byte; the
    // position found gives the byte.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

void append_utf8(std::string &out, char32_t c) {
    // from_byte never returns more than 0xFFFF, because the table holds char16_t, so at most three
    // bytes are needed. For example, U+00E9 becomes 0xC3 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/* Decodes one character at s[i]; returns its length, 0 for a broken or
   overlong sequence, a surrogate or a value past U+10FFFF. */
std::size_t decode(std::string_view s, std::size_t i, char32_t &c) {
    // Offsets are relative to i. Offsets past 0 are used only after the length check below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t n;
    char32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte's high bits give the length. min is the smallest value that needs that
        // length, so an overlong form such as C0 80, which decodes to 0, is rejected.
        n = 2, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        // Every continuation byte must have the form 10xxxxxx.
        if ((b(k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(k) & 0x3F);
    }
    // For example, F4 90 80 80 decodes to 0x110000 and is rejected, as is any UTF-16 surrogate.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

Cp1252Result utf8_to_cp1252(std::string_view utf8) {
    Cp1252Result r;
    r.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = decode(utf8, i, c);
        if (n == 0) {
            // Conversion stops at the first bad character. text keeps what was converted before
            // it, and offset is the byte where that character starts.
            r.ok = false, r.invalid_utf8 = true, r.offset = i;
            return r;
        }
        const int byte = to_byte(c);
        if (byte < 0) {
            // invalid_utf8 stays false here. That flag is what tells an unmappable character apart
            // from broken UTF-8.
            r.ok = false, r.offset = i, r.code_point = c;
            return r;
        }
        r.text += static_cast<char>(byte);
        i += n;
    }
    return r;
}

std::string cp1252_to_utf8(std::string_view cp1252) {
    std::string out;
    // This reserve is only a starting size. Each byte may need up to three UTF-8 bytes, so the
    // string can still grow.
    out.reserve(cp1252.size() * 2);
    for (char ch : cp1252) append_utf8(out, from_byte(static_cast<unsigned char>(ch)));
    return out;
}

bool valid_utf8(std::string_view utf8, std::size_t *bad_offset) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        const std::size_t n = decode(utf8, i, c);
        if (n == 0) {
            if (bad_offset != nullptr) *bad_offset = i;
            return false;
        }
        i += n;
    }
    return true;
}

std::size_t utf8_columns(std::string_view utf8, std::size_t bytes) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < bytes && i < utf8.size();) {
        char32_t c;
        const std::size_t n = decode(utf8, i, c);
        // A broken byte moves on by one and counts as one column, so 0xFF followed by 'a' gives 2.
        // A character that begins before `bytes` counts in full: "é" with bytes 1 gives 1.
        i += n == 0 ? 1 : n;
        ++columns;
    }
    return columns;
}

std::string code_point_name(char32_t c) {
    char buffer[16];
    // The format always shows at least four hex digits: U+41 shows as U+0041, and U+1F600 keeps
    // all five.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace ufhost
