/*
 * The reference as a page: one walk over the model (render) that tells a
 * writer what comes next, in the words of the opening's labels, and two
 * writers, an HTML page that stands alone (its style and its search
 * inline, nothing fetched) and its Markdown copy.
 */
#ifndef REFERENCE_RENDER_H
#define REFERENCE_RENDER_H

#include <sstream>
#include <string>
#include <vector>

#include "tools/reference/markup.h"
#include "tools/reference/model.h"

namespace reference {

class Writer {
public:
    virtual ~Writer() = default;
    virtual void start(const std::string &title) = 0;
    virtual void finish() = 0;
    virtual void heading(int level, const std::string &id, const std::string &text) = 0;
    virtual void paragraph(const Spans &spans) = 0;
    virtual void list(const std::vector<Spans> &items) = 0;
    virtual void table(const std::vector<std::string> &heading, const std::vector<std::vector<Spans>> &rows) = 0;
    virtual void code(const std::vector<std::string> &lines) = 0;
    /* A worked example: its script with what each line prints. */
    virtual void example(const std::vector<ExampleLine> &lines) = 0;
    /* A function's entry, which the page's search shows or hides whole. */
    virtual void begin_entry(const std::string &id) = 0;
    virtual void end_entry() = 0;
    /* Where the search box goes, on a page that has one. */
    virtual void search_box(const std::string &label) = 0;
    /* The page so far. */
    std::string text() const { return out_.str(); }

protected:
    std::ostringstream out_;

    /* Spans in the page's syntax, each kind by its own hook. */
    std::string inline_text(const Spans &spans) const;
    virtual std::string text_span(const std::string &text) const = 0;
    virtual std::string code_span(const std::string &text) const = 0;
    virtual std::string strong_span(const std::string &text) const = 0;
    virtual std::string link_span(const std::string &text, const std::string &target) const = 0;
};

void render(const Reference &r, Writer &out);

/* The page a writer of that kind makes of the reference. */
template <class Kind>
std::string page_of(const Reference &r) {
    Kind page;
    render(r, page);
    return page.text();
}

/* The labels the walk takes from the opening, and the opening's sections
   that introduce the parts it makes. */
const std::vector<std::string> &page_labels();
const std::vector<std::string> &page_parts();

std::string html_page(const Reference &r);
std::string markdown_page(const Reference &r);

}  // namespace reference

#endif
