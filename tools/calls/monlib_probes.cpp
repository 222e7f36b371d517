/*
 * monlib's probes: every conversion (plain, proxy, table row) under both
 * rate conventions and both working currencies, with zero, equal and
 * unequal rates; amounts at every turn of the rounding for each number of
 * decimals the set-up gives (values, VAT, unit prices differ by currency);
 * the rounding export at every number of decimals; the names and decimals
 * after each set-up.
 */
#include <initializer_list>

#include "monlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

/* Decimals of the set-up, one number each: value, VAT and unit price of
   the base currency, then of the alternative one.  The usual ones, and
   ones so many that the rounding keeps the last bits of a conversion, where
   an order of operations shows. */
constexpr int32_t kCasasUsuais[6] = {2, 3, 4, 0, 1, 5};
constexpr int32_t kCasasLongas[6] = {15, 16, 17, 14, 13, 20};

/* Sets both currencies, by each of the three set-ups in turn, then the
   working currency; then every name and decimals export and row. */
void moedas(Script &s, int32_t uem, double base, double alt, int32_t trabalho, int vez, bool longas = false) {
    const int32_t *kCasas = longas ? kCasasLongas : kCasasUsuais;
    std::vector<Value> a = {T("EUR"), I(uem),     D(base), I(kCasas[0]), I(kCasas[1]),
                            T("USD"), I(vez % 2), D(alt),  I(kCasas[3]), I(kCasas[4])};
    const char *nome = vez % 3 == 0   ? "InicializaMoedas"
                       : vez % 3 == 1 ? "InicializaMoedasExt"
                                      : "InicializaMoedasExt2";
    if (vez % 3 != 0) {
        a.push_back(I(kCasas[2]));
        a.push_back(I(kCasas[5]));
    }
    if (vez % 3 == 2) a.push_back(T("Valores em"));
    s.push_back(plain(nome, a));
    s.push_back(plain("SetMoedaVisualizacao", {I(trabalho)}));
    le_definicoes(monlib_catalogue(), monlib_catalogue().rows(), "Valores em ", s);
}

/* Equal rates everywhere: every conversion is its rounding alone, at the
   turns of each number of decimals. */
void arredondamentos(const Conversoes &c, std::vector<Script> &out) {
    for (int32_t trabalho : {0, 1})
        for (int32_t d = -1; d <= 5; ++d) {
            Script &s = out.emplace_back();
            moedas(s, 1, 1, 1, trabalho, d + 1);
            int n = 0;
            for (double x : rounding_edges(d)) c.put({x, {1, 1, 1}, n++ % 2, d, 0}, s);
        }
}

/* Zero, equal and unequal rates, both conventions, both working
   currencies, ordinary amounts. */
void cambios(const Conversoes &c, std::vector<Script> &out) {
    static constexpr double kMoedas[][2] = {{1, 1}, {1, 200.482}, {6.55957, 1936.27}, {0, 200.482}, {40.3399, 0}};
    static constexpr double kCambios[][2] = {{2, 4}, {4, 2}, {0, 2}, {2, 0}, {200.482, 6.55957}, {1, 1}};
    static constexpr double kValores[] = {0,      -0.0, 1,    -1,          0.5,     100,     123.45,
                                          -2.345, 2.5,  0.07, 1234567.891, 501.205, 19.9949, 1e-300};
    int vez = 0;
    for (const auto &m : kMoedas)
        for (int32_t uem : {0, 1})
            for (int32_t trabalho : {0, 1}) {
                Script &s = out.emplace_back();
                // With the alternative currency working, decimals that keep
                // every bit; a specific currency's too.
                moedas(s, uem, m[0], m[1], trabalho, vez++, trabalho != 0);
                const int32_t especifica = trabalho != 0 ? 17 : vez % 4 == 1 ? -2 : 2;
                for (const auto &k : kCambios)
                    for (double v : kValores) c.put({v, {k[0], k[1], 0}, vez % 2, especifica, 0}, s);
            }
}

/* ---- the cases worth trying one by one ---- */

/* A set-up by InicializaMoedasExt2: the UEM flag, both rates, the decimals
   of values, VAT and unit prices of each currency (as kCasasUsuais), the
   caption's text; then the working currency. */
struct Moedas {
    int32_t uem;
    double base, alt;
    int32_t casas[6];
    const char *texto;
    int32_t trabalho;
};

void define(Script &s, const Moedas &m) {
    const int32_t *k = m.casas;
    s.push_back(plain("InicializaMoedasExt2", {T("EUR"), I(m.uem), D(m.base), I(k[0]), I(k[1]), T("USD"), I(0),
                                               D(m.alt), I(k[3]), I(k[4]), I(k[2]), I(k[5]), T(m.texto)}));
    s.push_back(plain("SetMoedaVisualizacao", {I(m.trabalho)}));
}

const Conversoes &conversoes() {
    static const Conversoes c(monlib_catalogue());
    return c;
}

/* The conversions whose name holds `part`, for each amount, with those
   rates, flag and decimals; then every reader of the settings. */
void converte(Script &s, const char *part, std::initializer_list<double> valores, double c1, double c2, int32_t flag,
              int32_t casas) {
    for (double v : valores) conversoes().put({v, {c1, c2, 0}, flag, casas, 0}, part, s);
    le_definicoes(monlib_catalogue(), monlib_catalogue().rows(), "Valores em ", s);
}

constexpr Moedas kUsuais{1, 1, 200.482, {2, 2, 4, 0, 1, 3}, "Valores em", 0};

void antes_de_definir(const Catalogue &, Script &s) {
    converte(s, "", {100, 2.5}, 2, 4, 1, 2);
    for (const char *n : {"CRWNomeMoedaTrb", "CRWNomeMoedaTrbSimples", "CRWNomeMoedaBase"}) s.push_back(report(n, {}));
}

void inicializa_depois_de_ext2(const Catalogue &, Script &s) {
    Moedas m = kUsuais;
    m.texto = "Outro texto";
    define(s, m);
    s.push_back(plain("SetMoedaVisualizacao", {I(1)}));
    s.push_back(plain("InicializaMoedas", {T("EUR"), I(1), D(1), I(2), I(2), T("USD"), I(0), D(200.482), I(0), I(1)}));
    converte(s, "Trb", {2.5}, 2, 4, 1, 2);
}

void precos_unitarios_mantidos(const Catalogue &, Script &s) {
    Moedas m = kUsuais;
    m.casas[2] = 4;
    m.casas[5] = 3;
    define(s, m);
    s.push_back(plain("InicializaMoedasExt",
                      {T("EUR"), I(1), D(1), I(2), I(2), T("USD"), I(0), D(200.482), I(0), I(1), I(4), I(3)}));
    s.push_back(plain("InicializaMoedas", {T("EUR"), I(1), D(1), I(2), I(2), T("USD"), I(0), D(200.482), I(0), I(1)}));
    converte(s, "PrecUnit", {2.5, 1.23456}, 2, 4, 1, 2);
}

void texto_vazio(const Catalogue &, Script &s) {
    for (int32_t trabalho : {0, 1}) {
        Moedas m = kUsuais;
        m.texto = "";
        m.trabalho = trabalho;
        define(s, m);
        le_definicoes(monlib_catalogue(), monlib_catalogue().rows(), "", s);
    }
}

void troca_moeda(const Catalogue &, Script &s) {
    define(s, kUsuais);
    s.push_back(plain("SetMoedaVisualizacao", {I(5)}));
    for (int i = 0; i < 2; ++i) {
        converte(s, "Trb", {2.5}, 2, 4, 1, 2);
        s.push_back(plain("TrocaMoedaVisualizacao", {}));
    }
    converte(s, "Trb", {2.5}, 2, 4, 1, 2);
}

void moeda_65536(const Catalogue &, Script &s) {
    define(s, kUsuais);
    s.push_back(plain("SetMoedaVisualizacao", {I(1)}));
    s.push_back(plain("SetMoedaVisualizacao", {I(65536)}));
    converte(s, "Trb", {2.5}, 2, 4, 1, 2);
}

void casas_negativas(const Catalogue &, Script &s) {
    Moedas m = kUsuais;
    m.casas[3] = -1;
    m.casas[5] = -1;
    m.trabalho = 1;
    define(s, m);
    converte(s, "Trb", {1234.5678}, 2, 4, 1, 2);
}

void especifica_convencoes(const Catalogue &, Script &s) {
    for (int32_t uem : {1, 0}) {
        Moedas m = kUsuais;
        m.uem = uem;
        define(s, m);
        for (int32_t flag : {0, 1, 5}) converte(s, "MEsp", {100}, 2, 4, flag, 2);
    }
}

void ida_e_volta(const Catalogue &, Script &s) {
    define(s, kUsuais);
    converte(s, "MBaseMAlt", {2.5}, 2, 4, 1, 2);
    converte(s, "MAltMBase", {501.205, 501}, 2, 4, 1, 2);
}

void cambio_zero(const Catalogue &, Script &s) {
    for (const Moedas &m : {Moedas{1, 0, 200.482, {2, 2, 4, 0, 1, 3}, "Valores em", 0},
                            Moedas{1, 1, 0, {2, 2, 4, 0, 1, 3}, "Valores em", 1}}) {
        define(s, m);
        converte(s, "", {100, -2.5}, 0, 4, 1, 2);
        converte(s, "", {100}, 2, 0, 1, 2);
    }
}

void base_a_trabalhar(const Catalogue &, Script &s) {
    for (double base : {1.0, 0.0}) {
        define(s, {1, base, 200.482, {2, 2, 4, 0, 1, 3}, "Valores em", 0});
        converte(s, "MBaseMTrb", {1.005, 2.345, 100}, 2, 4, 1, 2);
    }
}

void cambios_iguais(const Catalogue &, Script &s) {
    define(s, {1, 1, 1, {2, 2, 4, 2, 2, 4}, "Valores em", 0});
    converte(s, "", {1.005, -2.345, 1.00499, 1.00498}, 1, 1, 1, 2);
}

void especifica_dezenas(const Catalogue &, Script &s) {
    define(s, {1, 1, 1, {2, 2, 4, 2, 2, 4}, "Valores em", 0});
    converte(s, "MEsp", {12345}, 1, 1, 1, -2);
}

void trabalho_para_base(const Catalogue &, Script &s) {
    define(s, {1, 1, 200.482, {2, 2, 4, 0, 1, 3}, "Valores em", 1});
    converte(s, "MTrbMBase", {501.205, 1234}, 2, 4, 1, 2);
}

void iva_e_valor(const Catalogue &, Script &s) {
    for (int32_t iva : {2, 3}) {
        define(s, {1, 4, 200.482, {2, iva, 4, 0, iva - 2, 3}, "Valores em", 0});
        converte(s, "MOrigMTrb", {100.12345, 2.5}, 2, 4, 1, 2);
        converte(s, "MBaseMAlt", {100.12345, 2.5}, 2, 4, 1, 2);
    }
}

void relatorio_origem_trabalho(const Catalogue &, Script &s) {
    define(s, {1, 4, 200.482, {2, 2, 4, 0, 1, 3}, "Valores em", 0});
    const EngineArg valor{ufengine::N(10000), -1}, cambio{ufengine::N(200), -1};
    s.push_back(report("CRWConverteMOrigMTrb", {valor, cambio, Bn(1)}));
    s.push_back(report("CRWConverteMOrigMTrb", {valor, cambio}));
    s.push_back(plain("CRUFLPROXY_ConverteMOrigMTrb", {D(100), D(2), I(1)}));
    s.push_back(plain("ConverteMOrigMTrb", {D(100), D(2), I(1)}));
}

void relatorio_casas_especifica(const Catalogue &, Script &s) {
    define(s, kUsuais);
    for (double casas : {250.0, -150.0})
        s.push_back(report("CRWConverteMOrigMEsp",
                           {Vn(1234.5678), Vn(2), Bn(1), Vn(4), Bn(1), EngineArg{ufengine::N(casas), -1}}));
}

void relatorio_casas_trabalho(const Catalogue &, Script &s) {
    define(s, kUsuais);
    s.push_back(report("CRWCasasDecimaisMTrab", {}));
    define(s, {1, 1, 200.482, {2, 2, 4, -1, 1, 3}, "Valores em", 1});
    s.push_back(report("CRWCasasDecimaisMTrab", {}));
}

void nome_no_buffer(const Catalogue &, Script &s) {
    define(s, kUsuais);
    for (const char *antes : {"Valores em", ""})
        for (const char *n : monlib_catalogue().names) s.push_back(plain(n, {Buffer(80, antes)}));
}

void troca_entre_linhas(const Catalogue &, Script &s) {
    define(s, kUsuais);
    for (int i = 0; i < 2; ++i) {
        s.push_back(plain("TrocaMoedaVisualizacao", {}));
        for (const char *n : {"CRWNomeMoedaTrbSimples", "CRWCasasDecimaisMTrab"}) s.push_back(report(n, {}));
        converte(s, "Trb", {2.5}, 2, 4, 1, 2);
    }
}

/* ---- the sweeps ---- */

void arredondamentos_todos(std::vector<Script> &out, bool) { arredondamentos(conversoes(), out); }
void cambios_todos(std::vector<Script> &out, bool) { cambios(conversoes(), out); }
void arredonda_todos(std::vector<Script> &out, bool) {
    for (int d = -10; d <= 15; ++d) {
        Script &s = out.emplace_back();
        for (double x : rounding_edges(d)) s.push_back(plain("arredonda", {D(x), I(d)}));
    }
}

void arredonda_tabela(const Catalogue &, Script &s) {
    static constexpr double kCasos[][2] = {
        {2.5, 0},   {-2.5, 0},   {2.4995, 0}, {1.49999, 0}, {2.4999995, 0},  {0.285, 2},
        {1.005, 2}, {-1.005, 2}, {0.125, 2},  {19.9949, 2}, {1234.5678, -2}, {-0.0, 2},
    };
    for (const auto &c : kCasos) s.push_back(plain("arredonda", {D(c[0]), I(static_cast<int32_t>(c[1]))}));
}

}  // namespace

const std::vector<Probe> &monlib_probes() {
    static const std::vector<Probe> t = {
        // Before any set-up first: a comparison's sides start from a library
        // just loaded, and the frame's probes set nothing up.
        {"conversions, decimals and names before any set-up", antes_de_definir},
        kFrameProbes,
        {"InicializaMoedas after SetMoedaVisualizacao 1 and a caption text of another set-up",
         inicializa_depois_de_ext2},
        {"InicializaMoedasExt with unit-price decimals 4 and 3, then InicializaMoedas", precos_unitarios_mantidos},
        {"InicializaMoedasExt2 with an empty caption text", texto_vazio},
        {"SetMoedaVisualizacao 5, then TrocaMoedaVisualizacao twice", troca_moeda},
        {"SetMoedaVisualizacao 65536 (the base currency)", moeda_65536},
        {"decimals -1 of the alternative currency, working", casas_negativas},
        {"ConverteMOrigMEsp of 100 from rate 2 to 4 under both UEM conventions", especifica_convencoes},
        {"ConverteMBaseMAlt of 2.5 at 200.482 to 0 decimals, and back", ida_e_volta},
        {"conversions at a rate of 0", cambio_zero},
        {"ConverteMBaseMTrb with the base currency working, its rate 1 and 0", base_a_trabalhar},
        {"equal rates: 1.005, -2.345, 1.00499 and 1.00498 to 2 decimals", cambios_iguais},
        {"ArredMEsp -2 with equal rates: 12345", especifica_dezenas},
        {"ConverteMTrbMBase with the alternative currency working", trabalho_para_base},
        {"VAT conversions beside value conversions, VAT decimals equal and not", iva_e_valor},
        {"CRWConverteMOrigMTrb of 100 at rate 2, short of parameter 3, and its proxy", relatorio_origem_trabalho},
        {"CRWConverteMOrigMEsp with decimals as the Numbers 250 and -150", relatorio_casas_especifica},
        {"CRWCasasDecimaisMTrab of 2 decimals, and of -1 with the alternative working", relatorio_casas_trabalho},
        {"the name proxies on a buffer holding \"Valores em\" and on an empty one", nome_no_buffer},
        {"TrocaMoedaVisualizacao between name, decimals and conversion rows", troca_entre_linhas},
        {"rounding of the worked examples", arredonda_tabela},
        {"conversions at every turn of the rounding, equal rates", nullptr, arredondamentos_todos},
        {"conversions at zero, equal and unequal rates, both conventions and working currencies", nullptr,
         cambios_todos},
        {"arredonda at every turn, -10 to 15 decimals", nullptr, arredonda_todos},
    };
    return t;
}

}  // namespace calls
