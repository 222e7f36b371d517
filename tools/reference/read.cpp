/*
 * Parses the reference's four kinds of source text: the rows file into Row records, the exports
 * list into Export records, the block-structured description file into Descriptions, and a C
 * header into its enum constants, exported declarations and block comments. Text is split with
 * lines_of. The first three readers add "file:line: message" to problems for a bad line and go on
 * with the next line. Rows and exports are read one line at a time on their own. Descriptions go
 * through DescriptionReader, whose state carries from line to line, so lines must be fed in file
 * order. The header reader collects every comment first so each declaration can pick up the
 * comment beside it.
 */
#include "tools/reference/read.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string_view>

#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

// Strips only space characters, not tabs. A text of nothing but spaces gives an empty string, so
// trim(x).empty() tests for a blank line.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Each part is trimmed and middle empty parts are kept: "a,,b" gives "a", "" and "b". Because
// std::getline stops at the end of the stream, an empty input gives no parts and a trailing
// separator adds no empty last part, so "a, b," gives "a" and "b".
std::vector<std::string> split(const std::string &s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(trim(part));
    return parts;
}

// Prefix of every message, as "file:line: ".
std::string where(const std::string &file, int line) { return cat(file, ':', line, ": "); }

/* Each line that is neither empty nor a comment, with its number. */
template <class Take>
void each_line(const std::string &text, Take take) {
    // n counts every line, including skipped ones, so the number handed to take is the 1-based
    // line in the file.
    int n = 0;
    for (const std::string &line : lines_of(text)) {
        ++n;
        // A line is a comment only when '#' is its very first character; a line holding only
        // spaces counts as empty.
        if (!trim(line).empty() && line[0] != '#') take(line, n);
    }
}

/* What stands between the first "(" and the last ")". */
std::string inside_parentheses(const std::string &s) {
    // With no "(", no ")" or a ")" before the "(", the result is empty; nested parentheses stay
    // inside, so "f(a(b))" gives "a(b)".
    const auto open = s.find('('), close = s.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return s.substr(open + 1, close - open - 1);
}

std::vector<std::string> names_inside(const std::string &s) {
    std::vector<std::string> names;
    const std::string inner = trim(inside_parentheses(s));
    // "()" or a text without parentheses gives no names, not one empty name.
    if (!inner.empty()) names = split(inner, ',');
    return names;
}

// Accepts only a line with exactly two " | " separators whose first part parses as a definition
// named with the "CRW" prefix. On any other line it returns false, possibly with definition, templ
// and example already set.
bool read_row(const std::string &line, Row &row) {
    const auto a = line.find(" | ");
    // Without a first separator b stays npos, so the line is rejected.
    const auto b = a == std::string::npos ? a : line.find(" | ", a + 3);
    // A third separator is refused as well.
    if (b == std::string::npos || line.find(" | ", b + 3) != std::string::npos) return false;
    row.definition = line.substr(0, a);
    row.templ = line.substr(a + 3, b - a - 3);
    row.example = line.substr(b + 3);
    ufengine::Row parsed;
    // rfind(prefix, 0) == 0 is a starts-with test.
    if (!ufengine::parse_definition(row.definition, parsed) || parsed.name.rfind("CRW", 0) != 0) return false;
    row.name = parsed.name;
    row.result = parsed.result;
    row.parameters = parsed.parameters;
    row.example_names = names_inside(row.example);
    // template_slots is 0 when the template's parentheses hold no '!', otherwise one more than the
    // commas there, so "F(!a, !b, !c)" gives 3; the page compares it with the parameter count.
    const std::string slots = inside_parentheses(row.templ);
    row.template_slots =
        slots.find('!') == std::string::npos ? 0 : 1 + static_cast<int>(std::count(slots.begin(), slots.end(), ','));
    return true;
}

}  // namespace

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A trailing '\r' is dropped so CRLF files read like LF files; a final line end adds no
        // empty last line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Row> read_rows(const std::string &text, const std::string &file, Problems &problems) {
    std::vector<Row> rows;
    each_line(text, [&](const std::string &line, int n) {
        Row row;
        // On a malformed line the lambda returns push_back's void result, so the row is skipped.
        if (!read_row(line, row))
            return problems.push_back(cat(where(file, n), "expected 'Type CRWName ( Types ) | template | example'"));
        // position numbers only accepted rows from 1, while where keeps the real file line.
        row.position = static_cast<int>(rows.size()) + 1;
        row.where = {file, n};
        rows.push_back(std::move(row));
    });
    return rows;
}

std::vector<Export> read_exports(const std::string &text, const std::string &file, Problems &problems) {
    std::vector<Export> exports;
    each_line(text, [&](const std::string &line, int n) {
        std::istringstream words(line);
        Export e;
        // name, ordinal and bytes are required and must each parse as their field's type, or the
        // line is reported.
        if (!(words >> e.name >> e.ordinal >> e.bytes))
            return problems.push_back(cat(where(file, n), "expected 'name ordinal bytes [function]'"));
        // The function word is optional: when it is absent, the extraction fails and function is
        // left unchanged. Words after it are ignored.
        words >> e.function;
        exports.push_back(std::move(e));
    });
    return exports;
}

namespace {

/* The description file's reader: one line at a time, remembering which
   block it is in and which field the next indented line goes on with. */
class DescriptionReader {
public:
    // Holds a reference to the file name, which must outlive the reader; read_descriptions passes
    // its own parameter.
    DescriptionReader(const std::string &file, Problems &problems) : file_(file), problems_(problems) {}

    // Order matters. Comments and "== " headings come first. Blank lines come next, so a line of
    // only spaces never counts as indented. Two-space continuations follow, so an indented "|" or
    // "key:" extends text. Then come table rows, then label lines in rotulos, then fields and
    // prose. A comment line changes no state and so does not end a paragraph. After the blank test
    // the text is not empty, so text[0] is safe.
    void line(const std::string &text, int n) {
        line_ = n;
        if (text.rfind("#", 0) == 0) return;
        if (text.rfind("== ", 0) == 0) return open(trim(text.substr(3)));
        if (trim(text).empty()) return blank();
        if (text.rfind("  ", 0) == 0) return indented(text.substr(2));
        if (text[0] == '|') return table_row(text);
        if (block_ == Block::Labels) return label(text);
        if (field(text)) return;
        prose(text);
    }

    // Moves the collected descriptions out; call it once, after the last line.
    Descriptions take() { return std::move(d_); }

private:
    // block_ is where the current lines belong. item_ is what the next indented or adjoining line
    // continues: a paragraph (joined with a newline), a field's text (joined with a blank) or an
    // example.
    enum class Block { None, Intro, Section, Table, Prelude, Function, Labels };
    enum class Item { None, Paragraph, Text, Example };

    void fail(const std::string &message) { problems_.push_back(cat(where(file_, line_), message)); }
    // Source of the line being read, stored on each item created.
    Source here() const { return {file_, line_}; }

    /* "ID: Title" of a table, a set-up or a section. */
    bool id_and_title(const std::string &rest, std::string &id, std::string &title) {
        // Everything before the first ':' is the ID and must be one word, and the title after it
        // must not be empty. "T1: Códigos" gives "T1" and "Códigos", while "T1" alone or "T 1: x"
        // is reported.
        const auto colon = rest.find(':');
        id = trim(rest.substr(0, colon));
        title = colon == std::string::npos ? std::string() : trim(rest.substr(colon + 1));
        const bool ok = !id.empty() && id.find(' ') == std::string::npos && !title.empty();
        if (!ok) fail("expected 'ID: Title' after the block's kind");
        return ok;
    }

    void open(const std::string &heading) {
        // Opening a block ends any paragraph, field text or example. fields_ goes back to false so
        // a new function accepts paragraphs again.
        item_ = Item::None;
        fields_ = false;
        // kind is the heading's first word; rest is what follows it, trimmed, or empty for a
        // one-word heading.
        const std::string kind = heading.substr(0, heading.find(' '));
        const std::string rest = kind.size() < heading.size() ? trim(heading.substr(kind.size())) : std::string();
        std::string id, title;
        // biblioteca and rotulos must be the whole heading, and a function heading must be only
        // its CRW name.
        if (heading == "biblioteca") {
            block_ = Block::Intro;
        } else if (heading == "rotulos") {
            block_ = Block::Labels;
        } else if (kind == "seccao" && id_and_title(rest, id, title)) {
            d_.sections.push_back({id, title, {}, here()});
            block_ = Block::Section;
        } else if (kind == "tabela" && id_and_title(rest, id, title)) {
            d_.tables.push_back({id, title, {}, {}, {}, {}, {}, here()});
            block_ = Block::Table;
        } else if (kind == "preparacao" && id_and_title(rest, id, title)) {
            d_.preludes.push_back({id, title, {}, {}, here()});
            block_ = Block::Prelude;
        } else if (heading.rfind("CRW", 0) == 0 && rest.empty()) {
            Function f;
            f.name = heading;
            f.where = here();
            d_.functions.push_back(std::move(f));
            block_ = Block::Function;
        } else {
            // A seccao, tabela or preparacao heading with a bad ID or title was already reported
            // by id_and_title, so only other headings get this message. Either way block_ becomes
            // None, and the block's lines are then reported as text outside a block.
            if (kind != "seccao" && kind != "tabela" && kind != "preparacao")
                fail(cat("unknown block '", heading,
                         "': biblioteca, rotulos, seccao, tabela, preparacao or a report function's name"));
            block_ = Block::None;
        }
    }

    void blank() {
        // An example title followed directly by a blank line is reported but kept.
        if (item_ == Item::Example && example().lines.empty()) fail("an example without lines");
        item_ = Item::None;
    }

    Example &example() { return d_.functions.back().examples.back(); }

    // Continuation lines arrive without their two leading blanks. In an example, "> " lines are
    // script and other lines are the output of the script line before; kEmptyLine stands for an
    // empty printed line.
    void indented(const std::string &rest) {
        if (item_ == Item::Example) {
            if (rest.rfind("> ", 0) == 0) {
                example().lines.push_back({true, rest.substr(2)});
            } else {
                example().lines.push_back({false, rest == kEmptyLine ? std::string() : rest});
            }
        } else if (block_ == Block::Prelude && rest.rfind("> ", 0) == 0) {
            d_.preludes.back().script.push_back(rest.substr(2));
        } else if (item_ == Item::Text) {
            *text_ += ' ';
            *text_ += trim(rest);
        } else if (item_ == Item::Paragraph && paragraphs() != nullptr) {
            // A paragraph continuation keeps its line break, so an indented "- " item still starts
            // a line for the renderer's list detection.
            paragraphs()->back() += '\n';
            paragraphs()->back() += trim(rest);
        } else {
            fail("an indented line that goes on with nothing: a field's text, an example or a set-up line");
        }
    }

    // The trimmed line must end with '|'. The outer bars are cut off and the rest is split on '|'
    // with cells trimmed, so "| A | B |" gives "A" and "B". The heading row is stored like any
    // other.
    void table_row(const std::string &text) {
        if (block_ != Block::Table) return fail("a table row outside a 'tabela' block");
        std::string inner = trim(text);
        if (inner.size() < 2 || inner.back() != '|') return fail("a table row ends with '|'");
        d_.tables.back().rows.push_back(split(inner.substr(1, inner.size() - 2), '|'));
        d_.tables.back().row_sources.push_back(here());
        // A table row ends any open paragraph or field text.
        item_ = Item::None;
    }

    /* "param Nome: ...", "devolve: ...", "maximo: N", "nota: ...",
       "exemplo [ID]: ...", "constantes: PREFIX". */
    bool field(const std::string &text) {
        // key is the first word before the first ':'. Only param and exemplo take a second word,
        // so a line with more words before its colon, or with no colon, is not a field and goes on
        // to prose.
        const auto colon = text.find(':');
        if (colon == std::string::npos) return false;
        const std::vector<std::string> head = split(text.substr(0, colon), ' ');
        const std::string key = head.empty() ? std::string() : head[0];
        const std::string value = trim(text.substr(colon + 1));
        const bool named = key == "param" || key == "exemplo";
        if (head.size() > (named ? 2u : 1u)) return false;
        // A bare "param:" without a name matches none of the cases below and falls through to
        // prose.
        if (key == "param" && head.size() == 2) return function_field(key, head[1], value);
        // exemplo's optional second word is the ID of the set-up the example runs after; without
        // it the prelude is empty.
        if (key == "exemplo") return function_field(key, head.size() == 2 ? head[1] : "", value);
        if (key == "devolve" || key == "maximo") return function_field(key, "", value);
        if (key == "nota") return note(value);
        // constantes is a field only in a tabela block; elsewhere the line is handled as prose.
        if (key == "constantes" && block_ == Block::Table) {
            d_.tables.back().constants = value;
            return true;
        }
        return false;
    }

    /* "key: text" */
    void label(const std::string &text) {
        // Label lines are taken before fields, so in rotulos "nota: x" is a label named nota; the
        // key must be one word.
        const auto colon = text.find(':');
        const std::string key = trim(text.substr(0, colon));
        if (colon == std::string::npos || key.empty() || key.find(' ') != std::string::npos)
            return fail("a label is 'key: text'");
        // A repeated key is reported, and the later text replaces the earlier one.
        if (d_.labels.count(key) != 0) fail(cat("the label '", key, "' again"));
        d_.labels[key] = trim(text.substr(colon + 1));
        // Indented lines after a label extend its text, joined by blanks.
        continue_text(d_.labels[key]);
    }

    bool note(const std::string &value) {
        // Notes belong to the current function or table. In any other block the line is reported
        // but still consumed by returning true, so it is not read again as prose.
        std::vector<std::string> *notes = block_ == Block::Function ? &d_.functions.back().notes
                                          : block_ == Block::Table  ? &d_.tables.back().notes
                                                                    : nullptr;
        if (notes == nullptr) {
            fail("'nota' belongs to a report function or a table");
            return true;
        }
        // Inside a function a note counts as a field, so paragraphs after it are refused.
        if (block_ == Block::Function) fields_ = true;
        notes->push_back(value);
        continue_text(notes->back());
        return true;
    }

    bool function_field(const std::string &key, const std::string &name, const std::string &value) {
        // Returns true even when refused, so the line is not reparsed as prose.
        if (block_ != Block::Function) {
            fail(cat("'", key, "' belongs to a report function's block"));
            return true;
        }
        Function &f = d_.functions.back();
        fields_ = true;
        if (key == "param") {
            // Parameters keep their line order, which the page matches against the row's types by
            // position.
            f.parameters.push_back({name, value, here()});
            continue_text(f.parameters.back().text);
        } else if (key == "devolve") {
            f.result = value;
            continue_text(f.result);
        } else if (key == "maximo") {
            // maximo must be a whole non-negative decimal with nothing after it: "39" passes,
            // while "", "39a" and "-1" are reported.
            char *end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0) fail("'maximo' takes a count of characters");
            f.longest = static_cast<int>(n);
            // maximo takes no continuation lines.
            item_ = Item::None;
        } else {
            // An example starts empty; indented lines fill it until a blank line or another field.
            f.examples.push_back({value, name, {}, here()});
            item_ = Item::Example;
        }
        return true;
    }

    // text_ is followed only while item_ is Text, and each field that sets it points it at the
    // string it has just stored.
    void continue_text(std::string &text) {
        text_ = &text;
        item_ = Item::Text;
    }

    Paragraphs *paragraphs() {
        switch (block_) {
        case Block::Intro: return &d_.intro;
        case Block::Section: return &d_.sections.back().text;
        case Block::Table: return &d_.tables.back().text;
        case Block::Prelude: return &d_.preludes.back().text;
        // In a function block paragraphs form the description and are accepted only before the
        // first field; after that this returns null.
        case Block::Function: return fields_ ? nullptr : &d_.functions.back().description;
        case Block::None:
        // Labels and None have no paragraphs, so prose in them is reported.
        case Block::Labels: break;
        }
        return nullptr;
    }

    void prose(const std::string &text) {
        Paragraphs *p = paragraphs();
        if (p == nullptr) {
            fail(block_ == Block::Function ? "a report function's paragraphs come before its fields (param, ...)"
                                           : "text outside a block");
            item_ = Item::None;
            return;
        }
        // Adjoining unindented lines form one paragraph, joined with '\n'. After a blank line or
        // any other item, a new paragraph starts.
        if (item_ == Item::Paragraph) {
            p->back() += '\n';
            p->back() += text;
        } else {
            p->push_back(text);
            item_ = Item::Paragraph;
        }
    }

    const std::string &file_;
    Problems &problems_;
    Descriptions d_;
    Block block_ = Block::None;
    Item item_ = Item::None;
    // The string the next indented line extends when item_ is Text.
    std::string *text_ = nullptr;
    // Set once a function block has had a field; later prose in that block is refused.
    bool fields_ = false;
    // Number of the line being read, for messages and Source records.
    int line_ = 0;
};

const std::regex kConstant(R"(^\s*([A-Z][A-Z0-9_]*)\s*=\s*(-?[0-9]+)\s*,?\s*(?:/\*(.*)\*/)?\s*$)");
// Finds a line starting with UFEXTERN where UFAPI is followed by an identifier and '('; the
// identifier is group 1.
const std::regex kDeclaration(R"(^UFEXTERN\b.*\bUFAPI\s+([A-Za-z_][A-Za-z0-9_]*)\s*\()");

void read_comments(const std::vector<std::string> &lines, Header &h) {
    // open carries across lines, so a comment may span several; its text gets a '\n' at each line
    // break. Several comments on one line are each recorded.
    bool open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t at = 0;
        while (at < lines[i].size()) {
            if (!open) {
                const auto start = lines[i].find("/*", at);
                if (start == std::string::npos) break;
                // first and last are 1-based lines; last stays 0 while the comment is open.
                h.comments.push_back({{}, static_cast<int>(i) + 1, 0});
                open = true;
                at = start + 2;
            }
            const auto end = lines[i].find("*/", at);
            h.comments.back().text += lines[i].substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (end == std::string::npos) {
                h.comments.back().text += '\n';
                break;
            }
            h.comments.back().last = static_cast<int>(i) + 1;
            open = false;
            at = end + 2;
        }
    }
}

// Takes the first comment that starts on the declaration's line or ends on the line just above it;
// with neither, the result is empty.
std::string comment_beside(const Header &h, int line) {
    for (const HeaderComment &c : h.comments)
        if (c.first == line || c.last == line - 1) return c.text;
    return {};
}

}  // namespace

Descriptions read_descriptions(const std::string &text, const std::string &file, Problems &problems) {
    DescriptionReader reader(file, problems);
    int n = 0;
    for (const std::string &line : lines_of(text)) reader.line(line, ++n);
    return reader.take();
}

Header read_header(const std::string &text, const std::string &file) {
    Header h;
    h.file = file;
    const std::vector<std::string> lines = lines_of(text);
    read_comments(lines, h);
    // in_enum turns on at a line starting "enum" and off at one starting "};". Constants are
    // sought only in between, while declarations are sought on every line.
    bool in_enum = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::smatch m;
        if (lines[i].rfind("enum", 0) == 0) in_enum = true;
        if (in_enum && std::regex_match(lines[i], m, kConstant))
            h.constants.push_back({m[1], std::strtol(m[2].str().c_str(), nullptr, 10), trim(m[3].str()), n});
        if (lines[i].rfind("};", 0) == 0) in_enum = false;
        // All comments were collected before this loop, so a comment opening on the declaration's
        // own line is found too.
        if (std::regex_search(lines[i], m, kDeclaration)) h.declarations.push_back({m[1], n, comment_beside(h, n)});
    }
    return h;
}

}  // namespace reference
