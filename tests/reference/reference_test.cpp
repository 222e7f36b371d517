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

/* One library's sources, as the build reads them, each test changing one
   of them in one way. */
struct Sources {
    std::string name = "sumlib";
    std::string rows = kRows, exports = kExports, header = kHeader, descriptions = kDescriptions;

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

Problems problems_of(const std::vector<Sources> &libraries) {
    Problems problems;
    reference::Reference r;
    for (const Sources &s : libraries) r.libraries.push_back(s.library(problems));
    if (!problems.empty()) return problems;
    return reference::check(r);
}

Problems problems_of(const Sources &s) { return problems_of(std::vector<Sources>{s}); }

TEST(Descriptions, TheFixtureHoldsNoFault) { EXPECT_EQ(problems_of(Sources{}), Problems{}); }

TEST(Descriptions, ARowWithoutADescriptionIsNamed) {
    Sources s;
    s.rows += "Number CRWNova ( ) | CRWNova() | CRWNova ()\n";
    EXPECT_EQ(problems_of(s), Problems{"sumlib/rows.txt:5: CRWNova has no description: add a block '== CRWNova' to "
                                       "sumlib/reference.txt"});
}

TEST(Descriptions, ADescriptionWithoutARowIsNamed) {
    Sources s;
    s.descriptions +=
        "\n== CRWVelha\nJ\xC3\xA1 n\xC3\xA3o existe.\n\ndevolve: nada.\nexemplo: x\n  > CRWVelha()\n  0\n";
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:49: CRWVelha is described, but sumlib's function table "
                                       "(rows.txt) has no row CRWVelha"});
}

TEST(Descriptions, ParametersAreThoseOfTheDefinition) {
    Sources fewer;
    fewer.descriptions = replaced(kDescriptions, "param Qnt: a quantidade.\n", "");
    EXPECT_EQ(problems_of(fewer), Problems{"sumlib/reference.txt:38: CRWInsereLinha takes 3 parameters (sumlib's "
                                           "rows.txt), 2 are described ('param')"});
    Sources renamed;
    renamed.descriptions = replaced(kDescriptions, "param TipoLinha:", "param Tipo:");
    EXPECT_EQ(problems_of(renamed),
              Problems{"sumlib/reference.txt:38: CRWInsereLinha: the parameters described are not named as the "
                       "example text names them (CRWInsereLinha ( Apontador, TipoLinha ))"});
}

TEST(Descriptions, AStringFunctionSaysItsLongestText) {
    Sources s;
    s.descriptions = replaced(kDescriptions, "maximo: 10\n", "");
    EXPECT_EQ(problems_of(s),
              Problems{"sumlib/reference.txt:28: CRWParaTexto gives a String: 'maximo' must say its longest text"});
    s.descriptions = replaced(kDescriptions, "devolve: o valor arredondado.\n", "devolve: o valor.\nmaximo: 3\n");
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:18: CRWArredonda gives no String: no 'maximo'"});
}

TEST(Descriptions, ExamplesRunAfterSetUpsThatPrintNothing) {
    Sources unknown;
    unknown.descriptions = replaced(kDescriptions, "exemplo Doc:", "exemplo Outro:");
    EXPECT_EQ(problems_of(unknown),
              Problems{"sumlib/reference.txt:45: CRWInsereLinha: an example runs after set-up Outro, which sumlib has "
                       "not ('== preparacao Outro: ...')"});
    Sources printing;
    printing.descriptions = replaced(kDescriptions, "  > h := 1\n", "  > h := 1\n  > CRWArredonda(1, 0)\n");
    EXPECT_EQ(problems_of(printing), Problems{"sumlib/reference.txt:15: set-up Doc: 'CRWArredonda(1, 0)' is no "
                                              "assignment (name := ...): it would print"});
}

TEST(Descriptions, TextsNameOnlyFunctionsOfTheTables) {
    Sources s;
    s.descriptions = replaced(kDescriptions, "devolve: 0.\n", "devolve: 0, como CRWInsereLinhas.\n");
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:38: no report function CRWInsereLinhas in any table"});
}

TEST(Descriptions, TheReaderTakesFieldsListsAndExamples) {
    Problems problems;
    const reference::Descriptions d = reference::read_descriptions(
        "== CRWX\nFaz:\n- isto,\n  e aquilo;\n- mais.\n\nparam A: um\n  dois.\nnota: n\nexemplo: t\n  > CRWX()\n"
        "  (texto vazio)\n  1\n",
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
}

TEST(Descriptions, TheReaderRefusesWhatBelongsNowhere) {
    Problems problems;
    reference::read_descriptions("== CRWX\nFaz.\n\ndevolve: 0.\nMais texto.\n  solto\n== outra coisa\n", "x.txt",
                                 problems);
    EXPECT_EQ(problems, (Problems{"x.txt:5: a report function's paragraphs come before its fields (param, ...)",
                                  "x.txt:6: an indented line that goes on with nothing: a field's text, an example or "
                                  "a set-up line",
                                  "x.txt:7: unknown block 'outra coisa': biblioteca, seccao, tabela, preparacao or a "
                                  "report function's name"}));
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

TEST(Tables, CodesAreThoseOfTheHeadersConstants) {
    Sources s;
    s.descriptions = replaced(kDescriptions, "| 10 a 19 |", "| 10 a 18 |");
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:8: table TipoLinha: the codes '10 a 18' are not those "
                                       "of SUMLIB_MERCADORIA in include/sumlib.h:2"});
    s.header = replaced(kHeader, "SUMLIB_PORTES = 50", "SUMLIB_PORTES = 51");
    s.descriptions = kDescriptions;
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:9: table TipoLinha: the codes '50' are not those of "
                                       "SUMLIB_PORTES in include/sumlib.h:3"});
}

TEST(Tables, EveryConstantHasItsRowAndEveryRowItsConstant) {
    Sources missing;
    missing.descriptions = replaced(kDescriptions, "| 50 | SUMLIB_PORTES | portes |\n", "");
    EXPECT_EQ(problems_of(missing), Problems{"sumlib/reference.txt:5: table TipoLinha has no row for SUMLIB_PORTES "
                                             "(include/sumlib.h:3)"});
    Sources extra;
    extra.descriptions = replaced(kDescriptions, "| 50 | SUMLIB_PORTES | portes |\n",
                                  "| 50 | SUMLIB_PORTES | portes |\n| 60 | SUMLIB_X | x |\n");
    EXPECT_EQ(problems_of(extra),
              Problems{"sumlib/reference.txt:10: table TipoLinha: include/sumlib.h has no constant 'SUMLIB_X'"});
}

TEST(Tables, TextsPointOnlyAtTablesThatAre) {
    Sources s;
    s.descriptions = replaced(kDescriptions, "param Qnt: a quantidade.", "param Qnt: a quantidade ([Qnt]).");
    EXPECT_EQ(problems_of(s), Problems{"sumlib/reference.txt:43: no table [Qnt]"});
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

TEST(Headers, AStringFunctionsLongestTextStandsBesideItsDeclaration) {
    Sources s;
    s.header = replaced(kHeader, "at most 10 characters", "at most 11 characters");
    const Problems wrong = {
        "include/sumlib.h:8: CRWParaTexto writes at most 10 characters (sumlib/reference.txt:28): the comment beside "
        "its declaration must say so"};
    EXPECT_EQ(problems_of(s), wrong);
    s.header = replaced(kHeader, "/* String: the number in digits, at most 10 characters. */\n", "");
    EXPECT_EQ(problems_of(s), Problems{"include/sumlib.h:7: CRWParaTexto writes at most 10 characters "
                                       "(sumlib/reference.txt:28): the comment beside its declaration must say so"});
    // A comment on the declaration's own line is beside it too.
    s.header = replaced(kHeader,
                        "/* String: the number in digits, at most 10 characters. */\n"
                        "UFEXTERN int32_t UFAPI CRWParaTexto(void *block);\n",
                        "UFEXTERN int32_t UFAPI CRWParaTexto(void *block); /* at most 10 characters */\n");
    EXPECT_EQ(problems_of(s), Problems{});
}

TEST(Headers, CommentsPointOnlyAtTablesThatAre) {
    Sources s;
    s.header = replaced(kHeader, "[Arred]", "[Casas]");
    EXPECT_EQ(problems_of(s),
              Problems{"include/sumlib.h:5: the comment points at [Casas], a table the reference has not"});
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
