/*
 * The 16-character text that an EAN-13 bar-code font prints for an article
 * code of 12 digits (check digit computed) or 13 (check digit as given).
 */
#ifndef SUMLIB_EAN13_H
#define SUMLIB_EAN13_H

#include <cstddef>
#include <cstdint>

namespace sumlib {

/* The bar-code text and its terminator. */
constexpr std::size_t kEan13Buffer = 17;

/* Writes the bar-code text into out (kEan13Buffer bytes), or the empty text
   for a code of any other length (a null code counts as empty).  Returns
   the length written, 16 or 0. */
std::size_t ean13(const char *codigo, char *out);

/* The character that stands for the digit 0 at a position (2 to 7) of a
   code that starts with a digit (0 to 9): 33 ("!") for number set A, 107
   ("k") for set B.  Out of those ranges, 33. */
int32_t ean_left(int32_t primeiro, int32_t posicao);

}  // namespace sumlib

#endif
