#include "tools/reference/render.h"

#include <algorithm>
#include <cctype>

#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

/* The page's own words; everything else it says comes from the texts. */
// clang-format off
struct Labels {
    const char *title = "Refer\xC3\xAAncia das fun\xC3\xA7\xC3\xB5" "es de relat\xC3\xB3rio";
    const char *version = "vers\xC3\xA3o";
    const char *index = "\xC3\x8Dndice";
    const char *search = "Procurar uma fun\xC3\xA7\xC3\xA3o (nome ou palavra):";
    const char *function = "Fun\xC3\xA7\xC3\xA3o";
    const char *library = "Biblioteca";
    const char *summary = "Resumo";
    const char *tables = "Tabelas de c\xC3\xB3" "digos";
    const char *preludes = "Prepara\xC3\xA7\xC3\xB5" "es dos exemplos";
    const char *definition = "Defini\xC3\xA7\xC3\xA3o: ";
    const char *templ =      "Modelo:    ";
    const char *example =    "Exemplo:   ";
    const char *parameters = "Par\xC3\xA2metros";
    const char *number = "N\xC2\xBA";
    const char *name = "Nome";
    const char *type = "Tipo";
    const char *meaning = "Significado";
    const char *none = "N\xC3\xA3o tem par\xC3\xA2metros.";
    const char *returns = "Devolve";
    const char *longest = "Texto mais longo: ";
    const char *characters = " caracteres.";
    const char *notes = "Notas";
    const char *examples = "Exemplos";
    const char *after = " (depois da prepara\xC3\xA7\xC3\xA3o ";
    const char *row = "Linha ";
    const char *of_table = " da tabela de fun\xC3\xA7\xC3\xB5" "es de ";
    const char *shown = ", como o editor de f\xC3\xB3rmulas a mostra. ";
    const char *exported = " exporta-a tamb\xC3\xA9m por este nome (ordinal ";
    const char *hidden = "S\xC3\xB3 a tabela de fun\xC3\xA7\xC3\xB5" "es a alcan\xC3\xA7" "a: n\xC3\xA3o \xC3\xA9 exportada por este nome.";
    const char *twins = "O mesmo servi\xC3\xA7o noutras exporta\xC3\xA7\xC3\xB5" "es: ";
    const char *ordinal = "ordinal ";
    const char *ordinal_column = "Ordinal";
    const char *exports_part = "Exporta\xC3\xA7\xC3\xB5" "es";
    const char *exports = "Exporta\xC3\xA7\xC3\xB5" "es de ";
    const char *bytes = "Bytes de argumentos (32 bits)";
    const char *kind = "Esp\xC3\xA9" "cie";
    const char *c_function = "Fun\xC3\xA7\xC3\xA3o C";
    const char *entry_point = "ponto de entrada do motor";
    const char *plain_export = "exporta\xC3\xA7\xC3\xA3o simples";
    const char *proxy = "proxy";
    const char *report = "fun\xC3\xA7\xC3\xA3o de relat\xC3\xB3rio";
    const char *slots = "O modelo, ";
    const char *offers = "oferece ";
    const char *slots_for = " lugares para ";
    const char *slots_end = " par\xC3\xA2metros: vale a defini\xC3\xA7\xC3\xA3o.";
    const char *named = "O texto de exemplo da tabela nomeia ";
    const char *named_of = " dos ";
    const char *named_not = " par\xC3\xA2metros; n\xC3\xA3o nomeia ";
    const char *named_end = ", que \xC3\xA9 preciso dar na mesma.";
    const char *shared = "A tabela de ";
    const char *shared_too = " tem uma fun\xC3\xA7\xC3\xA3o com o mesmo nome: no ufhost, com as duas bibliotecas carregadas, escreve-se ";
};
// clang-format on
const Labels kSay;

const char *type_name(Type t) {
    switch (t) {
    case Type::Number: return "Number";
    case Type::String: return "String";
    case Type::Boolean: return "Boolean";
    }
    return "?";
}

/* The opening text's sections that introduce a part the page makes. */
constexpr const char *kTablesSection = "tabelas";
constexpr const char *kPreludesSection = "preparacoes";
constexpr const char *kExportsSection = "exportacoes";

bool generated_part(const std::string &id) {
    return id == kTablesSection || id == kPreludesSection || id == kExportsSection;
}

std::string one_line(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string first_sentence(const Paragraphs &p) {
    if (p.empty()) return {};
    const std::string s = one_line(p.front());
    const auto stop = s.find(". ");
    return stop == std::string::npos ? s : s.substr(0, stop + 1);
}

class Page {
public:
    Page(const Reference &r, Writer &out) : r_(r), out_(out), anchors_(r) {}

    void run() {
        const std::string title =
            cat(kSay.title, " \xE2\x80\x94 sumlib, monlib, fxlib, ", kSay.version, ' ', r_.version);
        out_.start(title);
        out_.heading(1, "", title);
        for (const Section &s : r_.opening.sections)
            if (!generated_part(s.id)) section(s);
        index();
        tables();
        preludes();
        for (const Library &lib : r_.libraries) library(lib);
        exports();
        out_.finish();
    }

private:
    /* A paragraph's lines up to its first "- " line, then a list of the
       items those lines start. */
    void prose(const Paragraphs &paragraphs, const std::string &library) {
        for (const std::string &p : paragraphs) {
            const std::size_t list = p.rfind("- ", 0) == 0 ? 0 : p.find("\n- ");
            if (list != 0) out_.paragraph(spans_of(one_line(p.substr(0, list)), library, anchors_));
            if (list == std::string::npos) continue;
            std::vector<Spans> items;
            for (std::size_t at = list == 0 ? 0 : list + 1; at < p.size();) {
                const auto next = p.find("\n- ", at);
                const std::string item = p.substr(at + 2, next == std::string::npos ? next : next - at - 2);
                items.push_back(spans_of(one_line(item), library, anchors_));
                at = next == std::string::npos ? p.size() : next + 1;
            }
            out_.list(items);
        }
    }

    const Section *opening_section(const std::string &id) const {
        for (const Section &s : r_.opening.sections)
            if (s.id == id) return &s;
        return nullptr;
    }

    /* A part the page makes, under the title and text the opening gives it. */
    void part(const std::string &id, const std::string &anchor, const std::string &title) {
        const Section *s = opening_section(id);
        out_.heading(2, anchor, s != nullptr ? s->title : title);
        if (s != nullptr) prose(s->text, "");
    }

    void section(const Section &s) {
        out_.heading(2, s.id, s.title);
        prose(s.text, "");
    }

    void index() {
        out_.heading(2, "indice", kSay.index);
        out_.search_box(kSay.search);
        std::vector<std::vector<Spans>> rows;
        for (const Library &lib : r_.libraries)
            for (const Row &row : lib.rows)
                if (const Function *f = function(lib, row.name))
                    rows.push_back({link(row.name, Anchors::function(lib.name, row.name)), plain(lib.name),
                                    spans_of(first_sentence(f->description), lib.name, anchors_)});
        out_.table({kSay.function, kSay.library, kSay.summary}, rows);
    }

    void tables() {
        part(kTablesSection, "tabelas", kSay.tables);
        for (const Library &lib : r_.libraries)
            for (const Table &t : lib.descriptions.tables) {
                out_.heading(3, Anchors::table(t.id), t.id);
                out_.paragraph(strong(t.title) + plain(cat(" (", lib.name, ")")));
                prose(t.text, lib.name);
                if (!t.rows.empty()) {
                    std::vector<std::vector<Spans>> rows;
                    for (std::size_t i = 1; i < t.rows.size(); ++i) {
                        rows.emplace_back();
                        for (const std::string &cell : t.rows[i])
                            rows.back().push_back(spans_of(cell, lib.name, anchors_));
                    }
                    out_.table(t.rows.front(), rows);
                }
                notes_list(t.notes, {}, lib.name);
            }
    }

    void preludes() {
        part(kPreludesSection, "preparacoes", kSay.preludes);
        for (const Library &lib : r_.libraries)
            for (const Prelude &p : lib.descriptions.preludes) {
                out_.heading(3, Anchors::prelude(lib.name, p.id), cat(p.id, ": ", p.title, " (", lib.name, ")"));
                prose(p.text, lib.name);
                out_.code(p.script);
            }
    }

    static const Function *function(const Library &lib, const std::string &name) {
        for (const Function &f : lib.descriptions.functions)
            if (f.name == name) return &f;
        return nullptr;
    }

    void library(const Library &lib) {
        out_.heading(2, lib.name, lib.name);
        prose(lib.descriptions.intro, lib.name);
        for (const Row &row : lib.rows)
            if (const Function *f = function(lib, row.name)) entry(lib, row, *f);
    }

    const Export *exported(const Library &lib, const std::string &name) const {
        for (const Export &e : lib.exports)
            if (e.name == name) return &e;
        return nullptr;
    }

    static bool same_name(const std::string &a, const std::string &b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    /* The plain and proxy exports of the same name behind the prefix. */
    Spans twins(const Library &lib, const Row &row) const {
        const std::string base = row.name.substr(3);
        Spans out;
        for (const Export &e : lib.exports)
            if (same_name(e.name, base) || e.name == "CRUFLPROXY_" + base)
                out = out + (out.empty() ? plain(kSay.twins) : plain(", ")) + code(e.name) +
                      plain(cat(" (", kSay.ordinal, e.ordinal, ')'));
        return out.empty() ? out : out + plain(".");
    }

    std::vector<std::string> derived_notes(const Library &lib, const Row &row, const Function &f) const {
        std::vector<std::string> notes;
        const int n = static_cast<int>(row.parameters.size());
        if (row.template_slots != n && n > 0)
            notes.push_back(cat(kSay.slots, '`', row.templ, "`, ", kSay.offers, row.template_slots, kSay.slots_for, n,
                                kSay.slots_end));
        if (row.example_names.size() < f.parameters.size()) {
            std::string missing;
            std::size_t next = 0;
            for (std::size_t i = 0; i < f.parameters.size(); ++i) {
                if (next < row.example_names.size() && f.parameters[i].name == row.example_names[next]) {
                    ++next;
                    continue;
                }
                missing += cat(missing.empty() ? "" : ", ", f.parameters[i].name, " (", i + 1, ')');
            }
            notes.push_back(
                cat(kSay.named, row.example_names.size(), kSay.named_of, n, kSay.named_not, missing, kSay.named_end));
        }
        for (const Library &other : r_.libraries)
            if (&other != &lib)
                for (const Row &r : other.rows)
                    if (r.name == row.name)
                        notes.push_back(
                            cat(kSay.shared, other.name, kSay.shared_too, '`', lib.name, '.', row.name, "()`."));
        return notes;
    }

    void notes_list(const std::vector<std::string> &notes, const std::vector<std::string> &derived,
                    const std::string &library) {
        if (notes.empty() && derived.empty()) return;
        std::vector<Spans> items;
        for (const std::string &n : derived) items.push_back(spans_of(n, library, anchors_));
        for (const std::string &n : notes) items.push_back(spans_of(n, library, anchors_));
        out_.list(items);
    }

    void entry(const Library &lib, const Row &row, const Function &f) {
        const std::string id = Anchors::function(lib.name, row.name);
        out_.begin_entry(id);
        out_.heading(3, id, row.name);
        const Export *e = exported(lib, row.name);
        out_.paragraph(plain(cat(kSay.row, row.position, kSay.of_table, lib.name, kSay.shown)) +
                       (e != nullptr ? plain(cat(lib.name, kSay.exported, e->ordinal, ").")) : plain(kSay.hidden)));
        out_.code({kSay.definition + row.definition, kSay.templ + row.templ, kSay.example + row.example});
        prose(f.description, lib.name);
        parameters(lib, row, f);
        out_.paragraph(strong(kSay.returns) + plain(cat(" (", type_name(row.result), "): ")) +
                       spans_of(f.result, lib.name, anchors_));
        if (f.longest) out_.paragraph(plain(cat(kSay.longest, *f.longest, kSay.characters)));
        const std::vector<std::string> derived = derived_notes(lib, row, f);
        if (!derived.empty() || !f.notes.empty()) out_.heading(4, "", kSay.notes);
        notes_list(f.notes, derived, lib.name);
        out_.heading(4, "", kSay.examples);
        for (const Example &x : f.examples) {
            Spans head = strong(x.title);
            if (!x.prelude.empty())
                head = head + plain(kSay.after) + link(x.prelude, Anchors::prelude(lib.name, x.prelude)) + plain(")");
            out_.paragraph(head);
            out_.example(x.lines);
        }
        const Spans t = twins(lib, row);
        if (!t.empty()) out_.paragraph(t);
        out_.end_entry();
    }

    void parameters(const Library &lib, const Row &row, const Function &f) {
        out_.heading(4, "", kSay.parameters);
        if (f.parameters.empty()) return out_.paragraph(plain(kSay.none));
        std::vector<std::vector<Spans>> rows;
        for (std::size_t i = 0; i < f.parameters.size(); ++i) {
            const char *type = i < row.parameters.size() ? type_name(row.parameters[i]) : "?";
            rows.push_back({plain(std::to_string(i + 1)), code(f.parameters[i].name), plain(type),
                            spans_of(f.parameters[i].text, lib.name, anchors_)});
        }
        out_.table({kSay.number, kSay.name, kSay.type, kSay.meaning}, rows);
    }

    const char *kind(const Export &e) const {
        if (e.name.rfind("UF", 0) == 0) return kSay.entry_point;
        if (e.name.rfind("CRUFLPROXY_", 0) == 0) return kSay.proxy;
        if (e.name.rfind("CRW", 0) == 0) return kSay.report;
        return kSay.plain_export;
    }

    void exports() {
        part(kExportsSection, "exportacoes", kSay.exports_part);
        for (const Library &lib : r_.libraries) {
            out_.heading(3, Anchors::exports(lib.name), cat(kSay.exports, lib.name));
            std::vector<Export> sorted = lib.exports;
            std::sort(sorted.begin(), sorted.end(),
                      [](const Export &a, const Export &b) { return a.ordinal < b.ordinal; });
            std::vector<std::vector<Spans>> rows;
            for (const Export &e : sorted) {
                const Spans name =
                    function(lib, e.name) != nullptr ? link(e.name, Anchors::function(lib.name, e.name)) : code(e.name);
                rows.push_back({plain(std::to_string(e.ordinal)), name, plain(std::to_string(e.bytes)), plain(kind(e)),
                                e.function.empty() ? Spans{} : code(e.function)});
            }
            out_.table({kSay.ordinal_column, kSay.name, kSay.bytes, kSay.kind, kSay.c_function}, rows);
        }
    }

    const Reference &r_;
    Writer &out_;
    Anchors anchors_;
};

}  // namespace

void render(const Reference &r, Writer &out) { Page(r, out).run(); }

}  // namespace reference
