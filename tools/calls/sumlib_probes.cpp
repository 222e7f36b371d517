/*
 * sumlib's probes: roundings at every number of decimals, the combined
 * discount, amounts in words at every group boundary, the number text,
 * EAN-13 codes of every first digit and check digit, and totals documents
 * of every line type, discount, VAT regime, rounding setting and number of
 * rates, through the plain, proxy and report paths in turn.
 */
#include <cmath>
#include <limits>
#include <string>

#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

// Stepping toward -kInf or kInf with std::nextafter gives the neighbouring double below or above,
// which the sweeps use to land just off a value.
constexpr double kInf = std::numeric_limits<double>::infinity();

/* ---- rounding ---- */

void arredondamentos(int d, Script &s) {
    // Each edge at d decimals goes to the two plain exports and to the report row with the same
    // arguments, so any disagreement between the paths shows in the one script.
    for (double x : rounding_edges(d)) {
        s.push_back(plain("arredonda", {D(x), I(d)}));
        s.push_back(plain("CRUFLPROXY_Arredonda", {D(x), I(d)}));
        s.push_back(report("CRWArredonda", {Vn(x), Vn(d)}));
    }
}

void descontos(Script &s) {
    // Eight percentages taken three at a time, repeats and every order included, give 8 × 8 × 8 =
    // 512 calls, so a result that depends on the order of the three shows.
    static constexpr double kPercent[] = {0, 2.5, 5, 10, 12.5, 33.333, 50, 100};
    for (double a : kPercent)
        for (double b : kPercent)
            for (double c : kPercent) s.push_back(plain("CalculaDescontoTotal", {D(a), D(b), D(c)}));
}

/* ---- amounts in words ---- */

void por_extenso(Script &s, double valor, const char *inteira, const char *decimal) {
    // Every amount makes four calls: the two plain exports, each with a 256-byte buffer, then the
    // proxy, then the report row.
    s.push_back(plain("extenso", {D(valor), T(inteira), T(decimal), Buffer(256)}));
    s.push_back(plain("_extenso@20", {D(valor), T(inteira), T(decimal), Buffer(256)}));
    s.push_back(plain("CRUFLPROXY_ParaExtenso", {D(valor), T(inteira), T(decimal)}));
    s.push_back(report("CRWParaExtenso", {Vn(valor), Sn(inteira), Sn(decimal)}));
}

/* Exact thousands, millions and thousands of millions, one and two of each
   and more, with and without cents. */
void grupos(Script &s) {
    // 4 groups × 10 multiples × 3 extras × 8 cent values give 960 amounts and 3840 calls; for
    // example g = 1e6, m = 21, extra = 2000 and c = 0.16 give 21002000.16.
    static constexpr double kGrupos[] = {1, 1e3, 1e6, 1e9};
    static constexpr double kVezes[] = {1, 2, 10, 16, 21, 100, 101, 115, 200, 999};
    static constexpr double kCentimos[] = {0, 0.01, 0.07, 0.1, 0.16, 0.21, 0.5, 0.99};
    for (double g : kGrupos)
        for (double m : kVezes)
            for (double extra : {0.0, 1.0, 2000.0})
                for (double c : kCentimos) por_extenso(s, m * g + extra + c, "escudos", "centavos");
}

/* The cents' own turns, the largest amount and what lies beyond it, and
   names with commas of their own. */
void centimos(Script &s) {
    static constexpr double kInteiros[] = {0, 1, 1000, 1e6, 1e9, 999999999999};
    for (double i : kInteiros) {
        for (double c : {0.0, 1.0, 49.0, 98.0, 99.0}) {
            // (c + 0.5) / 100 is the half between cent c and c + 1; for example i = 1000 and c =
            // 49 give 1000.495.
            double x = i + (c + 0.5) / 100;
            // Three steps down, so the seven calls below cover three doubles under the half, the
            // half itself and three above it.
            for (int k = 0; k < 3; ++k) x = std::nextafter(x, -kInf);
            for (int k = 0; k < 7; ++k, x = std::nextafter(x, kInf)) por_extenso(s, x, "euros", "c\xEAntimos");
        }
    }
    // The same rounding edges at two decimals, read as amounts in words.
    for (double x : rounding_edges(2)) por_extenso(s, x, "escudos", "centavos");
    static constexpr double kLimites[] = {
        999999999999.99, 999999999999.994, 999999999999.995, 1e12, 0.0, -0.0, -1.0, 0.004, 0.005, 1.005, 1.996};
    // Each limit is tried with its neighbouring doubles below and above, so 1e12 and its lower
    // neighbour fall on either side of the largest amount.
    for (double x : kLimites) {
        por_extenso(s, x, "escudos", "centavos");
        por_extenso(s, std::nextafter(x, -kInf), "escudos", "centavos");
        por_extenso(s, std::nextafter(x, kInf), "escudos", "centavos");
    }
    // Commas inside both currency names, at amounts with and without cents and with several
    // groups.
    for (double x : {1.0, 2345.67, 1001001.0, 0.07, 2500000000.0})
        por_extenso(s, x, "Total, em moeda", "centavos, em moeda");
}

void numeros(Script &s, bool cautious) {
    static constexpr double kNumeros[] = {0, 1, 7, 123.45, 999, 9999, 65535, 65536, 2147483647, 2147483648, 4294967295};
    for (double x : kNumeros) {
        s.push_back(report("CRWParaTexto", {Vn(x)}));
        // The next double above each whole number, so a value just over an edge is tried too.
        s.push_back(report("CRWParaTexto", {Vn(std::nextafter(x, kInf))}));
    }
    // Beyond the 32-bit range the old libraries' number text differs.
    if (!cautious)
        for (double x : {-0.5, -1.0, 4294967296.0, 1e10}) s.push_back(report("CRWParaTexto", {Vn(x)}));
}

/* ---- EAN-13 ---- */

void ean(Script &s, const std::string &codigo) {
    // Every code goes three ways: the plain export with a 17-byte buffer, the proxy and the report
    // row.
    s.push_back(plain("_EAN13@8", {T(codigo), Buffer(17)}));
    s.push_back(plain("CRUFLPROXY_CodBarrasEAN13", {T(codigo)}));
    s.push_back(report("CRWCodBarrasEAN13", {Sn(codigo)}));
}

/* Every first digit; a last digit of each value, so every check digit is
   computed; and every check digit given, right or wrong.  The middle digits
   differ by position, so a set swapped at any position shows. */
void codigos(Script &s) {
    for (char primeiro = '0'; primeiro <= '9'; ++primeiro) {
        for (char ultimo = '0'; ultimo <= '9'; ++ultimo) {
            // Twelve digits; for example primeiro '5' and ultimo '7' give "523456789017", and the
            // loop below adds each check digit from '0' to '9'.
            const std::string doze = std::string(1, primeiro) + "2345678901" + ultimo;
            ean(s, doze);
            // With the twelve-digit text, each pass of the inner loop makes 11 codes; all passes
            // make 1100 codes and 3300 calls.
            for (char controlo = '0'; controlo <= '9'; ++controlo) ean(s, doze + controlo);
        }
        // _EAN_Left@8 at positions 2 to 7 for each first digit: 60 calls.
        for (int32_t posicao = 2; posicao <= 7; ++posicao)
            s.push_back(plain("_EAN_Left@8", {I(primeiro - '0'), I(posicao)}));
    }
    // Lengths of 0, 11, 14 and 13 characters.
    for (const char *c : {"", "12345678901", "59012341234578", "5901234123457"}) ean(s, c);
}

/* ---- the cases worth trying one by one ---- */

void arredonda_tabela(const Catalogue &, Script &s) {
    // Each pair is a value and its decimals; the decimals are stored as a double and cast to
    // int32_t, and -2 rounds to hundreds.
    static constexpr double kCasos[][2] = {
        {2.5, 0},   {-2.5, 0},   {2.4995, 0}, {1.49999, 0}, {2.4999995, 0},  {0.285, 2},
        {1.005, 2}, {-1.005, 2}, {0.125, 2},  {19.9949, 2}, {1234.5678, -2}, {-0.0, 2},
    };
    for (const auto &c : kCasos) {
        s.push_back(plain("arredonda", {D(c[0]), I(static_cast<int32_t>(c[1]))}));
        s.push_back(plain("CRUFLPROXY_Arredonda", {D(c[0]), I(static_cast<int32_t>(c[1]))}));
        s.push_back(report("CRWArredonda", {Vn(c[0]), Vn(c[1])}));
    }
}

void arredonda_numeros(const Catalogue &, Script &s) {
    // ufengine::N passes an engine Number as it stands, so 250 is the value 2.5 under the
    // times-100 rule; here it is rounded to the Number 0.
    s.push_back(report("CRWArredonda", {EngineArg{ufengine::N(250), -1}, EngineArg{ufengine::N(0), -1}}));
    s.push_back(report("CRWArredonda", {Vn(2.567), EngineArg{ufengine::N(250), -1}}));
    // Only one argument, short of the decimals.
    s.push_back(report("CRWArredonda", {Vn(2.5)}));
}

void extenso_tabela(const Catalogue &, Script &s) {
    static constexpr double kValores[] = {
        1,
        1.01,
        0.07,
        16,
        21,
        100,
        101,
        115,
        1000,
        1001,
        1100,
        2345,
        2345.67,
        21000,
        1000000,
        1000001,
        1001001,
        2000000,
        1e9,
        2500000000,
        1000000.5,
        1234567.89,
        999999999999.99,
    };
    // Each of the 23 values goes through all four paths with the escudos names.
    for (double v : kValores) por_extenso(s, v, "escudos", "centavos");
}

void extenso_vazio(const Catalogue &, Script &s) {
    for (double n : {0.0, -1.0, -100.0, 100000000000000.0})
        s.push_back(report("CRWParaExtenso", {EngineArg{ufengine::N(n), -1}, Sn("escudos"), Sn("centavos")}));
}

void extenso_arredonda_primeiro(const Catalogue &, Script &s) {
    // Only the report row, where the value is rounded before it is put in words.
    for (double v : {0.004, 0.005, 1.005})
        s.push_back(report("CRWParaExtenso", {Vn(v), Sn("escudos"), Sn("centavos")}));
}

void extenso_directo(const Catalogue &, Script &s) {
    for (double v : {0.0, 1.996}) {
        // Only the two plain exports, not the proxy or the report row.
        s.push_back(plain("extenso", {D(v), T("escudos"), T("centavos"), Buffer(256)}));
        s.push_back(plain("_extenso@20", {D(v), T("escudos"), T("centavos"), Buffer(256)}));
    }
}

void extenso_virgula_no_nome(const Catalogue &, Script &s) {
    for (double v : {1.0, 2345.0, 2345.67, 1001001.0, 0.07}) {
        // The comma goes into each name in turn, the other name left plain.
        por_extenso(s, v, "escudos, ditos", "centavos");
        por_extenso(s, v, "escudos", "centavos, ditos");
    }
}

void texto_numero(const Catalogue &, Script &s) {
    // The Number 12345 as it stands is the value 123.45.
    s.push_back(report("CRWParaTexto", {EngineArg{ufengine::N(12345), -1}}));
}

void texto_fora_do_intervalo(const Catalogue &, Script &s) {
    for (double n : {-50.0, -100.0, 429496729600.0})
        s.push_back(report("CRWParaTexto", {EngineArg{ufengine::N(n), -1}}));
}

void ean_tabela(const Catalogue &, Script &s) {
    // A twelve-digit text, the same with check digits 7 and 0, all zeros, another twelve-digit
    // text, 11 characters and the empty text.
    for (const char *c :
         {"590123412345", "5901234123457", "5901234123450", "000000000000", "123456789012", "12345678901", ""})
        ean(s, c);
}

void ean_left(const Catalogue &, Script &s) {
    s.push_back(plain("_EAN_Left@8", {I(5), I(2)}));
    s.push_back(plain("_EAN_Left@8", {I(5), I(3)}));
    for (int32_t p = 2; p <= 7; ++p) s.push_back(plain("_EAN_Left@8", {I(0), I(p)}));
}

/* ---- the sweeps ---- */

void arredondamentos_todos(std::vector<Script> &out, bool) {
    // Every number of decimals from -10 to 15 gets its own script, then four farther ones: 30
    // scripts in all.
    for (int d = -10; d <= 15; ++d) arredondamentos(d, out.emplace_back());
    for (int d : {-22, -16, 16, 22}) arredondamentos(d, out.emplace_back());
}

void descontos_todos(std::vector<Script> &out, bool) { descontos(out.emplace_back()); }
void grupos_todos(std::vector<Script> &out, bool) { grupos(out.emplace_back()); }
void centimos_todos(std::vector<Script> &out, bool) { centimos(out.emplace_back()); }
// Of the sweeps, only numeros uses the cautious flag; the others ignore it.
void numeros_todos(std::vector<Script> &out, bool cautious) { numeros(out.emplace_back(), cautious); }
void codigos_todos(std::vector<Script> &out, bool) { codigos(out.emplace_back()); }

}  // namespace

const std::vector<Probe> &sumlib_probes() {
    // Built once, on the first call, as a function-local static. Sweeps take the third place with
    // nullptr in the second, and single cases take the second.
    static const std::vector<Probe> t = [] {
        std::vector<Probe> t = {
            kFrameProbes,
            {"rounding at every turn, at -22 to 22 decimals", nullptr, arredondamentos_todos},
            {"rounding of the worked examples, both paths and the report row", arredonda_tabela},
            {"CRWArredonda with the Numbers 250 and 0, decimals as the Number 250, and short of parameter 2",
             arredonda_numeros},
            {"the combined discount of every three of 0 to 100 %", nullptr, descontos_todos},
            {"amounts in words at every group boundary", nullptr, grupos_todos},
            {"amounts in words at the turns of the cents, the largest amount and beyond", nullptr, centimos_todos},
            {"amounts in words of the worked examples", extenso_tabela},
            {"CRWParaExtenso of the Numbers 0, -1, -100 and 1e14 (the empty text)", extenso_vazio},
            {"CRWParaExtenso of 0.004, 0.005 and 1.005 (rounded first)", extenso_arredonda_primeiro},
            {"extenso of 0 and of 1.996 (the cents rounded to 100)", extenso_directo},
            {"amounts in words with a comma inside a currency name", extenso_virgula_no_nome},
            {"the number text of whole numbers at the edges of 16 and 32 bits", nullptr, numeros_todos},
            {"CRWParaTexto of the Number 12345 (123)", texto_numero},
            {"CRWParaTexto of the Numbers -50, -100 and 429496729600", texto_fora_do_intervalo, nullptr, false},
            {"EAN-13 texts of every first digit and check digit", nullptr, codigos_todos},
            {"EAN-13 texts of the worked examples, 11 characters and the empty text", ean_tabela},
            {"_EAN_Left@8 of first digit 5 at positions 2 and 3, of 0 at 2 to 7", ean_left},
        };
        const std::vector<Probe> documentos = sumlib_document_probes();
        // The totals-document probes follow the ones above, in the order sumlib_document_probes
        // gives them.
        t.insert(t.end(), documentos.begin(), documentos.end());
        return t;
    }();
    return t;
}

}  // namespace calls
