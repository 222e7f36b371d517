// The function reference's generator: each check on small sources that
// hold one fault, the description file's reader, the examples' script and
// the comparison of what the host printed.  The real sources are checked
// by the build itself, which stops on any of these messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/reference/check.h"
#include "tools/reference/examples.h"
#include "tools/reference/read.h"
#include "tools/reference/render.h"

namespace {

using reference::Problems;

// clang-format off
const char *kRows =
    "# a comment\n"
    "Number CRWArredonda       ( Number, Number ) | CRWArredonda( !,  ) | CRWArredonda ( Valor, Decimais )\n"
    "String CRWParaTexto       ( Number ) | CRWParaTexto( !,  ) | CRWParaTexto ( Numero )\n"
    "Number CRWInsereLinha ( Number, Number, Number ) | CRWInsereLinha( !, ) | CRWInsereLinha ( Apontador, TipoLinha )\n";

const char *kExports =
    "CRWArredonda      80   4\n"
    "arredonda        137  12\n"
    "_extenso@20      136  20  extenso\n";

const char *kHeader =
    "enum {\n"
    "    SUMLIB_MERCADORIA = 10, /* 10 to 19: goods */\n"
    "    SUMLIB_PORTES = 50      /* shipping */\n"
    "};\n"
    "/* Rounds to Casas decimals [Arred]. */\n"
    "UFEXTERN double UFAPI arredonda(double Valor, int32_t Casas);\n"
    "/* String: the number in digits, at most 10 characters. */\n"
    "UFEXTERN int32_t UFAPI CRWParaTexto(void *block);\n";

const char *kDescriptions =
    "# sumlib (UTF-8)\n"
    "== biblioteca\n"
    "A biblioteca de ensaio.\n"
    "\n"
    "== tabela TipoLinha: Tipos de linha\n"
    "constantes: SUMLIB_\n"
    "| C\xC3\xB3" "digo | Constante | Linha |\n"
    "| 10 a 19 | SUMLIB_MERCADORIA | mercadoria |\n"
    "| 50 | SUMLIB_PORTES | portes |\n"
    "\n"
    "== tabela Arred: Casas decimais\n"
    "| Casas | Arredonda a |\n"
    "| 2 | c\xC3\xAAntimos |\n"
    "\n"
    "== preparacao Doc: Um documento\n"
    "  > h := 1\n"
    "\n"
    "== CRWArredonda\n"
    "Arredonda ([Arred]).\n"
    "\n"
    "param Valor: o valor.\n"
    "param Decimais: as casas.\n"
    "devolve: o valor arredondado.\n"
    "exemplo: Metade\n"
    "  > CRWArredonda(2.5, 0)\n"
    "  3\n"
    "\n"
    "== CRWParaTexto\n"
    "Escreve o n\xC3\xBAmero.\n"
    "\n"
    "param Numero: o n\xC3\xBAmero.\n"
    "devolve: o texto.\n"
    "maximo: 10\n"
    "exemplo: Zero\n"
    "  > CRWParaTexto(0)\n"
    "  0\n"
    "\n"
    "== CRWInsereLinha\n"
    "Insere uma linha ([TipoLinha]).\n"
    "\n"
    "param Apontador: o registo.\n"
    "param TipoLinha: o tipo.\n"
    "param Qnt: a quantidade.\n"
    "devolve: 0.\n"
    "exemplo Doc: Uma linha\n"
    "  > CRWInsereLinha(h, 10, 1)\n"
    "  0\n";
// clang-format on

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/* The reference's opening: every label the page says, as its own key, and
   the sections of the parts it makes. */
std::string opening_text() {
    std::string s = "== rotulos\n";
    for (const std::string &key : reference::page_labels()) s += key + ": " + key + "\n";
    for (const std::string &part : reference::page_parts()) s += "\n== seccao " + part + ": " + part + "\n";
    return s;
}

/* One library's sources and the opening, as the build reads them, each
   test changing one of them in one way. */
struct Sources {
    std::string name = "sumlib";
    std::string rows = kRows, exports = kExports, header = kHeader, descriptions = kDescriptions;
    std::string opening = opening_text();

    reference::Library library(Problems &problems) const {
        reference::Library lib;
        lib.name = name;
        lib.descriptions_file = name + "/reference.txt";
        lib.rows = reference::read_rows(rows, name + "/rows.txt", problems);
        lib.exports = reference::read_exports(exports, name + "/exports.txt", problems);
        lib.descriptions = reference::read_descriptions(descriptions, lib.descriptions_file, problems);
        lib.header = reference::read_header(header, "include/" + name + ".h");
        return lib;
    }
};

reference::Reference reference_of(const std::vector<Sources> &libraries, Problems &problems) {
    reference::Reference r;
    r.version = "9.8.7";
    r.opening_file = "intro.txt";
    r.opening = reference::read_descriptions(libraries.front().opening, r.opening_file, problems);
    for (const Sources &s : libraries) r.libraries.push_back(s.library(problems));
    return r;
}

Problems problems_of(const std::vector<Sources> &libraries) {
    Problems problems;
    const reference::Reference r = reference_of(libraries, problems);
    return problems.empty() ? reference::check(r) : problems;
}

/* One fault: a change to one source and the messages it must give. */
struct Fault {
    const char *what;
    std::string Sources::*source;
    std::string from, to;
    Problems messages;
};

void expect_each_named(const std::vector<Fault> &faults) {
    EXPECT_EQ(problems_of({Sources{}}), Problems{}) << "the sources without a fault";
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.what);
        Sources s;
        s.*f.source = replaced(s.*f.source, f.from, f.to);
        EXPECT_EQ(problems_of({s}), f.messages);
    }
}

const std::string kLastRow = "CRWInsereLinha ( Apontador, TipoLinha )\n";
const std::string kLastExample = "  > CRWInsereLinha(h, 10, 1)\n  0\n";
const std::string kTextLongest = "/* String: the number in digits, at most 10 characters. */\n";

TEST(Descriptions, EachFaultIsNamedWhereItIs) {
    expect_each_named({
        {"a row without a description",
         &Sources::rows,
         kLastRow,
         kLastRow + "Number CRWNova ( ) | CRWNova() | CRWNova ()\n",
         {"sumlib/rows.txt:5: CRWNova has no description: add a block '== CRWNova' to sumlib/reference.txt"}},
        {"a description without a row",
         &Sources::descriptions,
         kLastExample,
         kLastExample +
             "\n== CRWVelha\nJ\xC3\xA1 n\xC3\xA3o existe.\n\ndevolve: nada.\nexemplo: x\n  > CRWVelha()\n  0\n",
         {"sumlib/reference.txt:49: CRWVelha is described, but sumlib's function table (rows.txt) has no row "
          "CRWVelha"}},
        {"a parameter fewer",
         &Sources::descriptions,
         "param Qnt: a quantidade.\n",
         "",
         {"sumlib/reference.txt:38: CRWInsereLinha takes 3 parameters (sumlib's rows.txt), 2 are described ('param')"}},
        {"a parameter named otherwise",
         &Sources::descriptions,
         "param TipoLinha:",
         "param Tipo:",
         {"sumlib/reference.txt:38: CRWInsereLinha: the parameters described are not named as the example text names "
          "them (CRWInsereLinha ( Apontador, TipoLinha ))"}},
        {"a String without its longest text",
         &Sources::descriptions,
         "maximo: 10\n",
         "",
         {"sumlib/reference.txt:28: CRWParaTexto gives a String: 'maximo' must say its longest text"}},
        {"a longest text where there is no text",
         &Sources::descriptions,
         "devolve: o valor arredondado.\n",
         "devolve: o valor.\nmaximo: 3\n",
         {"sumlib/reference.txt:18: CRWArredonda gives no String: no 'maximo'"}},
        {"an example after an unknown set-up",
         &Sources::descriptions,
         "exemplo Doc:",
         "exemplo Outro:",
         {"sumlib/reference.txt:45: CRWInsereLinha: an example runs after set-up Outro, which sumlib has not "
          "('== preparacao Outro: ...')"}},
        {"a set-up that prints",
         &Sources::descriptions,
         "  > h := 1\n",
         "  > h := 1\n  > CRWArredonda(1, 0)\n",
         {"sumlib/reference.txt:15: set-up Doc: 'CRWArredonda(1, 0)' is no assignment (name := ...): it would print"}},
        {"a function that no table has",
         &Sources::descriptions,
         "devolve: 0.\n",
         "devolve: 0, como CRWInsereLinhas.\n",
         {"sumlib/reference.txt:38: no report function CRWInsereLinhas in any table"}},
        {"a label the page says, missing",
         &Sources::opening,
         "titulo: titulo\n",
         "",
         {"intro.txt: no label 'titulo' in its '== rotulos' block"}},
        {"a label the page does not say",
         &Sources::opening,
         "indice: indice\n",
         "indice: indice\nindise: x\n",
         {"intro.txt: the label 'indise' is not one the page says"}},
        {"a part without its section",
         &Sources::opening,
         "\n== seccao tabelas: tabelas\n",
         "",
         {"intro.txt: no section '== seccao tabelas: ...', which opens a part of the page"}},
    });
}

TEST(Tables, EachFaultIsNamedWhereItIs) {
    expect_each_named({
        {"codes other than the constant's",
         &Sources::descriptions,
         "| 10 a 19 |",
         "| 10 a 18 |",
         {"sumlib/reference.txt:8: table TipoLinha: the codes '10 a 18' are not those of SUMLIB_MERCADORIA in "
          "include/sumlib.h:2"}},
        {"a constant of another value",
         &Sources::header,
         "SUMLIB_PORTES = 50",
         "SUMLIB_PORTES = 51",
         {"sumlib/reference.txt:9: table TipoLinha: the codes '50' are not those of SUMLIB_PORTES in "
          "include/sumlib.h:3"}},
        {"a constant without its row",
         &Sources::descriptions,
         "| 50 | SUMLIB_PORTES | portes |\n",
         "",
         {"sumlib/reference.txt:5: table TipoLinha has no row for SUMLIB_PORTES (include/sumlib.h:3)"}},
        {"a row without its constant",
         &Sources::descriptions,
         "| 50 | SUMLIB_PORTES | portes |\n",
         "| 50 | SUMLIB_PORTES | portes |\n| 60 | SUMLIB_X | x |\n",
         {"sumlib/reference.txt:10: table TipoLinha: include/sumlib.h has no constant 'SUMLIB_X'"}},
        {"a text pointing at no table",
         &Sources::descriptions,
         "param Qnt: a quantidade.",
         "param Qnt: a quantidade ([Qnt]).",
         {"sumlib/reference.txt:43: no table [Qnt]"}},
    });
}

TEST(Tables, EachTableStandsOnce) {
    Sources other;
    other.name = "monlib";
    other.rows =
        "Number CRWArredonda       ( Number, Number ) | CRWArredonda( !,  ) | CRWArredonda ( Valor, Decimais )\n";
    other.header = "";
    other.descriptions = replaced(kDescriptions, "| 50 | SUMLIB_PORTES | portes |\n", "");
    other.descriptions = other.descriptions.substr(0, other.descriptions.find("== preparacao"));
    other.descriptions +=
        "== CRWArredonda\nArredonda.\n\nparam Valor: v.\nparam Decimais: d.\ndevolve: r.\nexemplo: e\n  > x\n  1\n";
    other.descriptions = replaced(other.descriptions, "constantes: SUMLIB_\n", "");
    EXPECT_EQ(problems_of({Sources{}, other}),
              (Problems{"monlib/reference.txt:5: a second table TipoLinha: each table stands once",
                        "monlib/reference.txt:9: a second table Arred: each table stands once"}));
}

TEST(Headers, EachFaultIsNamedWhereItIs) {
    expect_each_named({
        {"another longest text",
         &Sources::header,
         "at most 10 characters",
         "at most 11 characters",
         {"include/sumlib.h:8: CRWParaTexto writes at most 10 characters (sumlib/reference.txt:28): the comment "
          "beside its declaration must say so"}},
        {"no longest text",
         &Sources::header,
         kTextLongest,
         "",
         {"include/sumlib.h:7: CRWParaTexto writes at most 10 characters (sumlib/reference.txt:28): the comment "
          "beside its declaration must say so"}},
        {"the longest text on the declaration's own line",
         &Sources::header,
         kTextLongest + "UFEXTERN int32_t UFAPI CRWParaTexto(void *block);\n",
         "UFEXTERN int32_t UFAPI CRWParaTexto(void *block); /* at most 10 characters */\n",
         {}},
        {"a comment pointing at no table",
         &Sources::header,
         "[Arred]",
         "[Casas]",
         {"include/sumlib.h:5: the comment points at [Casas], a table the reference has not"}},
    });
}

TEST(Descriptions, TheReaderTakesFieldsListsAndExamples) {
    Problems problems;
    const reference::Descriptions d = reference::read_descriptions(
        "== CRWX\nFaz:\n- isto,\n  e aquilo;\n- mais.\n\nparam A: um\n  dois.\nnota: n\nexemplo: t\n  > CRWX()\n"
        "  (texto vazio)\n  1\n\n== rotulos\nk: um {v}\n  dois\n",
        "x.txt", problems);
    ASSERT_EQ(problems, Problems{});
    ASSERT_EQ(d.functions.size(), 1u);
    const reference::Function &f = d.functions[0];
    EXPECT_EQ(f.description, reference::Paragraphs{"Faz:\n- isto,\ne aquilo;\n- mais."});
    ASSERT_EQ(f.parameters.size(), 1u);
    EXPECT_EQ(f.parameters[0].text, "um dois.");
    EXPECT_EQ(f.notes, std::vector<std::string>{"n"});
    ASSERT_EQ(f.examples.size(), 1u);
    ASSERT_EQ(f.examples[0].lines.size(), 3u);
    EXPECT_TRUE(f.examples[0].lines[0].script);
    EXPECT_EQ(f.examples[0].lines[1].text, "");
    EXPECT_EQ(f.examples[0].lines[2].text, "1");
    EXPECT_EQ(d.labels, (std::map<std::string, std::string>{{"k", "um {v} dois"}}));
}

TEST(Descriptions, TheReaderRefusesWhatBelongsNowhere) {
    Problems problems;
    reference::read_descriptions("== CRWX\nFaz.\n\ndevolve: 0.\nMais texto.\n  solto\n== outra coisa\n", "x.txt",
                                 problems);
    EXPECT_EQ(problems, (Problems{"x.txt:5: a report function's paragraphs come before its fields (param, ...)",
                                  "x.txt:6: an indented line that goes on with nothing: a field's text, an example or "
                                  "a set-up line",
                                  "x.txt:7: unknown block 'outra coisa': biblioteca, rotulos, seccao, tabela, "
                                  "preparacao or a report function's name"}));
}

TEST(Descriptions, RowsGiveTheirPlacesAndNames) {
    Problems problems;
    const std::vector<reference::Row> rows = reference::read_rows(kRows, "rows.txt", problems);
    ASSERT_EQ(problems, Problems{});
    ASSERT_EQ(rows.size(), 3u);
    // CRWParaTexto's template has two places for its one parameter.
    EXPECT_EQ(rows[1].template_slots, 2);
    EXPECT_EQ(rows[1].parameters.size(), 1u);
    EXPECT_EQ(rows[1].result, reference::Type::String);
    EXPECT_EQ(rows[2].example_names, (std::vector<std::string>{"Apontador", "TipoLinha"}));
    EXPECT_EQ(rows[2].where.line, 4);
}

/* The entry of CRWInsereLinha in the Markdown copy, with the labels that
   the page fills given as their values' names. */
std::string markdown_entry() {
    Sources s;
    s.opening = replaced(s.opening, "nota_modelo: nota_modelo\n", "nota_modelo: {modelo} {lugares} {parametros}\n");
    s.opening = replaced(s.opening, "nota_nomes: nota_nomes\n", "nota_nomes: {nomeados} {parametros} {em_falta}\n");
    s.opening = replaced(s.opening, "quadro: quadro\n", "quadro: D | M | E\n");
    Problems problems;
    const std::string page = reference::markdown_page(reference_of({s}, problems));
    EXPECT_EQ(problems, Problems{});
    const auto at = page.find("<a id=\"sumlib-crwinserelinha\">");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("<a id=", at + 1) - at);
}

TEST(Pages, AnEntryShowsItsRowAsTheEditorDoesAndWhatTheRowLacks) {
    const std::string entry = markdown_entry();
    // The row byte for byte, every blank kept, under the labels of its texts.
    EXPECT_NE(entry.find("```text\nD: Number CRWInsereLinha ( Number, Number, Number )\nM: CRWInsereLinha( !, )\n"
                         "E: CRWInsereLinha ( Apontador, TipoLinha )\n```"),
              std::string::npos)
        << entry;
    // Two places for three parameters; one name of three left out.
    EXPECT_NE(entry.find("- `CRWInsereLinha( !, )` 2 3\n- 2 3 `Qnt` (3)\n"), std::string::npos) << entry;
    // The example's own lines (its set-up is linked), what each prints after an arrow.
    EXPECT_NE(entry.find("```text\nCRWInsereLinha(h, 10, 1)\n\xE2\x86\x92 0\n```"), std::string::npos) << entry;
}

TEST(Pages, TheHtmlPageStandsAlone) {
    Problems problems;
    const std::string page = reference::html_page(reference_of({Sources{}}, problems));
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<section class=\"funcao\" data-nome=\"sumlib-crwinserelinha\">"), std::string::npos);
    EXPECT_NE(page.find("<table id=\"indice\">"), std::string::npos);
    // Nothing fetched: no address of another page, script or style.
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href=\"http"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
}

reference::Library example_library() {
    Problems problems;
    reference::Library lib = Sources{}.library(problems);
    EXPECT_EQ(problems, Problems{});
    return lib;
}

TEST(Examples, EachExampleRunsAfterItsSetUpUnderItsName) {
    const reference::ExampleScript s = reference::example_script(example_library());
    EXPECT_EQ(s.examples, 3);
    EXPECT_EQ(s.script,
              "# Every worked example of sumlib/reference.txt, in turn (made from it: do not edit).\n"
              "\"@@ CRWArredonda, example 1 (sumlib/reference.txt:24)\"\n"
              "CRWArredonda(2.5, 0)\n"
              "\"@@ CRWParaTexto, example 1 (sumlib/reference.txt:34)\"\n"
              "CRWParaTexto(0)\n"
              "\"@@ CRWInsereLinha, example 1 (sumlib/reference.txt:45)\"\n"
              "h := 1\n"
              "CRWInsereLinha(h, 10, 1)\n");
    EXPECT_EQ(s.expected,
              "@@ CRWArredonda, example 1 (sumlib/reference.txt:24)\n3\n"
              "@@ CRWParaTexto, example 1 (sumlib/reference.txt:34)\n0\n"
              "@@ CRWInsereLinha, example 1 (sumlib/reference.txt:45)\n0\n");
}

struct Compared {
    int wrong;
    std::string report;
};

Compared compare(const std::string &printed) {
    std::ostringstream report;
    const int wrong =
        reference::compare_examples(reference::example_script(example_library()).expected, printed, report);
    return {wrong, report.str()};
}

TEST(Examples, WhatPrintedAsWrittenPassesWhateverItsLineEnds) {
    const std::string expected = reference::example_script(example_library()).expected;
    EXPECT_EQ(compare(expected).wrong, 0);
    std::string crlf;
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(compare(crlf).wrong, 0);
}

TEST(Examples, AnExampleThatPrintsOtherwiseIsNamed) {
    const Compared c = compare(
        "@@ CRWArredonda, example 1 (sumlib/reference.txt:24)\n2\n"
        "@@ CRWParaTexto, example 1 (sumlib/reference.txt:34)\n0\n"
        "@@ CRWInsereLinha, example 1 (sumlib/reference.txt:45)\n0\n");
    EXPECT_EQ(c.wrong, 1);
    EXPECT_EQ(c.report,
              "CRWArredonda, example 1 (sumlib/reference.txt:24): printed otherwise\n"
              "    expected\n      3\n    printed\n      2\n");
}

TEST(Examples, ExamplesTheHostDidNotReachAreCounted) {
    const Compared c = compare(
        "@@ CRWArredonda, example 1 (sumlib/reference.txt:24)\n3\n"
        "@@ CRWParaTexto, example 1 (sumlib/reference.txt:34)\n");
    EXPECT_EQ(c.wrong, 2);
    EXPECT_EQ(c.report,
              "CRWParaTexto, example 1 (sumlib/reference.txt:34): printed otherwise\n"
              "    expected\n      0\n    printed\n      (nothing)\n"
              "    (the host stopped here: see its message)\n"
              "CRWInsereLinha, example 1 (sumlib/reference.txt:45): did not run (the host stopped before: "
              "see its message)\n");
}

}  // namespace
