/*
 * Messages are built by appending their parts.  (Chains of operator+ on
 * std::string set off false -Wrestrict warnings in g++ 12 at -O3.)  And the
 * few byte-level helpers on texts that several parts of the host share.
 */
#ifndef UFHOST_TEXT_H
#define UFHOST_TEXT_H

#include <string>
#include <string_view>
#include <type_traits>

namespace ufhost {

inline void append(std::string &s, std::string_view part) { s += part; }
inline void append(std::string &s, char c) { s += c; }
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, char>) inline void append(std::string &s, I number) {
    s += std::to_string(number);
}

template <class... Parts>
std::string cat(const Parts &...parts) {
    std::string s;
    (append(s, parts), ...);
    return s;
}

/* Whether two texts are the same but for the case of ASCII letters, as
   function names and the words true and false are compared. */
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

/* The bytes of the UTF-8 sequence that this byte leads: 2 to 4 by its high
   bits, 1 for any other byte. */
inline std::size_t utf8_length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace ufhost

#endif
