/*
 * Renders a Reference as one self-contained HTML page, with the style sheet and the search script
 * written into the page itself. page_of<Html> drives the Writer calls, and each override appends
 * markup to out_. The *_span overrides give each span kind its HTML form, and every text that
 * comes from the sources goes through escape. search_box and table share index_next_: the table
 * written right after the search box gets id "indice", which the script filters. So search_box
 * must come just before the index table, and every entry is a section.funcao that the script can
 * also hide.
 */
#include "tools/reference/read.h"
#include "tools/reference/render.h"
#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

// clang-format off
/* Everything the page needs is in it: a reader opens it from a folder,
   offline.  Without script it reads the same; the search only hides. */
constexpr const char *kStyle =
    "body{font-family:Segoe UI,Tahoma,DejaVu Sans,sans-serif;max-width:62em;margin:0 auto;padding:0 1em 3em;"
    "line-height:1.45;color:#1a1a1a;background:#fff}\n"
    "h1{font-size:1.6em}h2{margin-top:2em;border-bottom:2px solid #456}h4{margin:1em 0 .3em}\n"
    "code,pre{font-family:Consolas,DejaVu Sans Mono,monospace;font-size:.95em}\n"
    "pre{background:#f3f5f7;border:1px solid #dde;padding:.5em .7em;overflow-x:auto;white-space:pre}\n"
    "pre .r{color:#0a5d2a}\n"
    "table{border-collapse:collapse;margin:.4em 0}\n"
    "th,td{border:1px solid #bbc;padding:.2em .5em;text-align:left;vertical-align:top}th{background:#eef1f4}\n"
    "section.funcao{border-top:1px solid #ccd;margin-top:2em}\n"
    "#busca input{font-size:1em;width:20em}\n"
    "[hidden]{display:none!important}\n";

// The box is written hidden, and only this script shows it, so a page read without script shows no
// box that does nothing. On each keystroke it hides every index row (tr.item under #indice) and
// every section.funcao whose text lacks the query, ignoring case. An empty query shows them all
// again.
constexpr const char *kSearch =
    "(function () {\n"
    "  var box = document.getElementById('busca');\n"
    "  if (!box) return;\n"
    "  var input = box.querySelector('input');\n"
    "  box.hidden = false;\n"
    "  input.addEventListener('input', function () {\n"
    "    var q = input.value.toLowerCase();\n"
    "    var items = document.querySelectorAll('#indice tr.item, section.funcao');\n"
    "    for (var i = 0; i < items.length; i++)\n"
    "      items[i].hidden = q !== '' && items[i].textContent.toLowerCase().indexOf(q) < 0;\n"
    "  });\n"
    "})();\n";
// clang-format on

std::string escape(const std::string &s) {
    // Escapes the characters that could end a text or a double-quoted attribute value. Single
    // quotes stay as they are because every attribute here uses double quotes. For example, a<b &
    // "c" becomes a&lt;b &amp; &quot;c&quot;.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

class Html : public Writer {
public:
    void start(const std::string &title) override {
        out_ << "<!DOCTYPE html>\n<html lang=\"pt-PT\">\n<head>\n<meta charset=\"utf-8\">\n"
             << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" << escape(title)
             << "</title>\n<style>\n"
             << kStyle << "</style>\n</head>\n<body>\n";
    }
    // The script sits at the end of the body because it looks up #busca and #indice as soon as it
    // runs, so those elements must already exist.
    void finish() override { out_ << "<script>\n" << kSearch << "</script>\n</body>\n</html>\n"; }

    void heading(int level, const std::string &id, const std::string &text) override {
        out_ << "<h" << level;
        // The id attribute is written only when the id is non-empty, so headings with no anchor
        // carry no empty id.
        if (!id.empty()) out_ << " id=\"" << escape(id) << '"';
        out_ << '>' << escape(text) << "</h" << level << ">\n";
    }
    void paragraph(const Spans &spans) override { out_ << "<p>" << inline_text(spans) << "</p>\n"; }
    void list(const std::vector<Spans> &items) override {
        out_ << "<ul>\n";
        for (const Spans &item : items) out_ << "<li>" << inline_text(item) << "</li>\n";
        out_ << "</ul>\n";
    }
    void table(const std::vector<std::string> &heading, const std::vector<std::vector<Spans>> &rows) override {
        // index_next_ makes only the one table after the search box the index, and it is cleared
        // at the end so that later tables stay plain.
        out_ << (index_next_ ? "<table id=\"indice\">\n" : "<table>\n") << "<thead><tr>";
        for (const std::string &h : heading) out_ << "<th>" << escape(h) << "</th>";
        out_ << "</tr></thead>\n<tbody>\n";
        for (const std::vector<Spans> &row : rows) {
            // Every row gets class "item", but the script matches only the rows under #indice.
            out_ << "<tr class=\"item\">";
            for (const Spans &cell : row) out_ << "<td>" << inline_text(cell) << "</td>";
            out_ << "</tr>\n";
        }
        out_ << "</tbody>\n</table>\n";
        index_next_ = false;
    }
    void code(const std::vector<std::string> &lines) override {
        out_ << "<pre>";
        for (const std::string &l : lines) out_ << escape(l) << '\n';
        out_ << "</pre>\n";
    }
    void example(const std::vector<ExampleLine> &lines) override {
        out_ << "<pre class=\"exemplo\">";
        for (const ExampleLine &l : lines) {
            if (l.script) {
                out_ << escape(l.text) << '\n';
            } else {
                // A printed line gets the mark in the literal and class "r", which kStyle colours.
                // An empty printed line shows kEmptyLine in italics, so that it stays visible.
                out_ << "<span class=\"r\">\xE2\x86\x92 "
                     << (l.text.empty() ? cat("<i>", kEmptyLine, "</i>") : escape(l.text)) << "</span>\n";
            }
        }
        out_ << "</pre>\n";
    }
    void begin_entry(const std::string &id) override {
        // The section's data-nome attribute holds the entry's id, escaped like any other
        // attribute.
        out_ << "<section class=\"funcao\" data-nome=\"" << escape(id) << "\">\n";
    }
    void end_entry() override { out_ << "</section>\n"; }
    void search_box(const std::string &label) override {
        // The [hidden] rule in kStyle uses !important, so the box stays hidden until the script
        // clears the attribute.
        out_ << "<p id=\"busca\" hidden><label>" << escape(label) << " <input type=\"search\"></label></p>\n";
        index_next_ = true;
    }

private:
    std::string text_span(const std::string &text) const override { return escape(text); }
    std::string code_span(const std::string &text) const override { return cat("<code>", escape(text), "</code>"); }
    std::string strong_span(const std::string &text) const override {
        return cat("<strong>", escape(text), "</strong>");
    }
    std::string link_span(const std::string &text, const std::string &target) const override {
        // Links are fragment links to anchors on this same page, which is why the page works
        // offline from a folder.
        return cat("<a href=\"#", escape(target), "\">", escape(text), "</a>");
    }

    bool index_next_ = false;
};

}  // namespace

// Builds the whole page by running page_of with this writer.
std::string html_page(const Reference &r) { return page_of<Html>(r); }

}  // namespace reference
