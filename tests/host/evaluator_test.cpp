/* The host against the three built libraries: what a script prints, and
   the one-line error of every kind of bad input. */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/ufhost/host.h"

namespace {

// One case: the script's lines, the exact stdout expected, and the one stderr line expected.
struct Script {
    std::vector<const char *> lines;
    std::string out;
    std::string err;  // empty when the script runs to its end
};

// Builds a fresh Host for each case, so set-up calls and variables never carry over from one case
// to the next. Runs the script under the name "t", which prefixes every error as t:line:column.
void expect_run(const Script &r, ufhost::Options options = {}) {
    ufhost::Host host(options);
    // A library that fails to load stops the case and shows the loader's message.
    for (const char *path : {SUMLIB_PATH, MONLIB_PATH, FXLIB_PATH}) {
        std::string error;
        ASSERT_TRUE(host.load(path, error)) << error;
    }
    std::string script;
    // Each line gets its own newline, so an empty entry becomes a blank script line.
    for (const char *line : r.lines) script += std::string(line) + "\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = host.run_script(in, "t", out, err);
    EXPECT_EQ(out.str(), r.out) << script;
    // A nonempty err must appear exactly once with a newline, and must come with status 1; an
    // empty one needs empty stderr and status 0.
    EXPECT_EQ(err.str(), r.err.empty() ? "" : r.err + "\n") << script;
    EXPECT_EQ(status, r.err.empty() ? 0 : 1) << script;
}

// A label pads to 36 columns: "Arredondado" is 11 characters plus 25 spaces, and the empty label
// "" gives 36 spaces. An assignment, a comment and a blank line print nothing; naming x prints -3.
// A plain Number prints the double in full, so 19.9949 rounded to 2 shows 19.990000000000002.
TEST(Evaluator, PrintsResultsAsTheLibrariesDeliverThem) {
    const Script runs[] = {
        {{"CRWArredonda(2.5, 0)", "\"Arredondado\": CRWArredonda(19.9949, 2)", "x := CRWArredonda(-2.5, 0)", "x",
          "# a comment", ""},
         "3\nArredondado" + std::string(25, ' ') + "19.990000000000002\n-3\n",
         ""},
        // Windows-1252 in both directions: the cents name goes in, the
        // library's own "milh\xE3o" (a-tilde) comes out.
        {{"CRWParaExtenso(2345.67, \"euros\", \"c\xC3\xAAntimos\")",
          "CRWParaExtenso(1000000, \"escudos\", \"centavos\")"},
         "Dois mil, trezentos e quarenta e cinco euros e sessenta e sete c\xC3\xAAntimos.\nUm milh\xC3\xA3o de "
         "escudos.\n",
         ""},
        {{"CRWParaTexto(CRWArredonda(123.456, 0))", "CRWCodBarrasEAN13(\"590123412345\")"},
         "123\nz<*kl#$o=bcdefh<\n",
         ""},
        {{"\"Factura\"", "\"\": \"x\""}, "Factura\n" + std::string(36, ' ') + "x\n", ""},
    };
    // Each case runs on a host of its own.
    for (const Script &r : runs) expect_run(r);
}

TEST(Evaluator, SetUpCallsTakeTheirOwnSignatures) {
    expect_run({{"InicializaMoedas(\"EUR\", 1, 1, 2, 2, \"USD\", 0, 1.1, 2, 2)", "CRWNomeMoedaTrb()",
                 "SetMoedaVisualizacao(65541)", "CRWNomeMoedaTrbSimples()", "TrocaMoedaVisualizacao()",
                 "CRWConverteMBaseMAlt(100)", "CRWConverteMOrigMTrb(100, 2, true)"},
                "Valores em\nValores em EUR\n5\nUSD\n0\n110\n50\n",
                ""});
    // CRWCasasDecimaisMBase is qualified with fxlib because monlib has a function of the same
    // name; the bare name is refused further down.
    expect_run({{"InicializaDivisas(\"EUR\", 1, 2, 2, \"USD\", 1.1, 2, 2, 4, 4, \"\", 0)", "CRWNomeDivisaTrb()",
                 "fxlib.CRWCasasDecimaisMBase()", "SetDivisaVisualizacao(1)", "fxlib.CRWCasasDecimaisPrecUnitMBase()",
                 "CRWTransfMBaseMTrbCmbAct(100, 0)"},
                "0\n( Valores em EUR )\n2\n1\n4\n110\n",
                ""});
}

// A call that stores nothing prints "(no result)" instead of a value. Assignments such as h := ...
// print nothing.
TEST(Evaluator, ACallThatStoresNothingPrintsNoResult) {
    expect_run({{"h := CRWAlocaTotais()", "CRWInicializaTotais(h, 0, 0, 0, 0, 2, 2)",
                 "CRWInsereLinhaDoc(h, 10, 23, 1, 0, 0, 0, 1, 0, 1)",
                 "CRWInsereLinhaDoc(h, 10, 23, 1, 0, 0, 0, 1, 0, 1)", "CRWTotalMercServ(h)", "CRWLibertaTotais(h)"},
                "1\n0\n(no result)\n1\n0\n",
                ""});
    // Using such an empty value as an argument is an error at the argument's column. In
    // "CRWArredonda(n, 0)", n sits at column 14 because the name and its parenthesis take 13
    // characters.
    expect_run(
        {{"h := CRWAlocaTotais()", "n := CRWInsereLinhaDoc(h, 10, 23, 1, 0, 0, 0, 1, 0, 0)", "CRWArredonda(n, 0)"},
         "",
         "t:3:14: argument 1 of CRWArredonda has no value: the call that gave it stored no result"});
}

TEST(Evaluator, FormatPrintsANumberAsAReportField) {
    expect_run({{"\"Total\": Format(CRWArredonda(1234.5, 2), 2)", "Format(CRWArredonda(19.9949, 2), 2)",
                 "CRWArredonda(19.9949, 2)", "d := 3", "Format(-0.5, d)", "Format(SetMoedaVisualizacao(1), 1)",
                 "x := Format(2.675, 2)", "x"},
                "Total" + std::string(31, ' ') + "1.234,50\n19,99\n19.990000000000002\n-0,500\n1,0\n2,68\n",
                ""});
    // Engine numbers change what an unformatted Number prints, not a field.
    ufhost::Options engine;
    engine.engine_numbers = true;
    // With engine numbers on, the field still reads 3,00 while the unformatted 3 prints as 300.
    expect_run({{"Format(CRWArredonda(2.5, 0), 2)", "CRWArredonda(2.5, 0)"}, "3,00\n300\n", ""}, engine);
    // Each argument error points at that argument's column. The string "1.5" starts at column 8,
    // and the second argument starts at column 13.
    const Script bad[] = {
        {{"Format(1.5)"}, "", "t:1:1: Format takes 2 arguments (Number, decimals), not 1"},
        {{"Format(\"1.5\", 2)"}, "", "t:1:8: argument 1 of Format must be a Number, not a String"},
        {{"Format(1.5, 2.5)"}, "", "t:1:13: argument 2 of Format must be a whole number of decimals from 0 to 9"},
        {{"Format(1.5, 10)"}, "", "t:1:13: argument 2 of Format must be a whole number of decimals from 0 to 9"},
        {{"Format(1.5, true)"}, "", "t:1:13: argument 2 of Format must be a whole number of decimals from 0 to 9"},
        {{"format(1.5, 2)"}, "", "t:1:1: unknown function format (did you mean Format?)"},
        {{"sumlib.Format(1.5, 2)"}, "", "t:1:1: sumlib has no function Format"},
    };
    for (const Script &r : bad) expect_run(r);
}

TEST(Evaluator, EngineNumbersOnRequest) {
    ufhost::Options engine;
    engine.engine_numbers = true;
    expect_run({{"CRWArredonda(2.5, 0)", "1.005", "CRWArredonda(1.005, 2)"}, "300\n100.5\n100\n", ""}, engine);
}

TEST(Evaluator, BadInputIsOneLineWithItsPlace) {
    const Script runs[] = {
        {{"CRWArredonda(2.5)"},
         "",
         "t:1:1: CRWArredonda returned error 6: parameter 2 (Number) is missing; it takes Number, Number"},
        // The example text names eight parameters; the function wants nine.
        {{"CRWInsereLinha(0, 10, 23, 1, 0, 0, 0, 1)"},
         "",
         "t:1:1: CRWInsereLinha returned error 6: parameter 9 (Number) is missing; it takes Number, Number, Number, "
         "Number, Number, Number, Number, Number, Number"},
        {{"CRWArredonda(2.5, 0, 1)"}, "", "t:1:1: CRWArredonda takes 2 parameters (Number, Number), not 3"},
        {{"CRWArredonda(\"2.5\", 0)"}, "", "t:1:14: argument 1 of CRWArredonda must be a Number, not a String"},
        {{"CRWConverteMOrigMTrb(100, 2, 1)"},
         "",
         "t:1:30: argument 3 of CRWConverteMOrigMTrb must be a Boolean, not a Number"},
        {{"CRWArredonda(2.5, 0)", "Nope(1)"}, "3\n", "t:2:1: unknown function Nope"},
        {{"crwparaextenso(1, \"a\", \"b\")"},
         "",
         "t:1:1: unknown function crwparaextenso (did you mean CRWParaExtenso?)"},
        {{"y"}, "", "t:1:1: unknown variable y: give it a value first with y := ..."},
        {{"CRWCasasDecimaisMBase()"},
         "",
         "t:1:1: CRWCasasDecimaisMBase is in the tables of monlib and fxlib: write monlib.CRWCasasDecimaisMBase or "
         "fxlib.CRWCasasDecimaisMBase"},
        {{"sumlib.CRWNomeMoedaTrb()"}, "", "t:1:1: sumlib has no function CRWNomeMoedaTrb"},
        {{"other.CRWArredonda(1, 2)"}, "", "t:1:1: no library named other is loaded"},
        {{"arredonda(1, 2)"},
         "",
         "t:1:1: arredonda is exported by sumlib but is neither a report function of its table nor a set-up call"},
        {{"InicializaMoedas(\"EUR\")"},
         "",
         "t:1:1: InicializaMoedas takes 10 arguments (NomeMBase text, MBaseUEM int, CmbMBase double, CasasMBase int, "
         "CasasIvaMBase int, NomeMAlt text, MAltUEM int, CmbMAlt double, CasasMAlt int, CasasIvaMAlt int), not 1"},
        {{"SetMoedaVisualizacao(1.5)"},
         "",
         "t:1:1: SetMoedaVisualizacao: argument 1 must be a whole number within 32 bits (C int)"},
        {{"SetMoedaVisualizacao(\"1\")"},
         "",
         "t:1:1: SetMoedaVisualizacao: argument 1 must be a whole number, true or false (C int), not a String"},
        {{"SetMoedaVisualizacao(2147483648)"},
         "",
         "t:1:1: SetMoedaVisualizacao: argument 1 must be a whole number within 32 bits (C int)"},
        // Every line is read before the first one runs.
        {{"CRWArredonda(1, 0)", "CRWArredonda(1e3, 0)"},
         "",
         "t:2:14: malformed number 1e3: write plain decimal notation, such as -12 or 2345.67"},
        {{"CRWParaExtenso(1, \"\xE2\x82\xAC\", \"\xC5\x91\")"},
         "",
         "t:1:25: character '\xC5\x91' (U+0151) has no Windows-1252 form"},
    };
    for (const Script &r : runs) expect_run(r);
}

TEST(Evaluator, RefusesWhatIsNotAReportFunctionLibrary) {
    ufhost::Host host;
    std::string error;
    // A file that is not a shared library fails at the load step; only the prefix of the message
    // is fixed.
    EXPECT_FALSE(host.load(std::string(UF_SOURCE_DIR) + "/README.md", error));
    EXPECT_EQ(error.rfind("cannot load it: ", 0), 0u) << error;

    // A shared library of the system, loaded by its full path.
    void *libm = dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(libm, nullptr);
    Dl_info info{};
    ASSERT_NE(dladdr(dlsym(libm, "cos"), &info), 0);
    EXPECT_FALSE(host.load(info.dli_fname, error));
    dlclose(libm);
    EXPECT_EQ(error, "not a report-function library: it does not export UFInitialize");

    // A second load is refused by the library's name, not by its path, and the message names the
    // path already loaded.
    ASSERT_TRUE(host.load(SUMLIB_PATH, error)) << error;
    EXPECT_FALSE(host.load(SUMLIB_PATH, error));
    EXPECT_EQ(error, std::string("a library named sumlib is already loaded (") + SUMLIB_PATH + ")");

    // This host has only sumlib, so fxlib's set-up call is refused with status 1.
    std::istringstream in("InicializaDivisas(\"EUR\", 1, 2, 2, \"USD\", 1.1, 2, 2, 4, 4, \"\", 0)\n");
    std::ostringstream out, err;
    EXPECT_EQ(host.run_script(in, "t", out, err), 1);
    EXPECT_EQ(err.str(), "t:1:1: InicializaDivisas is a set-up call of fxlib, which is not loaded\n");
}

// The listing starts with the library's count of report functions and its path. Then each entry
// shows its index, result type and parameter types, followed by its template and example lines.
TEST(Evaluator, ListsTheTablesAsTheFormulaEditorShowsThem) {
    ufhost::Host host;
    std::string error;
    ASSERT_TRUE(host.load(SUMLIB_PATH, error)) << error;
    std::ostringstream out;
    host.list(out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind(std::string("sumlib: 49 report functions (") + SUMLIB_PATH + ")\n", 0), 0u);
    EXPECT_NE(text.find("  46  Number CRWArredonda       ( Number, Number )\n"
                        "        template  CRWArredonda( !,  )\n"
                        "        example   CRWArredonda ( Valor, Decimais )\n"),
              std::string::npos)
        << text;
}

}  // namespace
