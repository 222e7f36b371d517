/*
 * Renders a Reference as Markdown through page_of<Markdown>. Page frame, entry boundaries and
 * search box write nothing here, since plain Markdown has no place for them. Headings get a raw
 * anchor before them so that links of the form (#id) find their target. The in_table_ flag is set
 * only while table writes its rows, so the span hooks escape a bar only where it would end a cell.
 */
#include "tools/reference/read.h"
#include "tools/reference/render.h"
#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

/* Markdown's own characters in running text, written as themselves. */
std::string literal(const std::string &s, bool in_table) {
    // Puts a backslash before each Markdown character, and before a bar only inside a table. For
    // example, a_b|c becomes a\_b\|c in a table and a\_b|c outside one.
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '*' || c == '_' || c == '[' || c == ']' || c == '`' || c == '<' || c == '>' ||
            (c == '|' && in_table))
            out += '\\';
        out += c;
    }
    return out;
}

class Markdown : public Writer {
public:
    void start(const std::string &) override {}
    void finish() override {}

    void heading(int level, const std::string &id, const std::string &text) override {
        // The empty anchor gives links a target that does not depend on how the heading text is
        // rendered.
        if (!id.empty()) out_ << "<a id=\"" << id << "\"></a>\n\n";
        out_ << std::string(static_cast<std::size_t>(level), '#') << ' ' << literal(text, false) << "\n\n";
    }
    void paragraph(const Spans &spans) override { out_ << inline_text(spans) << "\n\n"; }
    void list(const std::vector<Spans> &items) override {
        for (const Spans &item : items) out_ << "- " << inline_text(item) << '\n';
        out_ << '\n';
    }
    void table(const std::vector<std::string> &heading, const std::vector<std::vector<Spans>> &rows) override {
        out_ << '|';
        for (const std::string &h : heading) out_ << ' ' << literal(h, true) << " |";
        out_ << "\n|";
        // The separator row has one cell for each heading column.
        for (std::size_t i = 0; i < heading.size(); ++i) out_ << " --- |";
        out_ << '\n';
        // The flag covers the rows only, because the heading cells above already call literal with
        // true themselves.
        in_table_ = true;
        for (const std::vector<Spans> &row : rows) {
            out_ << '|';
            for (const Spans &cell : row) out_ << ' ' << inline_text(cell) << " |";
            out_ << '\n';
        }
        in_table_ = false;
        out_ << '\n';
    }
    void code(const std::vector<std::string> &lines) override {
        out_ << "```text\n";
        for (const std::string &l : lines) out_ << l << '\n';
        out_ << "```\n\n";
    }
    void example(const std::vector<ExampleLine> &lines) override {
        out_ << "```text\n";
        for (const ExampleLine &l : lines)
            out_ << (l.script ? "" : "\xE2\x86\x92 ") << (l.script || !l.text.empty() ? l.text : kEmptyLine) << '\n';
        out_ << "```\n\n";
    }
    void begin_entry(const std::string &) override {}
    void end_entry() override {}
    void search_box(const std::string &) override {}

private:
    std::string text_span(const std::string &text) const override { return literal(text, in_table_); }
    /* A code span holds its text whole, backticks and all; in a table a bar
       would end the cell. */
    std::string code_span(const std::string &text) const override {
        const bool ticks = text.find('`') != std::string::npos;
        std::string inner;
        for (char c : text) inner += c == '|' && in_table_ ? std::string("\\|") : std::string(1, c);
        // A text holding a backtick is wrapped in double backticks with spaces, so a`b becomes ``
        // a`b ``.
        return ticks ? cat("`` ", inner, " ``") : cat('`', inner, '`');
    }
    std::string strong_span(const std::string &text) const override {
        return cat("**", literal(text, in_table_), "**");
    }
    std::string link_span(const std::string &text, const std::string &target) const override {
        // The target is a fragment that points at the raw anchors that heading writes.
        return cat('[', literal(text, in_table_), "](#", target, ')');
    }

    bool in_table_ = false;
};

}  // namespace

std::string markdown_page(const Reference &r) { return page_of<Markdown>(r); }

}  // namespace reference
