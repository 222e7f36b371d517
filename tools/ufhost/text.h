/*
 * Messages are built by appending their parts.  (Chains of operator+ on
 * std::string set off false -Wrestrict warnings in g++ 12 at -O3.)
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

}  // namespace ufhost

#endif
