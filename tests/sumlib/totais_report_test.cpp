/* The totals report functions: the course of each function (error 6 and
   nothing touched for a missing parameter), the engine Number of a handle,
   numbered insertion, and one invoice through report functions, proxies
   and plain exports giving the same bits. */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "sumlib/registos.h"
#include "sumlib/totais.h"
#include "sumlib.h"
#include "tests/support/engine.h"
#include "tests/support/own_table.h"
#include "tests/sumlib/totais_documentos.h"

namespace {

using namespace totais_teste;
using testengine::Arg;
using testengine::Library;
using testengine::N;
using testengine::V;

/* The totals rows come first in the table, up to the rounding row. */
std::vector<testengine::Row> linhas_proprias() {
    // Coverage depends on table order: a totals row placed after CRWArredonda would be skipped by
    // every test here.
    return testengine::rows_before(testengine::own_rows(), "CRWArredonda");
}

/* These two read no parameter at all. */
bool sem_parametros(const std::string &nome) { return nome == "CRWTotalIvaMerc" || nome == "CRWTotalIvaServ"; }

/* ---- the course of every function ---- */

Arg H(int32_t h) { return N(static_cast<double>(h) * 100.0); }

/* Arguments with which each function would change or read the record. */
std::vector<Arg> argumentos(const std::string &nome, int32_t h) {
    // Engine Numbers are values times 100, as Taxa1 giving 600 for rate 6 shows, so H passes the
    // handle in that scale. Every row not listed gets the handle alone.
    const std::vector<Arg> linha = {H(h), V(10), V(23), V(5), V(10), V(0), V(0), V(2), V(0.5)};
    if (nome == "CRWInicializaTotais") return {H(h), V(1), V(2), V(0), V(0), V(2), V(2)};
    if (nome == "CRWInsereLinha") return linha;
    if (nome == "CRWInsereLinhaDoc") {
        std::vector<Arg> a = linha;
        a.push_back(V(7));
        return a;
    }
    if (nome == "CRWMovimentoTipoArtigo1") return {H(h), V(12)};
    if (nome == "CRWAlocaTotais") return {};
    return {H(h)};
}

// For every row, each shorter prefix of the full argument list is tried, from none up to all but
// the last. A row that reads parameters must answer error 6, be marked untouched and leave the
// record's bytes as they were. The full list must then succeed.
TEST(TotaisRelatorio, AMissingParameterGivesSixAndTouchesNothing) {
    int varridas = 0;
    for (const testengine::Row &row : linhas_proprias()) {
        SCOPED_TRACE(row.name);
        const int32_t h = AlocaTotais();
        InicializaTotais(h, 5, 2, 0, 0, 2, 2);
        for (const LinhaTeste &l : kFatura)
            InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
        CalculaTotais(h);
        const std::vector<Arg> todos = argumentos(row.name, h);
        ASSERT_EQ(static_cast<int>(todos.size()), static_cast<int>(row.parameters.size()));
        const std::vector<unsigned char> antes = retrato(h);
        const bool sem = sem_parametros(row.name);
        for (std::size_t k = 0; k < todos.size(); ++k) {
            // A prefix of length k leaves out parameters k to n-1. The row's own arguments are
            // still the ones used.
            const std::vector<Arg> menos(todos.begin(), todos.begin() + static_cast<std::ptrdiff_t>(k));
            const testengine::Outcome r = testengine::call(row.function, menos);
            EXPECT_EQ(r.error, sem ? 0 : 6) << k << " parameters";
            EXPECT_EQ(r.untouched, !sem) << k << " parameters";
            EXPECT_EQ(retrato(h), antes) << k << " parameters";
            // One count per prefix, which makes each row count exactly its parameter total. The
            // closing check compares against that total.
            varridas += !sem;
        }
        const testengine::Outcome r = testengine::call(row.function, todos);
        EXPECT_EQ(r.error, 0);
        EXPECT_FALSE(r.untouched);
        // CRWAlocaTotais has no parameters, so its prefix loop never runs. Its full call allocates
        // a record, which is freed here.
        if (row.name == "CRWAlocaTotais") LibertaTotais(frame::decode_integer(r.number));
        // CRWLibertaTotais has already freed h in its full call.
        if (row.name != "CRWLibertaTotais") {
            EXPECT_EQ(LibertaTotais(h), 0);
        }
    }
    // The parameters of the totals rows, each left out in turn.
    std::size_t parametros = 0;
    for (const testengine::Row &row : linhas_proprias())
        if (!sem_parametros(row.name)) parametros += row.parameters.size();
    EXPECT_EQ(varridas, static_cast<int>(parametros));
}

// Reading functions are the rows whose names contain neither "Totais" nor "InsereLinha", minus the
// two that take no parameters. Each must store -100, that is -1, with no error.
TEST(TotaisRelatorio, WithoutARecordReadingFunctionsStoreMinusOneHundred) {
    Library lib(SUMLIB_PATH);
    const double liberto = frame::decode_integer(lib.call("CRWAlocaTotais", {}).number);
    lib.call("CRWLibertaTotais", {N(liberto * 100.0)});
    for (const testengine::Row &linha : linhas_proprias()) {
        const std::string nome = linha.name;
        const int n = static_cast<int>(lib.row(nome).parameters.size());
        const bool le = nome.find("Totais") == std::string::npos && nome.find("InsereLinha") == std::string::npos &&
                        !sem_parametros(nome);
        if (!le) continue;
        SCOPED_TRACE(nome);
        // The handles tried are zero, Numbers that are not a whole handle times 100, a freed
        // handle, and one never allocated. The two-parameter reader gets article type 12 as well.
        for (double numero : {0.0, 50.0, -50.0, 99.0, liberto * 100.0, 12345.0 * 100.0}) {
            std::vector<Arg> args = {N(numero)};
            if (n == 2) args.push_back(V(12));
            const testengine::Outcome r = lib.call(nome, args);
            EXPECT_EQ(r.error, 0);
            EXPECT_EQ(r.number, -100.0) << numero;
        }
    }
}

// Before initialisation Taxa1 already answers -100, and initialisation answers 100, that is 1.
// With no discounts, bracket 2 (rate 13) holds the whole price 10, and its VAT is 1.3.
TEST(TotaisRelatorio, BracketsCountFromTheLowestRate) {
    Library lib(SUMLIB_PATH);
    const double h = lib.call("CRWAlocaTotais", {}).number;
    EXPECT_EQ(lib.call("CRWTaxa1", {N(h)}).number, -100.0);
    EXPECT_EQ(lib.call("CRWInicializaTotais", {N(h), V(0), V(0), V(0), V(0), V(2), V(2)}).number, 100.0);
    for (double taxa : {23.0, 6.0, 13.0})
        EXPECT_EQ(lib.call("CRWInsereLinha", {N(h), V(10), V(taxa), V(10), V(0), V(0), V(0), V(1), V(0)}).number, 0.0);
    EXPECT_EQ(lib.call("CRWCalculaTotais", {N(h)}).number, 0.0);
    EXPECT_EQ(lib.call("CRWTaxa1", {N(h)}).number, 600.0);
    EXPECT_EQ(lib.call("CRWTaxa2", {N(h)}).number, 1300.0);
    EXPECT_EQ(lib.call("CRWTaxa3", {N(h)}).number, 2300.0);
    EXPECT_EQ(lib.call("CRWTaxa4", {N(h)}).number, -100.0);
    EXPECT_EQ(lib.call("CRWIncidencia4", {N(h)}).number, -100.0);
    EXPECT_EQ(lib.call("CRWValorIva4", {N(h)}).number, -100.0);
    EXPECT_EQ(lib.call("CRWIncidencia2", {N(h)}).number, 1000.0);
    EXPECT_EQ(lib.call("CRWValorIva2", {N(h)}).number, 1.3 * 100.0);
    EXPECT_EQ(lib.call("CRWLibertaTotais", {N(h)}).number, 0.0);
}

// Prices are 0.1 × type: 1.0, 1.5 and 2.0. Their 10% article discount does not reduce the total,
// which already reads 450 before any CalculaTotais.
TEST(TotaisRelatorio, TotalMercServIsCurrentBeforeTheCalculation) {
    Library lib(SUMLIB_PATH);
    const double h = lib.call("CRWAlocaTotais", {}).number;
    lib.call("CRWInicializaTotais", {N(h), V(5), V(2), V(0), V(0), V(2), V(2)});
    for (double tipo : {10.0, 15.0, 20.0})
        lib.call("CRWInsereLinha", {N(h), V(tipo), V(23), V(0.1 * tipo), V(10), V(0), V(0), V(1), V(0)});
    EXPECT_EQ(lib.call("CRWTotalMercServ", {N(h)}).number, (1.0 + 1.5 + 2.0) * 100.0);
    lib.call("CRWLibertaTotais", {N(h)});
}

// The bit comparison also rules out -0.0.
TEST(TotaisRelatorio, TotalIvaMercAndServStoreZeroWithoutParameters) {
    Library lib(SUMLIB_PATH);
    for (const char *nome : {"CRWTotalIvaMerc", "CRWTotalIvaServ"}) {
        const testengine::Outcome r = lib.call(nome, {});
        EXPECT_EQ(r.error, 0);
        EXPECT_FALSE(r.untouched);
        EXPECT_TRUE(mesmos_bits(r.number, 0.0));
    }
}

// A second release stores the low 16 bits of the handle times 100. Handle 0 releases with 0,
// initialising handle 0 still answers 100, and a freed or non-whole handle answers 0 to insertion
// and calculation.
TEST(TotaisRelatorio, ReleaseStoresThePlatformFreeResultAsSixteenBits) {
    Library lib(SUMLIB_PATH);
    const double h = lib.call("CRWAlocaTotais", {}).number;
    const int32_t handle = frame::decode_integer(h);
    EXPECT_EQ(lib.call("CRWLibertaTotais", {N(h)}).number, 0.0);
    EXPECT_EQ(lib.call("CRWLibertaTotais", {N(h)}).number, frame::low16(handle) * 100.0);  // not freed again
    EXPECT_EQ(lib.call("CRWLibertaTotais", {N(0)}).number, 0.0);
    EXPECT_EQ(lib.call("CRWInicializaTotais", {N(0), V(0), V(0), V(0), V(0), V(2), V(2)}).number, 100.0);
    EXPECT_EQ(lib.call("CRWInsereLinha", {N(h), V(10), V(23), V(10), V(0), V(0), V(0), V(1), V(0)}).number, 0.0);
    EXPECT_EQ(lib.call("CRWCalculaTotais", {N(50)}).number, 0.0);
}

// The first call is made before any line exists. The later 25.65 is 30 - 3 - 1.35, as on the proxy
// path. Types 9, 30, -1 and 1e12 answer -100, like a missing bracket.
TEST(TotaisRelatorio, MovementOfAnArticleTypeInTheFirstBracket) {
    Library lib(SUMLIB_PATH);
    const double h = lib.call("CRWAlocaTotais", {}).number;
    lib.call("CRWInicializaTotais", {N(h), V(5), V(2), V(0), V(0), V(2), V(2)});
    EXPECT_EQ(lib.call("CRWMovimentoTipoArtigo1", {N(h), V(12)}).number, -100.0);  // no bracket
    lib.call("CRWInsereLinha", {N(h), V(12), V(23), V(10), V(10), V(0), V(0), V(3), V(0)});
    EXPECT_EQ(lib.call("CRWMovimentoTipoArtigo1", {N(h), V(12)}).number, 25.65 * 100.0);
    EXPECT_EQ(lib.call("CRWMovimentoTipoArtigo1", {N(h), V(13)}).number, 0.0);
    for (double fora : {9.0, 30.0, -1.0, 1e12})
        EXPECT_EQ(lib.call("CRWMovimentoTipoArtigo1", {N(h), V(fora)}).number, -100.0) << fora;
    lib.call("CRWLibertaTotais", {N(h)});
}

/* ---- numbered insertion ---- */

TEST(TotaisRelatorio, NumberedLinesCountOnceAndStopAboveOneThousand) {
    struct Caso {
        std::vector<double> numeros;
        std::vector<bool> aceites;
    };
    // The cases fit this rule: a number goes in only if it is above the last accepted one, which
    // starts at 0. Once the last accepted number is above 1000 nothing more goes in, so 1001
    // follows 1000 but 1002 is refused, and 5001 is refused after 5000.
    const Caso casos[] = {
        {{1, 1}, {true, false}},
        {{1, 3, 2}, {true, true, false}},
        {{1000, 1001, 1002}, {true, true, false}},
        {{0, -5, 2}, {false, false, true}},
        {{999, 5000, 5001}, {true, true, false}},
    };
    Library lib(SUMLIB_PATH);
    for (const Caso &c : casos) {
        const double h = lib.call("CRWAlocaTotais", {}).number;
        lib.call("CRWInicializaTotais", {N(h), V(0), V(0), V(0), V(0), V(2), V(2)});
        double esperado = 0.0;
        for (std::size_t i = 0; i < c.numeros.size(); ++i) {
            SCOPED_TRACE(c.numeros[i]);
            // Prices are powers of two, so TotalMercServ shows exactly which lines went in. For
            // {1, 3, 2}, 1 + 2 = 3.
            const double preco = static_cast<double>(1u << i);
            const testengine::Outcome r = lib.call(
                "CRWInsereLinhaDoc", {N(h), V(10), V(23), V(preco), V(0), V(0), V(0), V(1), V(0), V(c.numeros[i])});
            EXPECT_EQ(r.error, 0);
            EXPECT_EQ(r.untouched, !c.aceites[i]);
            if (c.aceites[i]) {
                EXPECT_EQ(r.number, 0.0);
                esperado += preco;
            }
        }
        EXPECT_EQ(lib.call("CRWTotalMercServ", {N(h)}).value(), esperado);
        lib.call("CRWLibertaTotais", {N(h)});
    }
}

TEST(TotaisRelatorio, TheLastLineNumberSurvivesInicializa) {
    Library lib(SUMLIB_PATH);
    const double h = lib.call("CRWAlocaTotais", {}).number;
    const auto insere = [&](double handle, double numero) {
        return lib.call("CRWInsereLinhaDoc", {N(handle), V(10), V(23), V(1), V(0), V(0), V(0), V(1), V(0), V(numero)})
            .untouched;
    };
    EXPECT_FALSE(insere(h, 5));
    lib.call("CRWInicializaTotais", {N(h), V(0), V(0), V(0), V(0), V(2), V(2)});
    EXPECT_TRUE(insere(h, 5));
    EXPECT_FALSE(insere(h, 6));
    EXPECT_EQ(lib.call("CRWTotalMercServ", {N(h)}).number, 100.0);
    lib.call("CRWLibertaTotais", {N(h)});
    for (double sem : {0.0, 50.0, h}) EXPECT_TRUE(insere(sem, 9)) << sem;  // no record: nothing stored
}

// Handles from both the plain and the proxy allocators are turned into Numbers by multiplying by
// 100, and the report functions accept them.
TEST(TotaisRelatorio, NumberedInsertionWorksOnRecordsOfEveryPath) {
    Library lib(SUMLIB_PATH);
    using Aloca = int32_t(UFAPI *)(void);
    for (const char *aloca : {"AlocaTotais", "CRUFLPROXY_AlocaTotais"}) {
        const int32_t h = lib.function<Aloca>(aloca)();
        const double numero = h * 100.0;
        lib.call("CRWInicializaTotais", {N(numero), V(0), V(0), V(0), V(0), V(2), V(2)});
        EXPECT_FALSE(lib.call("CRWInsereLinhaDoc", {N(numero), V(10), V(23), V(1), V(0), V(0), V(0), V(1), V(0), V(1)})
                         .untouched);
        EXPECT_EQ(lib.call("CRWTotalMercServ", {N(numero)}).number, 100.0);
        lib.call("CRWLibertaTotais", {N(numero)});
    }
}

/* ---- one invoice, three paths ---- */

/* An invoice given as the engine gives it: Numbers.  The plain and proxy
   paths receive the values those Numbers stand for. */
struct LinhaNumeros {
    // Every field is held as an engine Number, that is, the value times 100.
    double tipo, iva, pr_unit, d1, d2, d3, qnt, despesas;
};
std::vector<LinhaNumeros> fatura_numeros() {
    std::vector<LinhaNumeros> out;
    int i = 0;
    for (const LinhaTeste &l : kFatura) {
        const double d2 = i % 3 == 0 ? 5.0 : 0.0, d3 = i % 4 == 1 ? 2.5 : 0.0;
        out.push_back({l.tipo * 100.0, l.iva * 100.0, l.pr_unit * 100.0, l.desc_art * 100.0, d2 * 100.0, d3 * 100.0,
                       l.qnt * 100.0, l.despesas * 100.0});
        ++i;
    }
    return out;
}
double valor(double numero) { return numero / 100.0; }
int32_t inteiro(double numero) { return frame::decode_integer(numero); }

/* The Numbers a report reads, by report function name, and the export that
   gives the same value: the proxy where one exists, else the plain one. */
struct Leitura {
    const char *relatorio, *exportacao;
};
// The two advance-payment rows pair with plain exports rather than proxy ones.
const Leitura kLeituras[] = {
    {"CRWTotalMercServ", "CRUFLPROXY_TotalMercServ"},
    {"CRWTotalDescontos", "CRUFLPROXY_TotalDescontos"},
    {"CRWTotalPortes", "CRUFLPROXY_TotalPortes"},
    {"CRWTotalOutrosServ", "CRUFLPROXY_TotalOutrosServ"},
    {"CRWTotalIva", "CRUFLPROXY_TotalIva"},
    {"CRWTotalAcertos", "CRUFLPROXY_TotalAcertos"},
    {"CRWTotalDA", "CRUFLPROXY_TotalDA"},
    {"CRWTotalDC", "CRUFLPROXY_TotalDC"},
    {"CRWTotalDF", "CRUFLPROXY_TotalDF"},
    {"CRWTaxa1", "CRUFLPROXY_Taxa1"},
    {"CRWTaxa2", "CRUFLPROXY_Taxa2"},
    {"CRWTaxa3", "CRUFLPROXY_Taxa3"},
    {"CRWTaxa4", "CRUFLPROXY_Taxa4"},
    {"CRWIncidencia1", "CRUFLPROXY_Incidencia1"},
    {"CRWIncidencia2", "CRUFLPROXY_Incidencia2"},
    {"CRWIncidencia3", "CRUFLPROXY_Incidencia3"},
    {"CRWIncidencia4", "CRUFLPROXY_Incidencia4"},
    {"CRWValorIva1", "CRUFLPROXY_ValorIva1"},
    {"CRWValorIva2", "CRUFLPROXY_ValorIva2"},
    {"CRWValorIva3", "CRUFLPROXY_ValorIva3"},
    {"CRWValorIva4", "CRUFLPROXY_ValorIva4"},
    {"CRWTotalAPagar", "CRUFLPROXY_TotalAPagar"},
    {"CRWTotalIvaPortes", "CRUFLPROXY_TotalIvaPortes"},
    {"CRWTotalIvaOutrosServ", "CRUFLPROXY_TotalIvaOutrosServ"},
    {"CRWTotalDespesasAdicionais", "CRUFLPROXY_TotalDespesasAdicionais"},
    {"CRWTotalDiferencasCalculos", "CRUFLPROXY_TotalDiferencasCalculos"},
    {"CRWTotalIvaDespesasAdicionais", "CRUFLPROXY_TotalIVADespesasAdicionais"},
    {"CRWTotalIvaDiferencasCalculos", "CRUFLPROXY_TotalIvaDiferencasCalculos"},
    {"CRWTotalAdiantamentos", "TotalAdiantamentos"},
    {"CRWTotalIvaAdiantamentos", "TotalIVAAdiantamentos"},
    {"CRWPrecoLiquido", "CRUFLPROXY_PrecoLiquido"},
    {"CRWMercServ", "CRUFLPROXY_MercServ"},
    {"CRWDA", "CRUFLPROXY_DA"},
    {"CRWDC", "CRUFLPROXY_DC"},
    {"CRWDF", "CRUFLPROXY_DF"},
    {"CRWIVA", "CRUFLPROXY_IVA"},
};

using Getter = double(UFAPI *)(int32_t);
using Inicializa = int32_t(UFAPI *)(int32_t, double, double, int32_t, int32_t, int32_t, int32_t);
using InsereProxy = int32_t(UFAPI *)(int32_t, int32_t, double, double, double, double, double, double, double);
using InserePlain = int32_t(UFAPI *)(int32_t, int32_t, double, double, double, double, const char *, double);
using Desconto = double(UFAPI *)(double, double, double);
using Um = int32_t(UFAPI *)(int32_t);
using Aloca = int32_t(UFAPI *)(void);

/* Every value as an engine Number, read through the report functions. */
std::vector<double> le_relatorio(const Library &lib, int32_t h) {
    std::vector<double> out;
    for (const Leitura &l : kLeituras) out.push_back(lib.call(l.relatorio, {N(h * 100.0)}).number);
    return out;
}
std::vector<double> le_exportacoes(const Library &lib, int32_t h) {
    std::vector<double> out;
    // Export values are scaled by 100 here, so the report Numbers must equal value × 100 to the
    // bit.
    for (const Leitura &l : kLeituras) out.push_back(lib.function<Getter>(l.exportacao)(h) * 100.0);
    return out;
}

/* Steps of a document, each done through one of the three paths. */
enum class Caminho { Relatorio, Proxy, Plain };

// Holds a reference to the library, which must outlive the Fatura. Each method performs one
// document step through the chosen path.
struct Fatura {
    const Library &lib;
    double dc = 3, df = 1.5;
    int32_t reg_iva;

    int32_t aloca(Caminho c) const {
        switch (c) {
        case Caminho::Relatorio: return inteiro(lib.call("CRWAlocaTotais", {}).number);
        case Caminho::Proxy: return lib.function<Aloca>("CRUFLPROXY_AlocaTotais")();
        case Caminho::Plain: return lib.function<Aloca>("AlocaTotais")();
        }
        // Reached only for a value outside the three Caminho cases. The 0 it returns fails the
        // ASSERT_NE in the test.
        return 0;
    }
    void inicializa(Caminho c, int32_t h) const {
        // Every path starts from the same Numbers. The report path passes them as they are, and
        // the others convert them back with valor and inteiro.
        const double n[] = {dc * 100.0, df * 100.0, reg_iva * 100.0};
        if (c == Caminho::Relatorio) {
            lib.call("CRWInicializaTotais", {N(h * 100.0), N(n[0]), N(n[1]), N(n[2]), V(0), V(2), V(2)});
            return;
        }
        const char *nome = c == Caminho::Proxy ? "CRUFLPROXY_InicializaTotais" : "InicializaTotais";
        lib.function<Inicializa>(nome)(h, valor(n[0]), valor(n[1]), inteiro(n[2]), 0, 2, 2);
    }
    void insere(Caminho c, int32_t h, const LinhaNumeros &l) const {
        switch (c) {
        case Caminho::Relatorio:
            lib.call("CRWInsereLinha", {N(h * 100.0), N(l.tipo), N(l.iva), N(l.pr_unit), N(l.d1), N(l.d2), N(l.d3),
                                        N(l.qnt), N(l.despesas)});
            break;
        case Caminho::Proxy:
            lib.function<InsereProxy>("CRUFLPROXY_InsereLinha")(h, inteiro(l.tipo), valor(l.iva), valor(l.pr_unit),
                                                                valor(l.d1), valor(l.d2), valor(l.d3), valor(l.qnt),
                                                                valor(l.despesas));
            break;
        case Caminho::Plain: {
            // The plain InsereLinha has a single discount, so the three are first combined by
            // CalculaDescontoTotal.
            const double desconto =
                lib.function<Desconto>("CalculaDescontoTotal")(valor(l.d1), valor(l.d2), valor(l.d3));
            // The empty code matches the proxy path, which stores no VAT code.
            lib.function<InserePlain>("InsereLinha")(h, inteiro(l.tipo), valor(l.iva), valor(l.pr_unit), desconto,
                                                     valor(l.qnt), "", valor(l.despesas));
            break;
        }
        }
    }
    void calcula(Caminho c, int32_t h) const {
        if (c == Caminho::Relatorio) {
            lib.call("CRWCalculaTotais", {N(h * 100.0)});
        } else {
            lib.function<Um>(c == Caminho::Proxy ? "CRUFLPROXY_CalculaTotais" : "CalculaTotais")(h);
        }
    }
    int32_t liberta(Caminho c, int32_t h) const {
        if (c == Caminho::Relatorio) return inteiro(lib.call("CRWLibertaTotais", {N(h * 100.0)}).number);
        return lib.function<Um>(c == Caminho::Proxy ? "CRUFLPROXY_LibertaTotais" : "LibertaTotais")(h);
    }
};

// The base-3 digits of combinacao pick the paths for allocation, initialisation, calculation and
// release. For 7, that is proxy, plain, report, report. The lines rotate through the paths
// starting at the same offset, and steps of 7 visit 12 of the 81 combinations.
TEST(TotaisTresCaminhos, OneInvoiceGivesTheSameBitsThroughEveryPath) {
    Library lib(SUMLIB_PATH);
    const std::vector<LinhaNumeros> linhas = fatura_numeros();
    const Caminho caminhos[] = {Caminho::Relatorio, Caminho::Proxy, Caminho::Plain};
    for (int32_t reg_iva : {0, 1}) {
        const Fatura f{lib, 3, 1.5, reg_iva};
        std::vector<double> referencia;
        // Each step through each path in turn, so every pairing occurs.
        for (int combinacao = 0; combinacao < 81; combinacao += 7) {
            SCOPED_TRACE(combinacao);
            const Caminho a = caminhos[combinacao % 3], i = caminhos[combinacao / 3 % 3],
                          c = caminhos[combinacao / 9 % 3], l = caminhos[combinacao / 27 % 3];
            const int32_t h = f.aloca(a);
            ASSERT_NE(h, 0);
            f.inicializa(i, h);
            std::size_t n = 0;
            for (const LinhaNumeros &linha : linhas) f.insere(caminhos[(combinacao + n++) % 3], h, linha);
            f.calcula(c, h);
            const std::vector<double> relatorio = le_relatorio(lib, h), exportacoes = le_exportacoes(lib, h);
            for (std::size_t k = 0; k < relatorio.size(); ++k)
                EXPECT_TRUE(mesmos_bits(relatorio[k], exportacoes[k])) << kLeituras[k].relatorio;
            // The first combination of each VAT regime becomes the reference. referencia starts
            // empty again for the next regime.
            if (referencia.empty()) referencia = relatorio;
            for (std::size_t k = 0; k < relatorio.size(); ++k)
                EXPECT_TRUE(mesmos_bits(relatorio[k], referencia[k])) << kLeituras[k].relatorio;
            // Release must answer 0 whichever path allocated the record.
            EXPECT_EQ(f.liberta(l, h), 0);
        }
    }
}

}  // namespace
