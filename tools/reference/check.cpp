/*
 * Checks a Reference for agreement between each library's function table rows, its description
 * file and its header, and checks that texts point only at tables and report functions that exist.
 * Checker's constructor first gathers every row name and every table id, from the libraries and
 * from the opening, so that a reference resolves whichever library holds its target. run then
 * applies the per-library checks, then the checks on the opening and on the whole reference. Each
 * check appends a message prefixed by at() to problems_, and run hands the collected list back by
 * move.
 */
#include "tools/reference/check.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "tools/reference/render.h"
#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

// A bracketed name starting with a letter; "[codes]" yields "codes" as group 1.
const std::regex kTableName(R"(\[([A-Za-z][A-Za-z0-9]*)\])");
const std::regex kFunctionName(R"(\bCRW[A-Za-z0-9]+)");
// A whole line that is either a '#' comment or "name := ...", with leading blanks allowed.
const std::regex kAssignment(R"(^\s*(#.*|[A-Za-z_][A-Za-z0-9_]*\s*:=.*)$)");
// The minus binds to the digits after it, so "1-3" gives 1 and -3.
const std::regex kInteger(R"(-?[0-9]+)");

std::string at(const Source &s) { return s.line > 0 ? cat(s.file, ':', s.line, ": ") : cat(s.file, ": "); }

std::vector<long> integers_in(const std::string &text) {
    std::vector<long> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kInteger); it != std::sregex_iterator(); ++it)
        found.push_back(std::stol(it->str()));
    return found;
}

/* Every text of a description file that readers see, with where it is. */
template <class Visit>
void each_text(const Descriptions &d, const std::string &file, Visit visit) {
    // Intro paragraphs have no line of their own, so they are reported against the file alone.
    for (const std::string &p : d.intro) visit(p, Source{file, 0});
    for (const Section &s : d.sections)
        for (const std::string &p : s.text) visit(p, s.where);
    for (const Table &t : d.tables) {
        for (const std::string &p : t.text) visit(p, t.where);
        for (const std::string &n : t.notes) visit(n, t.where);
        // Row 0 is the table's heading and is not visited; row_sources must run parallel to rows.
        for (std::size_t i = 1; i < t.rows.size(); ++i)
            for (const std::string &cell : t.rows[i]) visit(cell, t.row_sources[i]);
    }
    for (const Prelude &p : d.preludes)
        for (const std::string &text : p.text) visit(text, p.where);
    for (const Function &f : d.functions) {
        for (const std::string &p : f.description) visit(p, f.where);
        for (const Parameter &p : f.parameters) visit(p.text, p.where);
        visit(f.result, f.where);
        for (const std::string &n : f.notes) visit(n, f.where);
    }
}

class Checker {
public:
    explicit Checker(const Reference &r) : r_(r) {
        for (const Library &lib : r.libraries) {
            for (const Row &row : lib.rows) rows_.insert(row.name);
            // emplace keeps the first table of an id; a repeated id among library tables is
            // reported by tables_once.
            for (const Table &t : lib.descriptions.tables) tables_.emplace(t.id, &t);
        }
        for (const Table &t : r.opening.tables) tables_.emplace(t.id, &t);
    }

    Problems run() {
        for (const Library &lib : r_.libraries) {
            described(lib);
            for (const Row &row : lib.rows)
                if (const Function *f = function(lib, row.name)) function_fits_row(lib, row, *f);
            for (const Table &t : lib.descriptions.tables) table_against_header(lib, t);
            longest_texts_in_header(lib);
            examples_run_after_set_ups(lib);
            texts_point_at_what_is(lib.descriptions, lib.descriptions_file);
            header_points_at_tables(lib.header);
        }
        texts_point_at_what_is(r_.opening, "");
        opening_has_the_pages_words();
        tables_once();
        return std::move(problems_);
    }

private:
    void fail(const Source &s, const std::string &message) { problems_.push_back(cat(at(s), message)); }

    // Returns the first description of that name; described reports any further ones.
    static const Function *function(const Library &lib, const std::string &name) {
        for (const Function &f : lib.descriptions.functions)
            if (f.name == name) return &f;
        return nullptr;
    }

    // Checks both directions: every description has a table row, and every table row has a
    // description.
    void described(const Library &lib) {
        std::set<std::string> seen;
        for (const Function &f : lib.descriptions.functions) {
            if (!seen.insert(f.name).second) fail(f.where, cat(f.name, " is described twice"));
            bool in_table = false;
            for (const Row &row : lib.rows) in_table = in_table || row.name == f.name;
            if (!in_table)
                fail(f.where,
                     cat(f.name, " is described, but ", lib.name, "'s function table (rows.txt) has no row ", f.name));
        }
        for (const Row &row : lib.rows)
            if (function(lib, row.name) == nullptr)
                fail(row.where,
                     cat(row.name, " has no description: add a block '== ", row.name, "' to ", lib.descriptions_file));
    }

    void function_fits_row(const Library &lib, const Row &row, const Function &f) {
        if (f.description.empty()) fail(f.where, cat(f.name, ": no paragraph says what it does"));
        if (f.result.empty()) fail(f.where, cat(f.name, ": no 'devolve' says what it returns"));
        if (f.examples.empty()) fail(f.where, cat(f.name, ": no worked example ('exemplo')"));
        if (f.parameters.size() != row.parameters.size())
            fail(f.where, cat(f.name, " takes ", row.parameters.size(), " parameters (", lib.name, "'s rows.txt), ",
                              f.parameters.size(), " are described ('param')"));
        // The example text's names stand in the same order among the
        // parameters; a name it leaves out is described all the same.
        std::size_t next = 0;
        // For example, with example names {a, c}, parameters a, b, c advance next to 2 and pass;
        // parameters c, a advance it only to 1 and fail.
        for (const Parameter &p : f.parameters)
            if (next < row.example_names.size() && p.name == row.example_names[next]) ++next;
        if (next < row.example_names.size())
            fail(f.where, cat(f.name, ": the parameters described are not named as the example text names them (",
                              row.example, ")"));
        // 'maximo' must be given exactly when the row returns a String.
        if (row.result == Type::String && !f.longest)
            fail(f.where, cat(f.name, " gives a String: 'maximo' must say its longest text"));
        if (row.result != Type::String && f.longest) fail(f.where, cat(f.name, " gives no String: no 'maximo'"));
        for (const Example &e : f.examples) {
            bool script = false, printed = false;
            // Each line marks either the script flag or the printed flag, so an example needs at
            // least one of each.
            for (const ExampleLine &l : e.lines) (l.script ? script : printed) = true;
            if (!script || !printed)
                fail(e.where, cat(f.name, ": an example needs a line of script ('> ...') and what it prints"));
        }
    }

    void table_against_header(const Library &lib, const Table &t) {
        // Only tables tied to a constant-name prefix are checked against the header.
        if (t.constants.empty()) return;
        std::set<std::string> named;
        for (std::size_t i = 1; i < t.rows.size(); ++i) {
            const std::vector<std::string> &row = t.rows[i];
            // The second cell names the constant; a row without one looks up an empty name.
            const std::string constant = row.size() > 1 ? row[1] : std::string();
            named.insert(constant);
            const HeaderConstant *c = nullptr;
            // If the header repeats a name, the last declaration is used.
            for (const HeaderConstant &h : lib.header.constants)
                if (h.name == constant) c = &h;
            if (c == nullptr) {
                fail(t.row_sources[i], cat("table ", t.id, ": ", lib.header.file, " has no constant '", constant, "'"));
                continue;
            }
            // The integers before the first ':' of the constant's comment are the codes it stands
            // for; when there are none, the constant's value alone is used. For a comment "3, 4,
            // 5: ..." the value must be 3 and the row's first cell must hold exactly 3, 4, 5 in
            // that order. A comment without ':' is read whole.
            const std::string range = c->comment.substr(0, c->comment.find(':'));
            std::vector<long> want = integers_in(range);
            if (want.empty()) want.push_back(c->value);
            if (want.front() != c->value || integers_in(row[0]) != want)
                fail(t.row_sources[i], cat("table ", t.id, ": the codes '", row[0], "' are not those of ", c->name,
                                           " in ", lib.header.file, ':', c->line));
        }
        // Every header constant whose name begins with the table's prefix must be named by some
        // row.
        for (const HeaderConstant &h : lib.header.constants)
            if (h.name.rfind(t.constants, 0) == 0 && named.count(h.name) == 0)
                fail(t.where, cat("table ", t.id, " has no row for ", h.name, " (", lib.header.file, ':', h.line, ")"));
    }

    void longest_texts_in_header(const Library &lib) {
        for (const Row &row : lib.rows) {
            const Function *f = function(lib, row.name);
            if (row.result != Type::String || f == nullptr || !f->longest) continue;
            // The declaration's comment must contain this exact phrase; every declaration with the
            // row's name is checked.
            const std::string words = cat("at most ", *f->longest, " characters");
            for (const HeaderDeclaration &d : lib.header.declarations)
                if (d.name == row.name && d.comment.find(words) == std::string::npos)
                    fail(Source{lib.header.file, d.line},
                         cat(row.name, " writes ", words, " (", lib.descriptions_file, ':', f->where.line,
                             "): the comment beside its declaration must say so"));
        }
    }

    void examples_run_after_set_ups(const Library &lib) {
        std::set<std::string> ids;
        for (const Prelude &p : lib.descriptions.preludes) {
            ids.insert(p.id);
            // A set-up line that is not an assignment or a comment would print output, so it is
            // reported.
            for (const std::string &line : p.script)
                if (!std::regex_match(line, kAssignment))
                    fail(p.where,
                         cat("set-up ", p.id, ": '", line, "' is no assignment (name := ...): it would print"));
        }
        // An example's set-up must be one of its own library's set-ups, not another library's.
        for (const Function &f : lib.descriptions.functions)
            for (const Example &e : f.examples)
                if (!e.prelude.empty() && ids.count(e.prelude) == 0)
                    fail(e.where, cat(f.name, ": an example runs after set-up ", e.prelude, ", which ", lib.name,
                                      " has not ('== preparacao ", e.prelude, ": ...')"));
    }

    void texts_point_at_what_is(const Descriptions &d, const std::string &file) {
        // For the opening, file is empty, so its intro texts are reported with no file name.
        each_text(d, file, [&](const std::string &text, const Source &where) {
            for (const std::string &name : table_names_in(text))
                if (tables_.count(name) == 0) fail(where, cat("no table [", name, "]"));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), kFunctionName); it != std::sregex_iterator();
                 ++it)
                if (rows_.count(it->str()) == 0) fail(where, cat("no report function ", it->str(), " in any table"));
        });
    }

    // A header comment is reported at its first line.
    void header_points_at_tables(const Header &h) {
        for (const HeaderComment &c : h.comments)
            for (const std::string &name : table_names_in(c.text))
                if (tables_.count(name) == 0)
                    fail(Source{h.file, c.first},
                         cat("the comment points at [", name, "], a table the reference has not"));
    }

    /* Every label the page says and every part it introduces, and no
       label it does not know (a misspelt key would be shown as itself). */
    void opening_has_the_pages_words() {
        // Label and section problems are reported against the opening file as a whole.
        const Source opening{r_.opening_file, 0};
        for (const std::string &key : page_labels())
            if (r_.opening.labels.count(key) == 0) fail(opening, cat("no label '", key, "' in its '== rotulos' block"));
        // The reverse direction: a label the page never uses is reported as well.
        for (const auto &[key, text] : r_.opening.labels)
            if (std::find(page_labels().begin(), page_labels().end(), key) == page_labels().end())
                fail(opening, cat("the label '", key, "' is not one the page says"));
        for (const std::string &id : page_parts()) {
            bool found = false;
            for (const Section &s : r_.opening.sections) found = found || s.id == id;
            if (!found) fail(opening, cat("no section '== seccao ", id, ": ...', which opens a part of the page"));
        }
    }

    // Only library tables are counted; the report comes at the second occurrence of an id, so a
    // third copy adds no further message.
    void tables_once() {
        std::map<std::string, int> count;
        for (const Library &lib : r_.libraries)
            for (const Table &t : lib.descriptions.tables)
                if (++count[t.id] == 2) fail(t.where, cat("a second table ", t.id, ": each table stands once"));
    }

    const Reference &r_;
    std::set<std::string> rows_;
    std::map<std::string, const Table *> tables_;
    Problems problems_;
};

}  // namespace

// Names are returned in order of appearance, with repeats kept.
std::vector<std::string> table_names_in(const std::string &text) {
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kTableName); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Each call builds a fresh Checker, so no problems carry over between calls.
Problems check(const Reference &r) { return Checker(r).run(); }

}  // namespace reference
