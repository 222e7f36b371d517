/* The host's formula lines: what parses to what, and every syntax error
   with its column. */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tools/ufhost/cp1252.h"
#include "tools/ufhost/script.h"
#include "tools/ufhost/text.h"

namespace {

using ufhost::Statement;

/* The statement back as text, or "error at COLUMN: MESSAGE". */
std::string render(const std::string &line) {
    const auto parsed = ufhost::parse_line(line);
    // The error's offset counts bytes, while the rendered column counts UTF-8 characters from 1.
    // In "\"ã😀\": 1" the emoji starts at byte 3 but at column 3, because ã is one column wide.
    if (const auto *e = std::get_if<ufhost::SyntaxError>(&parsed))
        return ufhost::cat("error at ", ufhost::utf8_columns(line, e->offset) + 1, ": ", e->message);
    const Statement &s = std::get<Statement>(parsed);
    switch (s.kind) {
    case Statement::Kind::Empty: return "";
    // Assignments render with one blank on each side of :=, however they were spaced, so
    // "total_2:=..." comes back as "total_2 := ...".
    case Statement::Kind::Assignment: return ufhost::cat(s.target, " := ", describe(s.expression));
    case Statement::Kind::Labelled:
        // Labels are held in Windows-1252 after parsing. They are turned back into UTF-8 here so
        // that they can be compared with the UTF-8 expectations.
        return ufhost::cat('"', ufhost::cp1252_to_utf8(s.label), "\": ", describe(s.expression));
    // Expression breaks out of the switch to share the return below, and Empty renders as an empty
    // string, just like a line holding only a comment.
    case Statement::Kind::Expression: break;
    }
    return describe(s.expression);
}

struct Case {
    const char *line;
    const char *expected;
};

// Rendering normalises each line. Blanks and # comments are dropped, numbers are reprinted
// (007.250 as 7.25), and true or false in any letter case comes back in lower case.
TEST(Parser, Statements) {
    const Case cases[] = {
        {"CRWArredonda(2.5, 0)", "CRWArredonda(2.5, 0)"},
        {"  CRWArredonda ( 2.50 ,0 )\t# half up", "CRWArredonda(2.5, 0)"},
        {"CRWAlocaTotais()", "CRWAlocaTotais()"},
        {"h := CRWAlocaTotais()", "h := CRWAlocaTotais()"},
        {"total_2:=CRWTotalAPagar(h)", "total_2 := CRWTotalAPagar(h)"},
        {"\"Total a pagar\": CRWTotalAPagar(h)", "\"Total a pagar\": CRWTotalAPagar(h)"},
        {"\"Factura\"", "\"Factura\""},
        {"fxlib.CRWCasasDecimaisMBase()", "fxlib.CRWCasasDecimaisMBase()"},
        {"F(true, FALSE, True)", "F(true, false, true)"},
        {"F(\"a\\\"b\\\\c\", \"\")", "F(\"a\\\"b\\\\c\", \"\")"},
        {"CRWParaExtenso(CRWTotalAPagar(h), \"euros\", \"c\xC3\xAAntimos\")",
         "CRWParaExtenso(CRWTotalAPagar(h), \"euros\", \"c\xC3\xAAntimos\")"},
        {"F(-0.5, -12, 007.250, 0)", "F(-0.5, -12, 7.25, 0)"},
        {"\"Total a pagar\":Format( CRWTotalAPagar(h) ,2 )", "\"Total a pagar\": Format(CRWTotalAPagar(h), 2)"},
        {"F(\"# not a comment\") # a comment", "F(\"# not a comment\")"},
        {"# only a comment", ""},
        {"", ""},
        {" \t ", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(render(c.line), c.expected) << c.line;
}

TEST(Parser, ErrorsSayWhatAndWhere) {
    // A missing token is reported one column past the line's end: "CRWArredonda(2.5, 0" is 19
    // characters long, so the column is 20, and "x := " gives 6.
    const Case cases[] = {
        {"CRWArredonda(2.5, 0", "error at 20: a ')' is missing to close the call of CRWArredonda"},
        {"CRWArredonda(2.5 0)", "error at 18: expected ',' or ')' after argument 1 of CRWArredonda, found '0'"},
        {"F(1,)", "error at 5: expected a number, a string, true, false, a variable or a call, found ')'"},
        {"x := ",
         "error at 6: expected a number, a string, true, false, a variable or a call, found the end of "
         "the line"},
        {"F(1e5)", "error at 3: malformed number 1e5: write plain decimal notation, such as -12 or 2345.67"},
        {"F(1.2.3)", "error at 3: malformed number 1.2.3: write plain decimal notation, such as -12 or 2345.67"},
        {"F(.5)", "error at 3: malformed number .5: write plain decimal notation, such as -12 or 2345.67"},
        {"F(5.)", "error at 3: malformed number 5.: write plain decimal notation, such as -12 or 2345.67"},
        {"F(-.5)", "error at 3: malformed number -.5: write plain decimal notation, such as -12 or 2345.67"},
        {"F(12abc)", "error at 3: malformed number 12abc: write plain decimal notation, such as -12 or 2345.67"},
        {"F(\"abc)", "error at 3: unterminated string: a closing \" is missing"},
        {"F(\"a\\nb\")", "error at 5: unknown escape in string: only \\\" and \\\\ are allowed"},
        {"F(\"\xCE\xA9mega\")", "error at 4: character '\xCE\xA9' (U+03A9) has no Windows-1252 form"},
        {"F(\"a\\\"\xC5\x91\")", "error at 7: character '\xC5\x91' (U+0151) has no Windows-1252 form"},
        {"\"\xC3\xA3\xF0\x9F\x98\x80\": 1",
         "error at 3: character '\xF0\x9F\x98\x80' (U+1F600) has no "
         "Windows-1252 form"},
        {"F(1) \xC3", "error at 6: invalid UTF-8: the script must be written in UTF-8"},
        {"true := 1", "error at 1: true and false cannot be variables"},
        {"F() G()", "error at 5: unexpected 'G' after the end of the statement"},
        {"h := 1 := 2", "error at 8: unexpected ':=' after the end of the statement"},
        {"a + b", "error at 3: unexpected character '+'"},
        {"F(-x)", "error at 3: unexpected character '-'"},
        {"\xC3\xA9 := 1", "error at 1: unexpected character '\xC3\xA9'"},
        {"sumlib.x", "error at 8: expected a function name and '(' after 'sumlib.'"},
        {"F(\"a\" \"b\")", "error at 7: expected ',' or ')' after argument 1 of F, found a string"},
    };
    for (const Case &c : cases) EXPECT_EQ(render(c.line), c.expected) << c.line;
}

// With closed set, the line is calls copies of "F(" followed by the argument 1 and as many ')'.
// Without it, the line holds the openings only.
std::string nested(int calls, bool closed) {
    std::string line;
    for (int i = 0; i < calls; ++i) line += "F(";
    if (closed) line += "1" + std::string(calls, ')');
    return line;
}

// Sixty-five "F(" pairs fill columns 1 to 130, so the 65th call is refused at column 131. The
// unclosed 10000-deep line fails at that same column, showing the parser stops there instead of
// reading the rest.
TEST(Parser, NestingIsBounded) {
    EXPECT_EQ(render(nested(64, true)), nested(64, true));
    EXPECT_EQ(render(nested(65, true)), "error at 131: calls nested more than 64 deep");
    EXPECT_EQ(render(nested(10000, false)), "error at 131: calls nested more than 64 deep");
}

TEST(Parser, StringsBecomeWindows1252WhileParsing) {
    // ê (bytes C3 AA) must become the single byte EA, and € (E2 82 AC) must become 0x80, the
    // Windows-1252 forms.
    const auto parsed = ufhost::parse_line("F(\"c\xC3\xAAntimos \xE2\x82\xAC\")");
    const Statement &s = std::get<Statement>(parsed);
    // This guard keeps the index below within range if the call parsed with a different number of
    // arguments.
    ASSERT_EQ(s.expression.arguments.size(), 1u);
    EXPECT_EQ(s.expression.arguments[0].text, "c\xEAntimos \x80");
}

}  // namespace
