/*
 * Texts cross the library boundary in Windows-1252; the terminal and script
 * files speak UTF-8.  Both directions are total on the 256 bytes: the five
 * bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
 * for the C1 controls of the same value, as Windows itself maps them, so
 * every byte string survives the round trip unchanged.
 */
#ifndef UFHOST_CP1252_H
#define UFHOST_CP1252_H

#include <cstddef>
#include <string>
#include <string_view>

namespace ufhost {

struct Cp1252Result {
    std::string text;  // the Windows-1252 bytes, when ok
    bool ok = true;
    std::size_t offset = 0;   // byte offset of the offending character in the input
    char32_t code_point = 0;  // the character that has no Windows-1252 form
    bool invalid_utf8 = false;
};

Cp1252Result utf8_to_cp1252(std::string_view utf8);
std::string cp1252_to_utf8(std::string_view cp1252);

/* Whether the text is well-formed UTF-8; if not, where it breaks. */
bool valid_utf8(std::string_view utf8, std::size_t *bad_offset = nullptr);

/* The number of characters in the first `bytes` bytes of a UTF-8 text, for
   columns in messages (a broken sequence counts byte by byte). */
std::size_t utf8_columns(std::string_view utf8, std::size_t bytes);

/* "U+0151" */
std::string code_point_name(char32_t c);

}  // namespace ufhost

#endif
