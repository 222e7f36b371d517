/*
 * Numbers as the host reads and prints them.
 *
 * A Number literal is written in plain decimal notation (-12, 2345.67).  The
 * engine Number it stands for is 100 times the literal as written: the
 * decimal point moves two places before the text becomes a double, so
 * 1.005 is the engine Number 100.5 exactly, not 100 times the double
 * nearest 1.005.  The plain value, for the host application's own calls, is
 * the double nearest the literal.
 *
 * Results print as the shortest text that reads back as the same double;
 * a script that asks for it (Format in host.h) gets them as a report field
 * prints them instead.
 */
#ifndef UFHOST_NUMBER_H
#define UFHOST_NUMBER_H

#include <optional>
#include <string>
#include <string_view>

namespace ufhost {

struct NumberLiteral {
    double value;   // nearest double to the literal
    double engine;  // nearest double to 100 times the literal
};

enum class LiteralProblem { Malformed, OutOfRange };

/* The literal, or the problem with it. */
std::optional<NumberLiteral> parse_number_literal(std::string_view text, LiteralProblem *problem = nullptr);

/* Shortest round-trip text: "3", "19.990000000000002", "-0", "1e+21". */
std::string format_number(double v);

/* The most decimals a field takes. */
inline constexpr int kMaxFieldDecimals = 9;

/* v as a report field prints it on a Portuguese invoice: decimals digits
   after a decimal comma, thousands separated by points ("1.234,50").  It is
   rounded half away from zero from the shortest text of the double, the
   one format_number gives, so 70.51000000000002 shows 70,51 and 2.675
   shows 2,68, whatever binary fraction lies under them; a value that
   rounds to zero loses its sign.  Nothing for NaN, an infinity, or
   decimals outside 0 to kMaxFieldDecimals. */
std::optional<std::string> format_field(double v, int decimals);

}  // namespace ufhost

#endif
