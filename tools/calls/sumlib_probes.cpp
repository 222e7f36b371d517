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

constexpr double kInf = std::numeric_limits<double>::infinity();

/* ---- rounding ---- */

void arredondamentos(int d, Script &s) {
    for (double x : rounding_edges(d)) {
        s.push_back(plain("arredonda", {D(x), I(d)}));
        s.push_back(plain("CRUFLPROXY_Arredonda", {D(x), I(d)}));
        s.push_back(report("CRWArredonda", {Vn(x), Vn(d)}));
    }
}

void descontos(Script &s) {
    static constexpr double kPercent[] = {0, 2.5, 5, 10, 12.5, 33.333, 50, 100};
    for (double a : kPercent)
        for (double b : kPercent)
            for (double c : kPercent) s.push_back(plain("CalculaDescontoTotal", {D(a), D(b), D(c)}));
}

/* ---- amounts in words ---- */

void por_extenso(Script &s, double valor, const char *inteira, const char *decimal) {
    s.push_back(plain("extenso", {D(valor), T(inteira), T(decimal), Buffer(256)}));
    s.push_back(plain("_extenso@20", {D(valor), T(inteira), T(decimal), Buffer(256)}));
    s.push_back(plain("CRUFLPROXY_ParaExtenso", {D(valor), T(inteira), T(decimal)}));
    s.push_back(report("CRWParaExtenso", {Vn(valor), Sn(inteira), Sn(decimal)}));
}

/* Exact thousands, millions and thousands of millions, one and two of each
   and more, with and without cents. */
void grupos(Script &s) {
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
            double x = i + (c + 0.5) / 100;
            for (int k = 0; k < 3; ++k) x = std::nextafter(x, -kInf);
            for (int k = 0; k < 7; ++k, x = std::nextafter(x, kInf)) por_extenso(s, x, "euros", "c\xEAntimos");
        }
    }
    for (double x : rounding_edges(2)) por_extenso(s, x, "escudos", "centavos");
    static constexpr double kLimites[] = {
        999999999999.99, 999999999999.994, 999999999999.995, 1e12, 0.0, -0.0, -1.0, 0.004, 0.005, 1.005, 1.996};
    for (double x : kLimites) {
        por_extenso(s, x, "escudos", "centavos");
        por_extenso(s, std::nextafter(x, -kInf), "escudos", "centavos");
        por_extenso(s, std::nextafter(x, kInf), "escudos", "centavos");
    }
    for (double x : {1.0, 2345.67, 1001001.0, 0.07, 2500000000.0})
        por_extenso(s, x, "Total, em moeda", "centavos, em moeda");
}

void numeros(Script &s, bool cautious) {
    static constexpr double kNumeros[] = {0, 1, 7, 123.45, 999, 9999, 65535, 65536, 2147483647, 2147483648, 4294967295};
    for (double x : kNumeros) {
        s.push_back(report("CRWParaTexto", {Vn(x)}));
        s.push_back(report("CRWParaTexto", {Vn(std::nextafter(x, kInf))}));
    }
    // Beyond the 32-bit range the old libraries' number text differs.
    if (!cautious)
        for (double x : {-0.5, -1.0, 4294967296.0, 1e10}) s.push_back(report("CRWParaTexto", {Vn(x)}));
}

/* ---- EAN-13 ---- */

void ean(Script &s, const std::string &codigo) {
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
            const std::string doze = std::string(1, primeiro) + "2345678901" + ultimo;
            ean(s, doze);
            for (char controlo = '0'; controlo <= '9'; ++controlo) ean(s, doze + controlo);
        }
        for (int32_t posicao = 2; posicao <= 7; ++posicao)
            s.push_back(plain("_EAN_Left@8", {I(primeiro - '0'), I(posicao)}));
    }
    for (const char *c : {"", "12345678901", "59012341234578", "5901234123457"}) ean(s, c);
}

}  // namespace

std::vector<Script> sumlib_probes(bool cautious) {
    std::vector<Script> out;
    for (int d = -10; d <= 15; ++d) arredondamentos(d, out.emplace_back());
    for (int d : {-22, -16, 16, 22}) arredondamentos(d, out.emplace_back());
    descontos(out.emplace_back());
    grupos(out.emplace_back());
    centimos(out.emplace_back());
    numeros(out.emplace_back(), cautious);
    codigos(out.emplace_back());
    sumlib_documentos(out, cautious);
    return out;
}

}  // namespace calls
