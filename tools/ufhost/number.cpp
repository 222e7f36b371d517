#include "tools/ufhost/number.h"

#include <charconv>
#include <system_error>

namespace ufhost {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool read_double(const std::string &text, double &out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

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
    if (!read_double(std::string(text), n.value) || !read_double(shifted, n.engine))
        return fail(LiteralProblem::OutOfRange);
    return n;
}

std::string format_number(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace ufhost
