/*
 * monlib's probes: every conversion (plain, proxy, table row) under both
 * rate conventions and both working currencies, with zero, equal and
 * unequal rates; amounts at every turn of the rounding for each number of
 * decimals the set-up gives (values, VAT, unit prices differ by currency);
 * the rounding export at every number of decimals; the names and decimals
 * after each set-up.
 */
#include "monlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

constexpr const char *kDefinicoes[] = {
#include "monlib_definitions.inc"
};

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
    for (const Entry &e : monlib_catalogue().entries) {
        const std::string n = e.windows_name;
        if (e.signature.args.empty() && n.find("Casas") != std::string::npos) s.push_back(plain(n, {}));
        if (n.find("Nome") != std::string::npos) s.push_back(plain(n, {Buffer(64, "Valores em ")}));
    }
    for (const ufengine::Row &r : rows_of(kDefinicoes))
        if (r.parameters.empty()) s.push_back(report(r.name, {}));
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

}  // namespace

std::vector<Script> monlib_probes(bool) {
    std::vector<Script> out;
    const Conversoes c(monlib_catalogue(), rows_of(kDefinicoes), false);
    arredondamentos(c, out);
    cambios(c, out);
    for (int d = -10; d <= 15; ++d) {
        Script &s = out.emplace_back();
        for (double x : rounding_edges(d)) s.push_back(plain("arredonda", {D(x), I(d)}));
    }
    return out;
}

}  // namespace calls
