/*
 * Turns a Reference into one page through a Writer. The page holds a title, the opening's
 * sections, an index, the code tables, the set-up scripts, one entry per described function in
 * each library, and export lists. Every fixed word comes from the opening's labels, filled with
 * values by fill; a missing label shows its key. Page walks the model in that fixed order and
 * turns description text into Spans with spans_of and one shared Anchors. The Writer decides how
 * headings, tables, lists and spans look. Functions with a row but no description appear in
 * neither the index nor the library parts.
 */
#include "tools/reference/render.h"

#include <algorithm>
#include <cctype>

#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

/* The opening's sections that introduce a part the page makes. */
constexpr const char *kTablesPart = "tabelas";
// These section IDs are held back from the opening and shown as the introductions of the tables,
// set-up and exports parts; page_parts lists them.
constexpr const char *kPreludesPart = "preparacoes";
constexpr const char *kExportsPart = "exportacoes";

using Values = std::map<std::string, Spans>;

// Paragraphs and items store line breaks, and the page shows them as blanks.
std::string one_line(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string first_sentence(const Paragraphs &p) {
    if (p.empty()) return {};
    const std::string s = one_line(p.front());
    // Cuts the first paragraph after its first ". ": "Soma dois valores. Devolve" gives "Soma dois
    // valores.". Without such a stop it returns the whole paragraph, and with no paragraphs it
    // returns empty text.
    const auto stop = s.find(". ");
    return stop == std::string::npos ? s : s.substr(0, stop + 1);
}

/* A label's texts between " | ": a table's headings, the kinds of export. */
std::vector<std::string> columns(const std::string &label) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Splits on " | " only, without trimming: "A | B | C" gives three texts, and a label without a
    // bar gives one.
    for (std::size_t bar = label.find(" | "); bar != std::string::npos; bar = label.find(" | ", at)) {
        out.push_back(label.substr(at, bar - at));
        at = bar + 3;
    }
    out.push_back(label.substr(at));
    return out;
}

/* How wide a text shows: UTF-8 continuation bytes take no room. */
std::size_t shown_width(const std::string &s) {
    // Counts bytes that are not 10xxxxxx continuation bytes, so "ção" is 5 bytes and width 3.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(const std::string &s, std::size_t width) {
    // Never cuts: a text wider than width is returned unchanged.
    return cat(s, std::string(width > shown_width(s) ? width - shown_width(s) : 0, ' '));
}

// Byte-by-byte comparison through std::tolower; different lengths never match.
bool same_name(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The first description with exactly this name, or null. The index, entries and export links all
// depend on this lookup.
const Function *described(const Library &lib, const std::string &name) {
    for (const Function &f : lib.descriptions.functions)
        if (f.name == name) return &f;
    return nullptr;
}

class Page {
public:
    // One Anchors, built from the whole reference, is shared by every spans_of call.
    Page(const Reference &r, Writer &out) : r_(r), out_(out), anchors_(r) {}

    // The call order is the page order: out_.start comes first and out_.finish last.
    void run() {
        const std::string title = say_text("titulo", {{"versao", plain(r_.version)}});
        out_.start(title);
        out_.heading(1, "", title);
        for (const Section &s : r_.opening.sections)
            if (std::find(page_parts().begin(), page_parts().end(), s.id) == page_parts().end()) section(s, s.id);
        index();
        tables();
        preludes();
        for (const Library &lib : r_.libraries) library(lib);
        exports();
        out_.finish();
    }

private:
    // A missing label falls back to its key, so a gap in rotulos shows the key on the page.
    std::string label(const std::string &key) const {
        const auto it = r_.opening.labels.find(key);
        return it == r_.opening.labels.end() ? key : it->second;
    }
    Spans say(const std::string &key, const Values &values = {}) const { return fill(label(key), values); }
    // Plain text of a filled label for places that take a string, such as headings; span
    // formatting is lost.
    std::string say_text(const std::string &key, const Values &values = {}) const {
        std::string s;
        for (const Span &span : say(key, values)) s += span.text;
        return s;
    }

    /* A paragraph's lines up to its first "- " line, then a list of the
       items those lines start. */
    void prose(const Paragraphs &paragraphs, const std::string &library) {
        for (const std::string &p : paragraphs) {
            // list is 0 when the paragraph starts with "- ", otherwise the offset of the first
            // "\n- ", or npos. Text before the list becomes a paragraph, and each "- " line with
            // the lines after it becomes one item. "Intro\n- a\n- b" gives paragraph "Intro" and
            // items "a" and "b".
            const std::size_t list = p.rfind("- ", 0) == 0 ? 0 : p.find("\n- ");
            if (list != 0) out_.paragraph(spans_of(one_line(p.substr(0, list)), library, anchors_));
            if (list == std::string::npos) continue;
            std::vector<Spans> items;
            for (std::size_t at = list == 0 ? 0 : list + 1; at < p.size();) {
                const auto next = p.find("\n- ", at);
                // at points at an item's '-'; the item skips "- " and ends before the '\n' of the
                // next item.
                const std::string item = p.substr(at + 2, next == std::string::npos ? next : next - at - 2);
                items.push_back(spans_of(one_line(item), library, anchors_));
                at = next == std::string::npos ? p.size() : next + 1;
            }
            out_.list(items);
        }
    }

    void section(const Section &s, const std::string &anchor) {
        out_.heading(2, anchor, s.title);
        prose(s.text, "");
    }

    /* A part the page makes, under the opening's section of its name. */
    void part(const char *id) {
        // Shows every opening section with this ID; if there is none, the part has no heading of
        // its own.
        for (const Section &s : r_.opening.sections)
            if (s.id == id) section(s, id);
    }

    void index() {
        out_.heading(2, "indice", label("indice"));
        out_.search_box(label("procurar"));
        std::vector<std::vector<Spans>> rows;
        // Rows follow library order, then table order, and only described rows appear; the third
        // column is the description's first sentence.
        for (const Library &lib : r_.libraries)
            for (const Row &row : lib.rows)
                if (const Function *f = described(lib, row.name))
                    rows.push_back({link(row.name, Anchors::function(lib.name, row.name)), plain(lib.name),
                                    spans_of(first_sentence(f->description), lib.name, anchors_)});
        out_.table(columns(label("indice_colunas")), rows);
    }

    void tables() {
        part(kTablesPart);
        for (const Library &lib : r_.libraries)
            for (const Table &t : lib.descriptions.tables) {
                out_.heading(3, Anchors::table(t.id), t.id);
                out_.paragraph(strong(t.title) + plain(cat(" (", lib.name, ")")));
                prose(t.text, lib.name);
                std::vector<std::vector<Spans>> rows;
                // The first stored row is the heading, so the body starts at index 1; a table with
                // no rows gets no table.
                for (std::size_t i = 1; i < t.rows.size(); ++i) {
                    rows.emplace_back();
                    for (const std::string &cell : t.rows[i]) {
                        // With constantes set, the cell at index 1 of each row names a header
                        // constant and is shown as code rather than parsed text.
                        const bool constant = !t.constants.empty() && rows.back().size() == 1;
                        rows.back().push_back(constant ? code(cell) : spans_of(cell, lib.name, anchors_));
                    }
                }
                if (!t.rows.empty()) out_.table(t.rows.front(), rows);
                // Tables have only written notes, so no derived notes are passed.
                notes(t.notes, {}, lib.name);
            }
    }

    void preludes() {
        part(kPreludesPart);
        for (const Library &lib : r_.libraries)
            for (const Prelude &p : lib.descriptions.preludes) {
                out_.heading(3, Anchors::prelude(lib.name, p.id), cat(p.id, ": ", p.title, " (", lib.name, ")"));
                prose(p.text, lib.name);
                out_.code(p.script);
            }
    }

    void library(const Library &lib) {
        out_.heading(2, lib.name, lib.name);
        prose(lib.descriptions.intro, lib.name);
        // Entries follow the rows file's order; a description whose name has no row is not shown.
        for (const Row &row : lib.rows)
            if (const Function *f = described(lib, row.name)) entry(lib, row, *f);
    }

    static const Export *exported(const Library &lib, const std::string &name) {
        for (const Export &e : lib.exports)
            if (e.name == name) return &e;
        return nullptr;
    }

    /* The plain and proxy exports of the same name behind the prefix. */
    Spans twins(const Library &lib, const Row &row) const {
        // Row names start with "CRW" because read_row refuses others, so the base is the rest of
        // the name. For CRWSoma, an export named "soma" in any case or exactly "CRUFLPROXY_Soma"
        // matches. Matches are joined with ", " with their ordinals; no match gives empty spans.
        const std::string base = row.name.substr(3);
        Spans list;
        for (const Export &e : lib.exports)
            if (same_name(e.name, base) || e.name == "CRUFLPROXY_" + base)
                list = list + (list.empty() ? Spans{} : plain(", ")) + code(e.name) + plain(" (") +
                       say("ordinal", {{"ordinal", plain(std::to_string(e.ordinal))}}) + plain(")");
        return list.empty() ? list : say("gemeas", {{"lista", list}});
    }

    /* What the table row itself tells: places and names it lacks, a name
       another library's table has too. */
    std::vector<Spans> derived_notes(const Library &lib, const Row &row, const Function &f) const {
        std::vector<Spans> notes;
        const std::string n = std::to_string(row.parameters.size());
        // A mismatch between template places and parameter count is noted only for functions that
        // have parameters.
        if (row.template_slots != static_cast<int>(row.parameters.size()) && !row.parameters.empty())
            notes.push_back(say("nota_modelo", {{"modelo", code(row.templ)},
                                                {"lugares", plain(std::to_string(row.template_slots))},
                                                {"parametros", plain(n)}}));
        // Walks the described parameters in order while matching example names in order. Each
        // unmatched parameter is listed with its 1-based position: parameters A, B, C with example
        // names A, C give "B (2)".
        if (row.example_names.size() < f.parameters.size()) {
            Spans missing;
            std::size_t next = 0;
            for (std::size_t i = 0; i < f.parameters.size(); ++i) {
                if (next < row.example_names.size() && f.parameters[i].name == row.example_names[next]) {
                    ++next;
                    continue;
                }
                missing = missing + (missing.empty() ? Spans{} : plain(", ")) + code(f.parameters[i].name) +
                          plain(cat(" (", i + 1, ')'));
            }
            notes.push_back(say("nota_nomes", {{"nomeados", plain(std::to_string(row.example_names.size()))},
                                               {"parametros", plain(n)},
                                               {"em_falta", missing}}));
        }
        // Adds one note per other library with a row of the same name. Libraries are compared by
        // address, so lib must be an element of r_.libraries, as it is when this is reached from
        // library().
        for (const Library &other : r_.libraries)
            for (const Row &r : other.rows)
                if (&other != &lib && r.name == row.name)
                    notes.push_back(say("nota_partilhada", {{"biblioteca", plain(other.name)},
                                                            {"chamada", code(cat(lib.name, '.', row.name, "()"))}}));
        return notes;
    }

    void notes(const std::vector<std::string> &written, std::vector<Spans> items, const std::string &library) {
        // Derived notes come first, then the written ones; with neither, nothing is output.
        for (const std::string &n : written) items.push_back(spans_of(n, library, anchors_));
        if (!items.empty()) out_.list(items);
    }

    /* The row as the formula editor shows it, under the labels of its
       three texts. */
    void row_as_shown(const Row &row) {
        // quadro gives the three captions, and resize pads missing ones with empty text or drops
        // extra ones. width is the widest caption plus two, which leaves room for ':' and at least
        // one blank: "Definição", "Modelo" and "Exemplo" give 11.
        std::vector<std::string> names = columns(label("quadro"));
        names.resize(3);
        std::size_t width = 0;
        for (const std::string &n : names) width = std::max(width, shown_width(n) + 2);
        const std::string texts[] = {row.definition, row.templ, row.example};
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < names.size() && i < 3; ++i)
            lines.push_back(cat(padded(names[i] + ":", width), texts[i]));
        out_.code(lines);
    }

    void entry(const Library &lib, const Row &row, const Function &f) {
        // The same anchor serves as the entry id and the heading anchor. Parts follow in page
        // order: export status, row, description, parameters, result, maximum, notes, examples and
        // twin exports.
        const std::string id = Anchors::function(lib.name, row.name);
        out_.begin_entry(id);
        out_.heading(3, id, row.name);
        const Export *e = exported(lib, row.name);
        out_.paragraph(say("linha", {{"linha", plain(std::to_string(row.position))}, {"biblioteca", plain(lib.name)}}) +
                       plain(" ") +
                       (e != nullptr ? say("exportada", {{"biblioteca", plain(lib.name)},
                                                         {"ordinal", plain(std::to_string(e->ordinal))}})
                                     : say("nao_exportada")));
        row_as_shown(row);
        prose(f.description, lib.name);
        parameters(lib, row, f);
        // The result's type comes from the row and its meaning from the description.
        out_.paragraph(strong(label("devolve")) + plain(cat(" (", ufengine::type_name(row.result), "): ")) +
                       spans_of(f.result, lib.name, anchors_));
        // Shown only when the description gave maximo.
        if (f.longest) out_.paragraph(say("maximo", {{"maximo", plain(std::to_string(*f.longest))}}));
        std::vector<Spans> derived = derived_notes(lib, row, f);
        // The notes heading appears only when there are notes, while the examples heading always
        // appears, even without examples.
        if (!derived.empty() || !f.notes.empty()) out_.heading(4, "", label("notas"));
        notes(f.notes, std::move(derived), lib.name);
        out_.heading(4, "", label("exemplos"));
        for (const Example &x : f.examples) {
            Spans head = strong(x.title);
            // An example with a set-up ID links to that set-up's anchor in this library.
            if (!x.prelude.empty())
                head = head + plain(" ") +
                       say("depois", {{"preparacao", link(x.prelude, Anchors::prelude(lib.name, x.prelude))}});
            out_.paragraph(head);
            out_.example(x.lines);
        }
        const Spans t = twins(lib, row);
        if (!t.empty()) out_.paragraph(t);
        out_.end_entry();
    }

    void parameters(const Library &lib, const Row &row, const Function &f) {
        out_.heading(4, "", label("parametros"));
        // With no described parameters, the sem_parametros text replaces the table.
        if (f.parameters.empty()) return out_.paragraph(say("sem_parametros"));
        std::vector<std::vector<Spans>> rows;
        for (std::size_t i = 0; i < f.parameters.size(); ++i) {
            // Types are matched by position; a described parameter beyond the row's parameters
            // shows "?".
            const char *type = i < row.parameters.size() ? ufengine::type_name(row.parameters[i]) : "?";
            rows.push_back({plain(std::to_string(i + 1)), code(f.parameters[i].name), plain(type),
                            spans_of(f.parameters[i].text, lib.name, anchors_)});
        }
        out_.table(columns(label("parametros_colunas")), rows);
    }

    /* Entry points, proxies, report functions and the plain exports, in
       the order of the label's kinds. */
    std::string kind(const Export &e) const {
        const std::vector<std::string> kinds = columns(label("especies"));
        // Prefixes are tested in the order UF, CRUFLPROXY_, CRW, then anything else. An index
        // beyond the label's kinds gives empty text.
        const std::size_t k = e.name.rfind("UF", 0) == 0            ? 0
                              : e.name.rfind("CRUFLPROXY_", 0) == 0 ? 1
                              : e.name.rfind("CRW", 0) == 0         ? 2
                                                                    : 3;
        return k < kinds.size() ? kinds[k] : std::string();
    }

    void exports() {
        part(kExportsPart);
        for (const Library &lib : r_.libraries) {
            out_.heading(3, Anchors::exports(lib.name), say_text("exportacoes_de", {{"biblioteca", plain(lib.name)}}));
            // Sorting happens on a copy, which leaves the library's own list in the order it was
            // read.
            std::vector<Export> sorted = lib.exports;
            std::sort(sorted.begin(), sorted.end(),
                      [](const Export &a, const Export &b) { return a.ordinal < b.ordinal; });
            std::vector<std::vector<Spans>> rows;
            for (const Export &e : sorted) {
                // Described exports link to their entry, and other exports show as code.
                const Spans name = described(lib, e.name) != nullptr ? link(e.name, Anchors::function(lib.name, e.name))
                                                                     : code(e.name);
                // The last column is empty when the export line gave no function name.
                rows.push_back({plain(std::to_string(e.ordinal)), name, plain(std::to_string(e.bytes)), plain(kind(e)),
                                e.function.empty() ? Spans{} : code(e.function)});
            }
            out_.table(columns(label("exportacoes_colunas")), rows);
        }
    }

    const Reference &r_;
    Writer &out_;
    Anchors anchors_;
};

}  // namespace

// Joins the spans, each rendered by the writer's formatter for its kind.
std::string Writer::inline_text(const Spans &spans) const {
    std::string s;
    for (const Span &span : spans) {
        switch (span.kind) {
        case Span::Kind::Text: s += text_span(span.text); break;
        case Span::Kind::Code: s += code_span(span.text); break;
        case Span::Kind::Strong: s += strong_span(span.text); break;
        case Span::Kind::Link: s += link_span(span.text, span.target); break;
        }
    }
    return s;
}

// The label keys Page asks for through label, say and say_text.
const std::vector<std::string> &page_labels() {
    static const std::vector<std::string> kLabels = {
        "titulo",         "indice",        "procurar",   "indice_colunas", "linha",
        "exportada",      "nao_exportada", "quadro",     "parametros",     "parametros_colunas",
        "sem_parametros", "devolve",       "maximo",     "notas",          "exemplos",
        "depois",         "ordinal",       "gemeas",     "exportacoes_de", "exportacoes_colunas",
        "especies",       "nota_modelo",   "nota_nomes", "nota_partilhada"};
    return kLabels;
}

// The section IDs that introduce page parts; run leaves them out among the opening sections.
const std::vector<std::string> &page_parts() {
    static const std::vector<std::string> kParts = {kTablesPart, kPreludesPart, kExportsPart};
    return kParts;
}

// The Page holds references to r and out and lasts only for this call.
void render(const Reference &r, Writer &out) { Page(r, out).run(); }

}  // namespace reference
