/*
 * Reads Number literals into both the plain double and the engine's hundredfold value, and prints
 * doubles either as their shortest round-trip text or as an invoice field. format_field works on
 * the decimal digits that to_chars gives, not on the binary value, so rounding follows the digits
 * a reader sees. increment and group_thousands are its helpers.
 */
#include "tools/ufhost/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace ufhost {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The whole text must be consumed; from_chars takes no leading '+' or blanks and reports a value
// beyond double's range as an error.
bool read_double(const std::string &text, double &out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Accepted form: an optional '-', one or more digits, then optionally a '.' followed by at least
// one digit. "", "-", ".5" and "5." are Malformed. Shifted text: "2345.67" becomes "234567",
// "1.005" becomes "100.5", "3" becomes "300", "-0.1" becomes "-010".
std::optional<NumberLiteral> parse_number_literal(std::string_view text, LiteralProblem *problem) {
    const auto fail = [&](LiteralProblem p) -> std::optional<NumberLiteral> {
        if (problem != nullptr) *problem = p;
        return std::nullopt;
    };
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    const std::size_t int_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const std::string_view integral = text.substr(int_start, i - int_start);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t frac_start = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        fraction = text.substr(frac_start, i - frac_start);
        if (fraction.empty()) return fail(LiteralProblem::Malformed);
    }
    if (integral.empty() || i != text.size()) return fail(LiteralProblem::Malformed);

    // Move the decimal point two places to the right, in the text.
    std::string shifted(negative ? "-" : "");
    shifted += integral;
    for (std::size_t k = 0; k < 2; ++k) shifted += k < fraction.size() ? fraction[k] : '0';
    if (fraction.size() > 2) {
        shifted += '.';
        shifted += fraction.substr(2);
    }

    NumberLiteral n{};
    // The text is already well formed here, so a failure can only be a value out of double's
    // range.
    if (!read_double(std::string(text), n.value) || !read_double(shifted, n.engine))
        return fail(LiteralProblem::OutOfRange);
    return n;
}

namespace {

/* Adds one unit in the last place of a string of decimal digits. */
void increment(std::string &digits) {
    // Carries leftward through nines: "199" gives "200", and "99" gives "100" through the insert
    // below.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

/* "1234567" -> "1.234.567" */
std::string group_thousands(const std::string &integral) {
    // A point goes before every digit, except the first, whose count of following digits plus one
    // is a multiple of three: "1234" gives "1.234".
    std::string out;
    for (std::size_t i = 0; i < integral.size(); ++i) {
        if (i > 0 && (integral.size() - i) % 3 == 0) out += '.';
        out += integral[i];
    }
    return out;
}

}  // namespace

// Traces with two decimals: 2.675 prints "2.675", so digits is "267", the next digit '5' lifts it
// to "268", giving "2,68". 70.51000000000002 gives digits "7051" with next digit '0', so "70,51".
// -0.004 gives "000", which is all zeros, so no sign and "0,00".
std::optional<std::string> format_field(double v, int decimals) {
    if (!std::isfinite(v) || decimals < 0 || decimals > kMaxFieldDecimals) return std::nullopt;
    // The shortest text in fixed notation: at most 309 digits before the point.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    const std::string text(buffer, end);
    // An integral double prints with no '.', and then find gives npos, which min turns into the
    // text's length.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string fraction = point < text.size() ? text.substr(point + 1) : "";
    const auto places = static_cast<std::size_t>(decimals);
    std::string digits = text.substr(0, point) + fraction.substr(0, places);
    // Pads a short fraction: 1.5 with three decimals gives digits "1500".
    digits.append(places - std::min(places, fraction.size()), '0');
    if (fraction.size() > places && fraction[places] >= '5') increment(digits);
    // A carry can lengthen digits, as "999" becomes "1000"; only the last places digits are the
    // fraction, so the extra digit joins the integral part.
    const std::string integral = digits.substr(0, digits.size() - places);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = std::signbit(v) && !zero ? "-" : "";
    out += group_thousands(integral);
    if (places > 0) out += ',' + digits.substr(digits.size() - places);
    return out;
}

std::string format_number(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    // "?" stands for any to_chars failure.
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace ufhost
