/*
 * fxlib's probes: every conversion (plain, proxy, table row) at historic
 * and current rates, under both rate conventions, each working and stock
 * currency, with zero, equal and unequal rates; amounts at every turn of
 * the rounding for each number of decimals a decimals kind gives; the
 * names and decimals after each set-up.
 */
#include <initializer_list>

#include "fxlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

/* Every reader of the settings: decimals of every kind and currency,
   names, rows without parameters. */
void le(Script &s, const char *before = "Valores em ") {
    for (int32_t tipo = -1; tipo < 4; ++tipo)
        for (int32_t alt_flag : {0, 1, 2}) s.push_back(plain("NumCasasDecimais", {I(alt_flag), I(tipo)}));
    le_definicoes(fxlib_catalogue(), fxlib_catalogue().rows(), before, s);
}

/* The switches of one set-up. */
struct Chaves {
    int32_t multiplica, historico, trabalho, stock;
};

/* Decimals of the set-up, one number each: kinds 0, 1 and 2 of the base
   currency, of the alternative one, and every other kind.  The usual ones,
   or (longas) ones so many that the rounding keeps the last bits of a
   conversion, where an order of operations shows. */
void divisas(Script &s, double base, double alt, const Chaves &k, bool longas = false) {
    static constexpr int32_t kUsuais[7] = {2, 3, 0, 1, 4, 5, 6}, kLongas[7] = {15, 16, 14, 13, 17, 20, 18};
    const int32_t *c = longas ? kLongas : kUsuais;
    s.push_back(plain("InicializaDivisas", {T("EUR"), D(base), I(c[0]), I(c[1]), T("USD"), D(alt), I(c[2]), I(c[3]),
                                            I(c[4]), I(c[5]), T("Extra"), I(k.multiplica)}));
    s.push_back(plain("InicializaDivisasStk", {I(k.stock), I(c[6])}));
    s.push_back(plain("SetCambioHistorico", {I(k.historico)}));
    s.push_back(plain("SetDivisaVisualizacao", {I(k.trabalho)}));
    le(s);
}

/* Rates of 1 everywhere: every conversion is its rounding alone, at the
   turns of the decimals each kind gives. */
void arredondamentos(const Conversoes &c, std::vector<Script> &out) {
    // A number of decimals of the set-up and a kind that gives it.
    static constexpr int32_t kCasasTipo[][2] = {{2, 0}, {0, 0}, {3, 1}, {1, 1}, {4, 2}, {5, 2}, {6, 3}};
    for (int32_t trabalho : {0, 1})
        for (int32_t stock : {0, 1}) {
            for (const auto &ct : kCasasTipo) {
                Script &s = out.emplace_back();
                divisas(s, 1, 1, {0, ct[0] % 2, trabalho, stock});
                for (double x : rounding_edges(ct[0])) c.put({x, {1, 1, 1}, 0, ct[0], ct[1]}, s);
            }
        }
}

/* Zero, equal and unequal current and historic rates under every switch,
   ordinary amounts. */
void cambios(const Conversoes &c, std::vector<Script> &out) {
    static constexpr double kActuais[][2] = {{1, 1}, {1, 200.482}, {6.55957, 1936.27}, {0, 2}, {2, 0}};
    static constexpr double kCambios[][3] = {{2, 4, 0.5}, {1, 1, 1}, {0, 1, 2}, {200.482, 6.55957, 1936.27}};
    static constexpr double kValores[] = {0, 1, -1, 100, 123.45, -2.345, 1234567.891, 501.205};
    for (const auto &a : kActuais)
        for (int bits = 0; bits < 16; ++bits) {
            Script &s = out.emplace_back();
            // Every other set-up with decimals that keep every bit, a
            // specific currency's too.
            const bool longas = (bits & 1) == (bits >> 3 & 1);
            divisas(s, a[0], a[1], {bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1}, longas);
            int n = 0;
            for (const auto &k : kCambios)
                for (double v : kValores) {
                    c.put({v, {k[0], k[1], k[2]}, 0, longas ? 17 : n % 3 == 0 ? -1 : 2, n % 4}, s);
                    ++n;
                }
        }
}

/* ---- the cases worth trying one by one ---- */

const Conversoes &conversoes() {
    static const Conversoes c(fxlib_catalogue());
    return c;
}

/* The conversions whose name holds `part`, for each amount, with those
   rates, decimals and kind; then every reader of the settings. */
void converte(Script &s, const char *part, std::initializer_list<double> valores, Conversao x) {
    for (double v : valores) {
        x.valor = v;
        conversoes().put(x, part, s);
    }
    le(s);
}

void antes_de_definir(const Catalogue &, Script &s) { converte(s, "", {100, 10.005}, {0, {2, 4, 5}, 0, 2, 0}); }

void casas_outras(const Catalogue &, Script &s) {
    divisas(s, 1, 200.482, {0, 1, 0, 0});
    le(s);
    s.push_back(plain("InicializaDivisasStk", {I(1), I(7)}));
    le(s);
    divisas(s, 1, 200.482, {0, 1, 0, 0});
    converte(s, "Stk", {123.456789}, {0, {2, 4, 5}, 0, 2, 3});
}

void troca_divisa(const Catalogue &, Script &s) {
    divisas(s, 1, 200.482, {0, 1, 0, 0});
    s.push_back(plain("SetDivisaVisualizacao", {I(5)}));
    for (int i = 0; i < 2; ++i) {
        converte(s, "Trb", {2.5}, {0, {2, 4, 5}, 0, 2, 0});
        s.push_back(plain("TrocaDivisaVisualizacao", {}));
    }
    converte(s, "Trb", {2.5}, {0, {2, 4, 5}, 0, 2, 0});
}

void historico_65536(const Catalogue &, Script &s) {
    divisas(s, 5, 200.482, {0, 1, 0, 0});
    for (int32_t h : {65536, 1, 0}) {
        s.push_back(plain("SetCambioHistorico", {I(h)}));
        converte(s, "", {100}, {0, {2, 4, 5}, 0, 2, 0});
    }
}

void convencoes_especifica(const Catalogue &, Script &s) {
    for (int32_t multiplica : {0, 1}) {
        divisas(s, 1, 200.482, {multiplica, 1, 0, 0});
        converte(s, "MEsp", {100}, {0, {2, 4, 0}, 0, 2, 2});
    }
}

void base_actual(const Catalogue &, Script &s) {
    for (int32_t historico : {1, 0}) {
        divisas(s, 5, 200.482, {0, historico, 0, 0});
        converte(s, "MOrigMBase", {100}, {0, {2, 4, 0}, 0, 2, 0});
    }
}

void cambio_zero(const Catalogue &, Script &s) {
    for (int32_t historico : {1, 0}) {
        divisas(s, 0, 200.482, {0, historico, 0, 0});
        converte(s, "", {100}, {0, {0, 4, 2}, 0, 2, 0});
        converte(s, "", {100}, {0, {2, 0, 0}, 0, 2, 0});
    }
}

void cambios_iguais(const Catalogue &, Script &s) {
    divisas(s, 2, 2, {0, 1, 0, 0});
    converte(s, "", {10.005, -2.345}, {0, {2, 2, 2}, 0, 2, 0});
}

void base_a_trabalhar(const Catalogue &, Script &s) {
    for (int32_t trabalho : {0, 1}) {
        divisas(s, 5, 200.482, {0, 1, trabalho, 0});
        converte(s, "MBaseMTrb", {1.005, 123.4567}, {0, {2, 4, 7}, 0, 2, 0});
        converte(s, "MTrbMBase", {1.005, 123.4567}, {0, {2, 4, 7}, 0, 2, 1});
    }
}

void stock_alternativa(const Catalogue &, Script &s) {
    divisas(s, 1, 200.482, {0, 1, 1, 1});
    converte(s, "MStkMTrb", {123.4567}, {0, {2, 4, 7}, 0, 2, 0});
}

void cambio_actual_em_ambos(const Catalogue &, Script &s) {
    for (int32_t historico : {1, 0}) {
        divisas(s, 5, 200.482, {0, historico, 0, 0});
        converte(s, "CmbAct", {2.5, 501.205}, {0, {2, 4, 7}, 0, 2, 0});
    }
}

void selecciona(const Catalogue &, Script &s) {
    for (int32_t historico : {1, 0})
        for (int32_t trabalho : {0, 1}) {
            divisas(s, 1, 200.482, {0, historico, trabalho, 0});
            for (double b : {6789.0, 1.23456789}) {
                s.push_back(plain("SeleccionaValorMTrb", {D(123.456789), D(b)}));
                s.push_back(report("CRWSeleccionaValorMTrb", {Vn(12345), Vn(b)}));
            }
        }
}

void tipos_arred(const Catalogue &, Script &s) {
    divisas(s, 1, 200.482, {0, 1, 0, 0});
    for (int32_t tipo : {65536, -1}) converte(s, "", {123.4567}, {0, {2, 4, 7}, 0, -1, tipo});
    for (double n : {250.0, 99.0, -100.0})
        s.push_back(report("CRWTransfMBaseMTrb", {Vn(123.4567), Vn(2), Vn(4), EngineArg{ufengine::N(n), -1}}));
}

void relatorio_em_falta(const Catalogue &, Script &s) {
    divisas(s, 1, 200.482, {0, 1, 0, 0});
    s.push_back(report("CRWTransfMBaseMTrb", {Vn(100), Vn(2), Vn(4)}));
    s.push_back(report("CRWTransfMOrigMEsp", {EngineArg{ufengine::N(10000), -1}, EngineArg{ufengine::N(200), -1},
                                              EngineArg{ufengine::N(400), -1}, EngineArg{ufengine::N(200), -1}}));
}

void nomes(const Catalogue &, Script &s) {
    for (const char *base : {"USD", ""}) {
        s.push_back(plain("InicializaDivisas",
                          {T(base), D(1), I(2), I(3), T("EUR"), D(200.482), I(0), I(1), I(4), I(5), T("Extra"), I(0)}));
        s.push_back(plain("SetDivisaVisualizacao", {I(0)}));
        le(s);
        le(s, "");
    }
}

void casas_trabalho(const Catalogue &, Script &s) {
    s.push_back(plain("InicializaDivisas",
                      {T("EUR"), D(1), I(2), I(3), T("USD"), D(200.482), I(0), I(1), I(4), I(5), T("Extra"), I(0)}));
    s.push_back(plain("SetDivisaVisualizacao", {I(0)}));
    s.push_back(report("CRWCasasDecimaisMTrab", {}));
    s.push_back(plain("TrocaDivisaVisualizacao", {}));
    s.push_back(report("CRWCasasDecimaisMTrab", {}));
    s.push_back(plain("InicializaDivisas",
                      {T("EUR"), D(1), I(-1), I(3), T("USD"), D(200.482), I(0), I(1), I(4), I(5), T("Extra"), I(0)}));
    s.push_back(report("CRWCasasDecimaisMBase", {}));
}

/* ---- the sweeps ---- */

void arredondamentos_todos(std::vector<Script> &out, bool) { arredondamentos(conversoes(), out); }
void cambios_todos(std::vector<Script> &out, bool) { cambios(conversoes(), out); }

}  // namespace

const std::vector<Probe> &fxlib_probes() {
    static const std::vector<Probe> t = {
        // Before any set-up first: a comparison's sides start from a library
        // just loaded, and the frame's probes set nothing up.
        {"conversions, decimals and names before any InicializaDivisas", antes_de_definir},
        kFrameProbes,
        {"the other decimals of argument 9, InicializaDivisasStk, then InicializaDivisas again", casas_outras},
        {"SetDivisaVisualizacao 5, then TrocaDivisaVisualizacao twice", troca_divisa},
        {"SetCambioHistorico 65536, 1 and 0 after a set-up", historico_65536},
        {"TransfMOrigMEsp of 100 from rate 2 to 4 under both conventions", convencoes_especifica},
        {"TransfMOrigMBase of 100 at rate 2, base 4, at historic and current rates", base_actual},
        {"conversions at a rate of 0, historic and current", cambio_zero},
        {"equal rates: 10.005 and -2.345 to 2 decimals", cambios_iguais},
        {"TransfMBaseMTrb and TransfMTrbMBase with each currency working", base_a_trabalhar},
        {"TransfMStkMTrb with the alternative currency in stock and working", stock_alternativa},
        {"the CmbAct conversions at historic and current rates", cambio_actual_em_ambos},
        {"SeleccionaValorMTrb at historic and current rates, each currency working", selecciona},
        {"TipoArred 65536 and -1, and as the Numbers 250, 99 and -100", tipos_arred},
        {"CRWTransfMBaseMTrb short of a parameter, CRWTransfMOrigMEsp of the Numbers 10000, 200, 400, 200",
         relatorio_em_falta},
        {"names and captions of a base currency USD and of an empty one", nomes},
        {"CRWCasasDecimaisMTrab across TrocaDivisaVisualizacao, CRWCasasDecimaisMBase of -1", casas_trabalho},
        {"conversions at every turn of the rounding, rates of 1", nullptr, arredondamentos_todos},
        {"conversions at zero, equal and unequal rates under every switch", nullptr, cambios_todos},
    };
    return t;
}

}  // namespace calls
