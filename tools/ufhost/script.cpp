/*
 * Parses one formula line into a Statement or a SyntaxError in two passes. A Lexer checks the line
 * is UTF-8 and splits it into Tokens, parsing numbers and converting string literals to
 * Windows-1252 as it goes. A Parser then reads that token vector by recursive descent. A
 * successful lexing run always ends the vector with an End token, and the Parser relies on this:
 * peek and take never move past it. Every error carries the byte offset in the line where it was
 * found, and describe turns a parsed Expression back into text.
 */
#include "tools/ufhost/script.h"

#include <utility>

#include "tools/ufhost/cp1252.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

// source views the line given to the Lexer, so a Token is only usable while that line lives; the
// parser copies every name it keeps into a std::string.
struct Token {
    enum class Kind { End, Number, String, Name, Open, Close, Comma, Dot, Assign, Colon };
    Kind kind = Kind::End;
    std::string_view source;  // the token as written
    std::string text;         // String: Windows-1252 contents
    NumberLiteral number{};
    std::size_t offset = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

/* The character at s[i] as the user wrote it, for messages. */
std::string character_at(std::string_view s, std::size_t i) {
    // The lead byte gives the sequence length, so a two-byte character such as é (0xC3 0xA9) is
    // returned whole; run has already checked the line is valid UTF-8, so the sequence is
    // complete.
    return std::string(s.substr(i, utf8_length(static_cast<unsigned char>(s[i]))));
}

class Lexer {
public:
    explicit Lexer(std::string_view line) : line_(line) {}

    /* All tokens up to the end or a comment, ending with an End token. */
    bool run(std::vector<Token> &out, SyntaxError &error) {
        std::size_t bad = 0;
        // Validating first means every later byte scan and character_at see only complete UTF-8
        // sequences.
        if (!valid_utf8(line_, &bad)) {
            error = {bad, "invalid UTF-8: the script must be written in UTF-8"};
            return false;
        }
        for (;;) {
            while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
            Token t;
            // The offset is taken before next advances pos_, so the slice into source covers
            // exactly the token's bytes.
            t.offset = pos_;
            // A '#' inside a string never gets here, because string() consumes everything up to
            // the closing quote. The End token's offset is where the line or the comment begins.
            if (pos_ >= line_.size() || line_[pos_] == '#') {
                out.push_back(t);
                return true;
            }
            if (!next(t, error)) return false;
            t.source = line_.substr(t.offset, pos_ - t.offset);
            out.push_back(std::move(t));
        }
    }

private:
    bool next(Token &t, SyntaxError &error) {
        const char c = line_[pos_];
        const char after = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
        // A number starts with a digit, with '.' followed by a digit, or with '-' followed by a
        // digit or '.'. A lone '-' or '.' before a letter falls through to the checks below.
        if (is_digit(c) || (c == '.' && is_digit(after)) || (c == '-' && (is_digit(after) || after == '.')))
            return number(t, error);
        if (c == '"') return string(t, error);
        if (is_name_start(c)) {
            while (pos_ < line_.size() && is_name_char(line_[pos_])) ++pos_;
            t.kind = Token::Kind::Name;
            return true;
        }
        // ':=' is tested before the single-character table, so it is not split into a Colon and an
        // unexpected '='.
        if (c == ':' && pos_ + 1 < line_.size() && line_[pos_ + 1] == '=') {
            pos_ += 2;
            t.kind = Token::Kind::Assign;
            return true;
        }
        static constexpr std::pair<char, Token::Kind> kSingles[] = {
            {'(', Token::Kind::Open}, {')', Token::Kind::Close}, {',', Token::Kind::Comma},
            {'.', Token::Kind::Dot},  {':', Token::Kind::Colon},
        };
        for (const auto &[ch, kind] : kSingles) {
            if (c == ch) {
                ++pos_;
                t.kind = kind;
                return true;
            }
        }
        error = {pos_, cat("unexpected character '", character_at(line_, pos_), "'")};
        return false;
    }

    bool number(Token &t, SyntaxError &error) {
        const std::size_t start = pos_;
        if (line_[pos_] == '-') ++pos_;
        while (pos_ < line_.size() && (is_name_char(line_[pos_]) || line_[pos_] == '.')) ++pos_;
        const std::string_view text = line_.substr(start, pos_ - start);
        LiteralProblem problem{};
        const auto n = parse_number_literal(text, &problem);
        if (!n) {
            error = {start,
                     problem == LiteralProblem::OutOfRange
                         ? cat("number ", text, " is out of range")
                         : cat("malformed number ", text, ": write plain decimal notation, such as -12 or 2345.67")};
            return false;
        }
        t.kind = Token::Kind::Number;
        t.number = *n;
        return true;
    }

    // start is the offset of the opening quote, and pos_ moves past it. On success pos_ ends just
    // after the closing quote.
    bool string(Token &t, SyntaxError &error) {
        const std::size_t start = pos_++;
        std::string utf8;
        for (;;) {
            if (pos_ >= line_.size()) {
                error = {start, "unterminated string: a closing \" is missing"};
                return false;
            }
            const char c = line_[pos_];
            if (c == '"') break;
            if (c == '\\') {
                const char e = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
                // A backslash at the end of the line sees '\0' here and fails as an unknown
                // escape, not as an unterminated string.
                if (e != '"' && e != '\\') {
                    error = {pos_, "unknown escape in string: only \\\" and \\\\ are allowed"};
                    return false;
                }
                utf8 += e;
                pos_ += 2;
                continue;
            }
            utf8 += c;
            ++pos_;
        }
        const std::size_t content = start + 1;
        ++pos_;
        // Conversion runs on the unescaped contents, so r.offset counts bytes of those contents,
        // not of the line; locate maps it back.
        Cp1252Result r = utf8_to_cp1252(utf8);
        if (!r.ok) {
            // Escapes make the contents shorter than the line: find the
            // character in the line itself.
            const std::size_t at = locate(content, r.offset);
            error = {at, r.invalid_utf8 ? std::string("invalid UTF-8 in string")
                                        : cat("character '", character_at(line_, at), "' (",
                                              code_point_name(r.code_point), ") has no Windows-1252 form")};
            return false;
        }
        // This error points at the opening quote, not at the character itself.
        if (r.text.find('\0') != std::string::npos) {
            error = {start, "a string cannot hold the character U+0000"};
            return false;
        }
        t.kind = Token::Kind::String;
        t.text = std::move(r.text);
        return true;
    }

    /* The line offset of byte `target` of the unescaped contents. */
    std::size_t locate(std::size_t content, std::size_t target) const {
        // Each step counts one byte of contents and moves two line bytes for an escape, one
        // otherwise. For the contents a\"é with target 2, the steps are 'a' (+1) and '\"' (+2),
        // which gives content+3, the é.
        std::size_t i = content, k = 0;
        while (k < target && i < line_.size()) {
            i += line_[i] == '\\' ? 2 : 1;
            ++k;
        }
        return i;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

// Strings are described without their text; every other kind, numbers included, is quoted as
// written in the line.
std::string describe_token(const Token &t) {
    switch (t.kind) {
    case Token::Kind::End: return "the end of the line";
    case Token::Kind::String: return "a string";
    default: {
        std::string s(1, '\'');
        s += t.source;
        s += '\'';
        return s;
    }
    }
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool statement(Statement &s, SyntaxError &error) {
        // Leaves s.kind Empty for a blank or comment-only line. Otherwise two tokens of lookahead
        // choose the kind: a Name then ':=' is an assignment, a String then ':' is a label, and
        // anything else is an expression.
        if (peek().kind == Token::Kind::End) return true;
        if (peek().kind == Token::Kind::Name && peek(1).kind == Token::Kind::Assign) {
            // The check ignores case, so "TRUE := 1" is refused.
            if (boolean_word(peek().source)) return fail(error, peek(), "true and false cannot be variables");
            s.kind = Statement::Kind::Assignment;
            s.target = std::string(take().source);
            take();
        } else if (peek().kind == Token::Kind::String && peek(1).kind == Token::Kind::Colon) {
            s.kind = Statement::Kind::Labelled;
            s.label = take().text;
            take();
        } else {
            s.kind = Statement::Kind::Expression;
        }
        if (!expression(s.expression, error)) return false;
        // Anything after a complete expression is an error, for example the 2 in "f(1) 2".
        if (peek().kind != Token::Kind::End)
            return fail(error, peek(), cat("unexpected ", describe_token(peek()), " after the end of the statement"));
        return true;
    }

private:
    static bool boolean_word(std::string_view w) {
        return same_ignoring_case(w, "true") || same_ignoring_case(w, "false");
    }

    bool expression(Expression &e, SyntaxError &error) {
        const Token &t = peek();
        e.offset = t.offset;
        // depth_ counts the argument lists that are open. An argument inside 65 nested calls fails
        // here, before its token is read.
        if (depth_ > kMaxDepth) return fail(error, t, cat("calls nested more than ", kMaxDepth, " deep"));
        switch (t.kind) {
        case Token::Kind::Number:
            e.kind = Expression::Kind::Number;
            e.number = take().number;
            return true;
        case Token::Kind::String:
            e.kind = Expression::Kind::String;
            e.text = take().text;
            return true;
        case Token::Kind::Name: break;
        default:
            return fail(
                error, t,
                cat("expected a number, a string, true, false, a variable or a call, found ", describe_token(t)));
        }
        // After the name, one token decides: a Dot means a qualified call, '(' a plain call, and a
        // true or false word a Boolean. Anything else makes the name a variable. Because '(' is
        // checked first, "true(1)" is a call.
        const std::string_view first = take().source;
        if (peek().kind == Token::Kind::Dot) {
            take();
            // Both the function name and its '(' are required after the dot, so "lib.x" alone is
            // an error.
            if (peek().kind != Token::Kind::Name || peek(1).kind != Token::Kind::Open)
                return fail(error, peek(), cat("expected a function name and '(' after '", first, ".'"));
            e.library = std::string(first);
            e.name = std::string(take().source);
            return call(e, error);
        }
        if (peek().kind == Token::Kind::Open) {
            e.name = std::string(first);
            return call(e, error);
        }
        if (boolean_word(first)) {
            e.kind = Expression::Kind::Boolean;
            e.flag = same_ignoring_case(first, "true");
            return true;
        }
        e.kind = Expression::Kind::Variable;
        e.name = std::string(first);
        return true;
    }

    bool call(Expression &e, SyntaxError &error) {
        e.kind = Expression::Kind::Call;
        // Callers reach this only when the current token is '('.
        take();  // (
        // An empty argument list returns before Nesting, so "f()" adds no depth.
        if (peek().kind == Token::Kind::Close) {
            take();
            return true;
        }
        // Nesting raises depth_ for the argument loop. Its destructor lowers it again on every
        // return, errors included.
        const Nesting nesting(depth_);
        for (;;) {
            Expression argument;
            if (!expression(argument, error)) return false;
            e.arguments.push_back(std::move(argument));
            const Token &t = peek();
            if (t.kind == Token::Kind::Close) {
                take();
                return true;
            }
            if (t.kind == Token::Kind::End)
                return fail(error, t, cat("a ')' is missing to close the call of ", e.name));
            if (t.kind != Token::Kind::Comma)
                return fail(error, t,
                            cat("expected ',' or ')' after argument ", e.arguments.size(), " of ", e.name, ", found ",
                                describe_token(t)));
            take();
        }
    }

    const Token &peek(std::size_t ahead = 0) const {
        const std::size_t i = next_ + ahead;
        // An index past the end is clamped to the last token, which is End, so lookahead beyond
        // the line reads End.
        return tokens_[i < tokens_.size() ? i : tokens_.size() - 1];
    }
    const Token &take() {
        const Token &t = peek();
        // take never moves past the last token, so calling it at the end keeps returning End. The
        // returned reference stays valid because tokens_ is never changed.
        if (next_ + 1 < tokens_.size()) ++next_;
        return t;
    }
    static bool fail(SyntaxError &error, const Token &at, std::string message) {
        error = {at.offset, std::move(message)};
        return false;
    }

    /* Parsing and evaluating recurse once per level of calls: a bound
       keeps a hostile line from exhausting the stack. */
    static constexpr int kMaxDepth = 64;
    struct Nesting {
        explicit Nesting(int &d) : depth(++d) {}
        ~Nesting() { --depth; }
        int &depth;
    };

    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    int depth_ = 0;
};

}  // namespace

std::variant<Statement, SyntaxError> parse_line(std::string_view line) {
    std::vector<Token> tokens;
    SyntaxError error{};
    // A lexing error returns before any parsing starts.
    if (!Lexer(line).run(tokens, error)) return error;
    Statement s;
    if (!Parser(std::move(tokens)).statement(s, error)) return error;
    return s;
}

std::string describe(const Expression &e) {
    switch (e.kind) {
    // Numbers are printed from their parsed value, not from their source text.
    case Expression::Kind::Number: return format_number(e.number.value);
    case Expression::Kind::String: {
        std::string out(1, '"');
        // The Windows-1252 text is turned back into UTF-8 and re-escaped with just the two escapes
        // the lexer accepts.
        for (char c : cp1252_to_utf8(e.text)) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
        return out;
    }
    case Expression::Kind::Boolean: return e.flag ? "true" : "false";
    case Expression::Kind::Variable: return e.name;
    case Expression::Kind::Call: break;
    }
    // A call prints as library.name or just name, followed by its arguments. Each argument is
    // described recursively, and they are joined by ", ".
    std::string out = e.library.empty() ? e.name : cat(e.library, '.', e.name);
    out += '(';
    for (std::size_t i = 0; i < e.arguments.size(); ++i) {
        if (i > 0) out += ", ";
        out += describe(e.arguments[i]);
    }
    out += ')';
    return out;
}

}  // namespace ufhost
