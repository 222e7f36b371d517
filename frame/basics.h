/*
 * Small things every core uses: the low 16 bits of an integer argument,
 * texts of bounded length, and text composed in storage of the call.  Knows
 * nothing of engine records.
 */
#ifndef FRAME_BASICS_H
#define FRAME_BASICS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace frame {

/* Many arguments travel in 32-bit slots of which only the low 16 bits count,
   as a signed number. */
inline int16_t low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

/* Length of a text, counting at most max characters. */
inline std::size_t comprimento(const char *texto, std::size_t max) {
    std::size_t n = 0;
    while (n < max && texto[n] != '\0') ++n;
    return n;
}

/* Copies a text into a field of `size` bytes: at most size - 1 characters,
   the rest of the field zero, so it always ends in a zero.  A null text
   counts as empty; the text may overlap the field. */
inline void copia_texto(char *campo, std::size_t size, const char *texto) {
    const std::size_t n = texto != nullptr ? comprimento(texto, size - 1) : 0;
    if (n > 0) std::memmove(campo, texto, n);
    std::memset(campo + n, 0, size - n);
}
template <std::size_t N>
inline void copia_texto(char (&campo)[N], const char *texto) {
    copia_texto(campo, N, texto);
}

/* Appends a text to the caller's; writes a text in place of the caller's.
   Both return the caller's buffer, null for none. */
inline char *acrescenta_texto(char *buffer, const char *texto) {
    if (buffer != nullptr) std::strcat(buffer, texto);
    return buffer;
}
inline char *escreve_texto(char *buffer, const char *texto) {
    if (buffer != nullptr) std::strcpy(buffer, texto);
    return buffer;
}

/* A text composed in storage of the call, for a result that the caller
   copies out before the call returns. */
template <std::size_t N>
struct TextBuffer {
    char text[N] = {};
    const char *c_str() const { return text; }
};

/* A core routine that writes a text into storage it is given, as one that
   returns the text: texto<N, F>(args...) is F(args..., buffer of N). */
template <std::size_t N, auto Escreve>
inline constexpr auto texto = [](auto... args) {
    TextBuffer<N> t;
    Escreve(args..., t.text);
    return t;
};

}  // namespace frame

#endif
