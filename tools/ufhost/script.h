/*
 * The host's formula lines: a report-function call as a report formula
 * writes it, a variable, a label, a comment.
 *
 *   line       := [ statement ] [ '#' comment ]
 *   statement  := name ':=' expression        assignment, prints nothing
 *               | string ':' expression       prints the label, then the value
 *               | expression                  prints the value
 *   expression := number | string | true | false | name
 *               | [ library '.' ] name '(' [ expression { ',' expression } ] ')'
 *
 * A call names a report function of a loaded table, a set-up call of the
 * host application, or the host's own Format (host.h).
 *
 * Numbers are plain decimal literals (-12, 2345.67); strings are in double
 * quotes, with \" and \\ as the only escapes.  Script text is UTF-8; string
 * literals and labels are converted to Windows-1252 while parsing, so a
 * character without a Windows-1252 form is a syntax error at its column.
 */
#ifndef UFHOST_SCRIPT_H
#define UFHOST_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/ufhost/number.h"

namespace ufhost {

struct Expression {
    enum class Kind { Number, String, Boolean, Variable, Call };
    Kind kind = Kind::Number;
    NumberLiteral number{};             // Number
    std::string text;                   // String (Windows-1252)
    bool flag = false;                  // Boolean
    std::string library;                // Call: the qualifying library, or empty
    std::string name;                   // Variable, Call
    std::vector<Expression> arguments;  // Call
    std::size_t offset = 0;             // byte offset in the line, for messages
};

struct Statement {
    enum class Kind { Empty, Expression, Assignment, Labelled };
    Kind kind = Kind::Empty;
    std::string target;  // Assignment: the variable
    std::string label;   // Labelled: the label (Windows-1252)
    Expression expression;
};

struct SyntaxError {
    std::size_t offset;  // byte offset in the line
    std::string message;
};

std::variant<Statement, SyntaxError> parse_line(std::string_view line);

/* The expression back as text, for messages and tests: literals normalised
   (numbers as their value, strings quoted and in UTF-8). */
std::string describe(const Expression &e);

}  // namespace ufhost

#endif
