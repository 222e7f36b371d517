/*
 * Reads the descriptions' prose into spans and names every anchor the pages use. An Anchors object
 * is built once from the Reference. It maps each function name to the libraries whose rows have
 * it, in library order, and collects the ids of the tables in the libraries' descriptions.
 * spans_of scans a text with one regex and uses the Anchors to decide which matches become links.
 * fill places ready-made spans into the page's own words, and the small builders and operator+ put
 * span lists together.
 */
#include "tools/reference/markup.h"

#include <cctype>
#include <regex>

#include "tools/ufhost/text.h"

namespace reference {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The alternatives are: group 1, text between backticks; group 2, a bracketed name; or else a word
// that begins with CRW.
const std::regex kMarked(R"(`([^`]*)`|\[([A-Za-z][A-Za-z0-9]*)\]|\bCRW[A-Za-z0-9]+)");

}  // namespace

Anchors::Anchors(const Reference &r) {
    for (const Library &lib : r.libraries) {
        // A name found in several libraries keeps them in the order listed, so front() is the
        // first of those libraries.
        for (const Row &row : lib.rows) libraries_of_[row.name].push_back(lib.name);
        // Only the libraries' descriptions provide table ids; the opening text adds none.
        for (const Table &t : lib.descriptions.tables) tables_[t.id] = true;
    }
}

std::string Anchors::function(const std::string &library, const std::string &name) {
    return ufhost::cat(library, '-', lower(name));
}
std::string Anchors::table(const std::string &id) { return "tabela-" + lower(id); }
std::string Anchors::prelude(const std::string &library, const std::string &id) {
    return ufhost::cat(library, "-preparacao-", lower(id));
}
std::string Anchors::exports(const std::string &library) { return "exportacoes-" + library; }

std::string Anchors::function_in(const std::string &library, const std::string &name) const {
    const auto it = libraries_of_.find(name);
    if (it == libraries_of_.end()) return {};
    for (const std::string &lib : it->second)
        if (lib == library) return function(lib, name);
    // For a name held by ["a","b"] and asked for from library "c", this gives the anchor of "a".
    return function(it->second.front(), name);
}

bool Anchors::has_table(const std::string &id) const { return tables_.count(id) != 0; }

Spans spans_of(const std::string &text, const std::string &library, const Anchors &anchors) {
    Spans out;
    std::size_t done = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kMarked); it != std::sregex_iterator(); ++it) {
        const std::smatch &m = *it;
        const std::size_t at = static_cast<std::size_t>(m.position(0));
        // The text between two matches is kept as a plain span.
        if (at > done) out.push_back({Span::Kind::Text, text.substr(done, at - done), {}});
        done = at + static_cast<std::size_t>(m.length(0));
        if (m[1].matched) {
            out.push_back({Span::Kind::Code, m[1], {}});
        } else if (m[2].matched && anchors.has_table(m[2])) {
            out.push_back({Span::Kind::Link, m[2], Anchors::table(m[2])});
        } else if (!m[2].matched && !anchors.function_in(library, m[0]).empty()) {
            out.push_back({Span::Kind::Link, m[0], anchors.function_in(library, m[0])});
        } else {
            out.push_back({Span::Kind::Text, m[0], {}});
        }
    }
    if (done < text.size()) out.push_back({Span::Kind::Text, text.substr(done), {}});
    return out;
}

Spans fill(const std::string &text, const std::map<std::string, Spans> &values) {
    Spans out;
    std::size_t done = 0;
    // Searching resumes after each brace, so an unknown placeholder is skipped and stays in the
    // text. With a value only for a, "{a} and {b}" gives a's spans and then the text " and {b}".
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // A brace with no closing brace ends the search, and the rest is kept as text.
        if (close == std::string::npos) break;
        const auto value = values.find(text.substr(open + 1, close - open - 1));
        if (value == values.end()) continue;
        if (open > done) out.push_back({Span::Kind::Text, text.substr(done, open - done), {}});
        out.insert(out.end(), value->second.begin(), value->second.end());
        done = close + 1;
    }
    if (done < text.size()) out.push_back({Span::Kind::Text, text.substr(done), {}});
    return out;
}

Spans plain(const std::string &text) { return {{Span::Kind::Text, text, {}}}; }
Spans strong(const std::string &text) { return {{Span::Kind::Strong, text, {}}}; }
Spans code(const std::string &text) { return {{Span::Kind::Code, text, {}}}; }
Spans link(const std::string &text, const std::string &target) { return {{Span::Kind::Link, text, target}}; }

// a is taken by value, so the result is a new list and neither operand is changed.
Spans operator+(Spans a, const Spans &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace reference
