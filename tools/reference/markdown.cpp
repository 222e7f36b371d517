#include <sstream>

#include "tools/reference/read.h"
#include "tools/reference/render.h"
#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

/* Markdown's own characters in running text, written as themselves. */
std::string literal(const std::string &s, bool in_table) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '*' || c == '_' || c == '[' || c == ']' || c == '`' || c == '<' || c == '>' ||
            (c == '|' && in_table))
            out += '\\';
        out += c;
    }
    return out;
}

/* A code span that holds its text whole, backticks and all. */
std::string code_span(const std::string &s) {
    const std::string fence = s.find('`') == std::string::npos ? "`" : "``";
    const std::string pad = s.find('`') == std::string::npos ? "" : " ";
    return cat(fence, pad, s, pad, fence);
}

class Markdown : public Writer {
public:
    void start(const std::string &) override {}
    void finish() override {}

    void heading(int level, const std::string &id, const std::string &text) override {
        if (!id.empty()) out_ << "<a id=\"" << id << "\"></a>\n\n";
        out_ << std::string(static_cast<std::size_t>(level), '#') << ' ' << literal(text, false) << "\n\n";
    }
    void paragraph(const Spans &spans) override { out_ << inline_text(spans, false) << "\n\n"; }
    void list(const std::vector<Spans> &items) override {
        for (const Spans &item : items) out_ << "- " << inline_text(item, false) << '\n';
        out_ << '\n';
    }
    void table(const std::vector<std::string> &heading, const std::vector<std::vector<Spans>> &rows) override {
        out_ << '|';
        for (const std::string &h : heading) out_ << ' ' << literal(h, true) << " |";
        out_ << "\n|";
        for (std::size_t i = 0; i < heading.size(); ++i) out_ << " --- |";
        out_ << '\n';
        for (const std::vector<Spans> &row : rows) {
            out_ << '|';
            for (const Spans &cell : row) out_ << ' ' << inline_text(cell, true) << " |";
            out_ << '\n';
        }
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
    std::string text() const override { return out_.str(); }

private:
    static std::string inline_text(const Spans &spans, bool in_table) {
        std::string s;
        for (const Span &span : spans) {
            switch (span.kind) {
            case Span::Kind::Text: s += literal(span.text, in_table); break;
            case Span::Kind::Code: s += code_span(span.text); break;
            case Span::Kind::Strong: s += cat("**", literal(span.text, in_table), "**"); break;
            case Span::Kind::Link: s += cat('[', literal(span.text, in_table), "](#", span.target, ')'); break;
            }
        }
        return s;
    }

    std::ostringstream out_;
};

}  // namespace

std::string markdown_page(const Reference &r) {
    Markdown page;
    render(r, page);
    return page.text();
}

}  // namespace reference
