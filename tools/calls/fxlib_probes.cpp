/*
 * fxlib's probes: every conversion (plain, proxy, table row) at historic
 * and current rates, under both rate conventions, each working and stock
 * currency, with zero, equal and unequal rates; amounts at every turn of
 * the rounding for each number of decimals a decimals kind gives; the
 * names and decimals after each set-up.
 */
#include "fxlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

constexpr const char *kDefinicoes[] = {
#include "fxlib_definitions.inc"
};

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
    for (const Entry &e : fxlib_catalogue().entries) {
        const std::string n = e.windows_name;
        if (e.signature.args.empty() && n.find("Casas") != std::string::npos) s.push_back(plain(n, {}));
        if (n.find("Nome") != std::string::npos) s.push_back(plain(n, {Buffer(80, "Valores em ")}));
    }
    for (int32_t tipo = 0; tipo < 4; ++tipo)
        for (int32_t alt_flag : {0, 1}) s.push_back(plain("NumCasasDecimais", {I(alt_flag), I(tipo)}));
    for (const ufengine::Row &r : rows_of(kDefinicoes))
        if (r.parameters.empty()) s.push_back(report(r.name, {}));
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

}  // namespace

std::vector<Script> fxlib_probes(bool) {
    std::vector<Script> out;
    const Conversoes c(fxlib_catalogue(), rows_of(kDefinicoes), true);
    arredondamentos(c, out);
    cambios(c, out);
    return out;
}

}  // namespace calls
