/*
 * The light markup of the descriptions' prose, read into spans a page
 * writer puts out in its own syntax: `code`, [Table] (a link to a table of
 * codes) and report-function names (links to their entries).
 */
#ifndef REFERENCE_MARKUP_H
#define REFERENCE_MARKUP_H

#include <map>
#include <string>
#include <vector>

#include "tools/reference/model.h"

namespace reference {

struct Span {
    enum class Kind { Text, Code, Link, Strong };
    Kind kind = Kind::Text;
    std::string text;
    std::string target;  // a link's anchor
};

using Spans = std::vector<Span>;

/* The anchors of the page, one name for each thing a text can point at. */
class Anchors {
public:
    explicit Anchors(const Reference &r);

    static std::string function(const std::string &library, const std::string &name);
    static std::string table(const std::string &id);
    static std::string prelude(const std::string &library, const std::string &id);
    static std::string exports(const std::string &library);

    /* The entry a function name in a text of library points at: that
       library's own, else the first that has the name; empty if none. */
    std::string function_in(const std::string &library, const std::string &name) const;
    bool has_table(const std::string &id) const;

private:
    std::map<std::string, std::vector<std::string>> libraries_of_;  // function name -> libraries
    std::map<std::string, bool> tables_;
};

/* One paragraph's or field's text read into spans; library names whose
   functions come first. */
Spans spans_of(const std::string &text, const std::string &library, const Anchors &anchors);

/* A text of the page's own words with its {placeholders} filled: each by
   its spans, a placeholder without a value left as it stands. */
Spans fill(const std::string &text, const std::map<std::string, Spans> &values);

Spans plain(const std::string &text);
Spans strong(const std::string &text);
Spans code(const std::string &text);
Spans link(const std::string &text, const std::string &target);
Spans operator+(Spans a, const Spans &b);

}  // namespace reference

#endif
