/*
 * Amounts in Portuguese words and whole numbers as decimal text.
 *
 * Texts are Windows-1252 bytes.  Every routine writes into storage of the
 * caller and allocates nothing.
 */
#ifndef SUMLIB_EXTENSO_H
#define SUMLIB_EXTENSO_H

#include <cstddef>
#include <cstdint>

namespace sumlib {

/* The amount in words is built in, and never outgrows, a buffer of this
   size: at most 255 characters and the terminating zero. */
constexpr std::size_t kExtensoBuffer = 256;

/* Amounts above this are not written in words by the wrappers. */
constexpr double kExtensoMaximo = 999999999999.99;

/* Word routines: each appends the words of n at out and returns the end of
   what it wrote (no terminator).  Values outside 0-9, 0-99 and 0-999 give
   no words.  The longest group, 454, takes 33 characters. */
char *unidades(char *out, int32_t n);
char *dezenas(char *out, int32_t n);
char *centenas(char *out, int32_t n);

/* The platform's single-byte upper-casing of one Windows-1252 character. */
unsigned char maiuscula(unsigned char c);

/* The amount in words, unrounded and unchecked, into out (kExtensoBuffer
   bytes).  A null name counts as the empty text.  When the currency names
   would make the text longer than 255 characters they are shortened; the
   number words are always whole.  Returns the length of the text. */
std::size_t extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out);

/* The amount rounded to cents first; the empty text for amounts of 0 or
   less, above kExtensoMaximo, or NaN. */
std::size_t para_extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out);

/* The number text: the value truncated to an unsigned 32-bit integer
   (4294967295 for -1 and below, 4294967296 and above, and NaN) in decimal
   digits.  out holds kNumeroTextoBuffer bytes. */
constexpr std::size_t kNumeroTextoBuffer = 11;
uint32_t para_inteiro(double v);
std::size_t para_texto(double v, char *out);

}  // namespace sumlib

#endif
