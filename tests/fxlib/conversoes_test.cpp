/* The conversions on records of the test's own: every function in every
   state of the switches, with rates and decimals that tell apart a wrong
   rate, a wrong rate order, the wrong convention and the wrong decimals. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/rounding.h"
#include "fxlib/conversoes.h"
#include "fxlib/definicoes.h"

namespace {

using fxlib::Divisas;

/* Rates: the original currency's, the caller's base and alternative
   (historic) rates, the current rates of the record and a specific
   currency's.  All distinct, so any rate taken for another changes the
   result. */
constexpr double kValor = 1430.071652469;
constexpr double kC = 3, kB = 7, kA = 11, kBAct = 13, kAAct = 17, kE = 19;

/* Decimals per kind: base and alternative columns differ in every kind and
   every kind differs from the others. */
struct Tipo {
    int16_t tipo, base, alt;
};
constexpr int16_t kOutras = 10;
constexpr Tipo kTipos[] = {{0, 2, 5}, {1, 0, 3}, {2, 4, 7}, {7, kOutras, kOutras}, {-1, kOutras, kOutras}};

Divisas divisas_de_teste(int16_t multiplica) {
    Divisas d{};
    fxlib::InicializaDivisas(d, {"EUR", kBAct, 2, 0, "USD", kAAct, 5, 3, 4, 7, "", multiplica});
    fxlib::InicializaDivisasStk(d, 0, kOutras);
    return d;
}

double R(double x, int16_t d) { return frame::arredonda_b(x, d); }

/* ---- the table ---- */

enum Modo { Historico, Actual, QualquerModo };
enum Flag { FBase, FAlt, Qualquer };
enum Taxa { C, B, A, BAct, AAct, E, Nenhuma };  // Nenhuma: no conversion
enum Casas { CBase, CAlt, CEsp };               // CEsp: the number given on the call

double taxa(Taxa t) {
    constexpr double kTaxas[] = {kC, kB, kA, kBAct, kAAct, kE};
    return kTaxas[t];
}

/* Each function called with the test's amount and rates in its own argument
   order; the last argument is the decimals kind (or ArredMEsp). */
using Chamada = double (*)(const Divisas &, int16_t);
struct Funcao {
    const char *nome;
    Chamada chamada;
};
#define FX(name, ...)                                                                                     \
    constexpr Funcao name {                                                                               \
#name, [](const Divisas &d, int16_t t) { return fxlib::Transf##name(d, kValor, __VA_ARGS__, t); } \
    }
#define FX0(name)                                                                            \
    constexpr Funcao name {                                                                  \
#name, [](const Divisas &d, int16_t t) { return fxlib::Transf##name(d, kValor, t); } \
    }
FX(MOrigMBase, kC, kB);
FX(MOrigMBaseCmbAct, kC);
FX(MOrigMAlt, kC, kA);
FX(MBaseMAlt, kB, kA);
FX0(MBaseMAltCmbAct);
FX(MAltMBase, kA, kB);
FX0(MMAltMBaseCmbAct);
FX(MOrigMEsp, kC, kE);
FX(MBaseMEsp, kB, kE);
FX(MOrigMTrb, kC, kB, kA);
FX(MOrigMTrbCmbAct, kC);
FX(MBaseMTrb, kB, kA);
FX0(MBaseMTrbCmbAct);
FX(MAltMTrb, kA, kB);
FX(MTrbMBase, kB, kA);
FX(MTrbMAlt, kB, kA);
FX(MOrigMStk, kC, kB, kA);
FX(MStkMTrb, kB, kA);
FX0(MStkMTrbCmbAct);
#undef FX
#undef FX0

struct Caso {
    Funcao funcao;
    Modo modo;
    Flag trb, stk;
    Taxa de, para;
    Casas casas;
};

constexpr auto H = Historico, T = Actual, M = QualquerModo;
constexpr auto X = Qualquer;

const Caso kCasos[] = {
    // Fixed direction.  Only the caller's base and alternative rates give way
    // to the current ones.
    {MOrigMBase, H, X, X, C, B, CBase},
    {MOrigMBase, T, X, X, C, BAct, CBase},
    {MOrigMAlt, H, X, X, C, A, CAlt},
    {MOrigMAlt, T, X, X, C, AAct, CAlt},
    {MBaseMAlt, H, X, X, B, A, CAlt},
    {MBaseMAlt, T, X, X, BAct, AAct, CAlt},
    {MAltMBase, H, X, X, A, B, CBase},
    {MAltMBase, T, X, X, AAct, BAct, CBase},
    {MOrigMBaseCmbAct, M, X, X, C, BAct, CBase},
    {MBaseMAltCmbAct, M, X, X, BAct, AAct, CAlt},
    {MMAltMBaseCmbAct, M, X, X, AAct, BAct, CBase},
    {MOrigMEsp, M, X, X, C, E, CEsp},
    {MBaseMEsp, H, X, X, B, E, CEsp},
    {MBaseMEsp, T, X, X, BAct, E, CEsp},
    // By the working currency.
    {MOrigMTrb, H, FBase, X, C, B, CBase},
    {MOrigMTrb, H, FAlt, X, C, A, CAlt},
    {MOrigMTrb, T, FBase, X, C, BAct, CBase},
    {MOrigMTrb, T, FAlt, X, C, AAct, CAlt},
    {MOrigMTrbCmbAct, M, FBase, X, C, BAct, CBase},
    {MOrigMTrbCmbAct, M, FAlt, X, C, AAct, CAlt},
    {MBaseMTrb, M, FBase, X, Nenhuma, Nenhuma, CBase},
    {MBaseMTrb, H, FAlt, X, B, A, CAlt},
    {MBaseMTrb, T, FAlt, X, BAct, AAct, CAlt},
    {MBaseMTrbCmbAct, M, FBase, X, Nenhuma, Nenhuma, CBase},
    {MBaseMTrbCmbAct, M, FAlt, X, BAct, AAct, CAlt},
    {MAltMTrb, H, FBase, X, A, B, CBase},
    {MAltMTrb, T, FBase, X, AAct, BAct, CBase},
    {MAltMTrb, M, FAlt, X, Nenhuma, Nenhuma, CAlt},
    {MTrbMBase, M, FBase, X, Nenhuma, Nenhuma, CBase},
    {MTrbMBase, H, FAlt, X, A, B, CBase},
    {MTrbMBase, T, FAlt, X, AAct, BAct, CBase},
    {MTrbMAlt, H, FBase, X, B, A, CAlt},
    {MTrbMAlt, T, FBase, X, BAct, AAct, CAlt},
    {MTrbMAlt, M, FAlt, X, Nenhuma, Nenhuma, CAlt},
    // By the stock currency.
    {MOrigMStk, H, X, FBase, C, B, CBase},
    {MOrigMStk, H, X, FAlt, C, A, CAlt},
    {MOrigMStk, T, X, FBase, C, BAct, CBase},
    {MOrigMStk, T, X, FAlt, C, AAct, CAlt},
    {MStkMTrb, M, FBase, FBase, Nenhuma, Nenhuma, CBase},
    {MStkMTrb, M, FAlt, FAlt, Nenhuma, Nenhuma, CAlt},
    {MStkMTrb, H, FBase, FAlt, A, B, CBase},
    {MStkMTrb, T, FBase, FAlt, AAct, BAct, CBase},
    {MStkMTrb, H, FAlt, FBase, B, A, CAlt},
    {MStkMTrb, T, FAlt, FBase, BAct, AAct, CAlt},
    {MStkMTrbCmbAct, M, FBase, FBase, Nenhuma, Nenhuma, CBase},
    {MStkMTrbCmbAct, M, FAlt, FAlt, Nenhuma, Nenhuma, CAlt},
    {MStkMTrbCmbAct, M, FBase, FAlt, AAct, BAct, CBase},
    {MStkMTrbCmbAct, M, FAlt, FBase, BAct, AAct, CAlt},
};

int16_t casas_de(Casas c, const Tipo &t) { return c == CBase ? t.base : c == CAlt ? t.alt : t.tipo; }

/* The conversion step as the rate convention reads: nonzero A * s / t,
   zero A / s * t. */
double esperado(const Caso &c, bool multiplica, int16_t casas) {
    if (c.de == Nenhuma) return R(kValor, casas);
    const double s = taxa(c.de), t = taxa(c.para);
    return R(multiplica ? kValor * s / t : kValor / s * t, casas);
}

std::vector<int16_t> valores(int v) {
    return v == 2 ? std::vector<int16_t>{0, 1} : std::vector<int16_t>{static_cast<int16_t>(v)};
}

TEST(Conversoes, EveryFunctionInEveryStateOfTheSwitches) {
    int checked = 0;
    for (const Caso &c : kCasos)
        for (int16_t multiplica : {0, 1})
            for (int16_t actual : valores(c.modo))
                for (int16_t trb : valores(c.trb))
                    for (int16_t stk : valores(c.stk))
                        for (const Tipo &t : kTipos) {
                            Divisas d = divisas_de_teste(multiplica);
                            d.CambioHistorico = actual ? 0 : 1;
                            d.DivisaVisualizacao = trb;
                            d.MStkAlt = stk;
                            const double got = c.funcao.chamada(d, t.tipo);
                            EXPECT_EQ(got, esperado(c, multiplica, casas_de(c.casas, t)))
                                << "Transf" << c.funcao.nome << " multiplica " << multiplica << " historico " << !actual
                                << " trb " << trb << " stk " << stk << " tipo " << t.tipo;
                            ++checked;
                        }
    EXPECT_GT(checked, 1000);
}

/* The table above only catches a mistake if the mistaken result differs:
   check that the constants make every single slip visible. */
TEST(Conversoes, ConstantsTellEverySlipApart) {
    const double taxas[] = {kC, kB, kA, kBAct, kAAct, kE};
    for (const Tipo &t : kTipos) {
        for (int16_t d : {t.base, t.alt}) {
            // Any rate pair under one convention, and no conversion at all.
            for (bool multiplica : {false, true}) {
                std::set<double> vistos{R(kValor, d)};
                for (double s : taxas)
                    for (double u : taxas)
                        if (s != u) {
                            const double x = R(multiplica ? kValor * s / u : kValor / s * u, d);
                            EXPECT_TRUE(vistos.insert(x).second) << s << " " << u << " " << d;
                            // The other convention on the same rates.
                            EXPECT_NE(x, R(multiplica ? kValor / s * u : kValor * s / u, d));
                        }
            }
        }
        if (t.base != t.alt) {
            EXPECT_NE(R(kValor / kC * kB, t.base), R(kValor / kC * kB, t.alt));
            EXPECT_NE(R(kValor, t.base), R(kValor, t.alt));
        }
    }
    // Every decimals kind against every other, in the same currency.
    for (const Tipo &a : kTipos)
        for (const Tipo &b : kTipos)
            if (a.base != b.base) {
                EXPECT_NE(R(kValor / kBAct * kAAct, a.base), R(kValor / kBAct * kAAct, b.base));
            }
}

/* ---- the conversion step ---- */

TEST(Conversoes, StepKeepsTheOrderOfItsOperations) {
    Divisas d = divisas_de_teste(0);
    // 1000 / 3 * 17 and 1000 * 17 / 3 differ in the last bit, and 20
    // decimals keep it.
    EXPECT_EQ(fxlib::converte(d, 1000, 3, 17, 20), 0x1.622aaaaaaaaaap+12);
    d.CambioMultiplica = 1;
    // (1000 * 11) / 17, not 1000 * (11 / 17).
    EXPECT_EQ(fxlib::converte(d, 1000, 11, 17, 20), 0x1.4387878787878p+9);
}

TEST(Conversoes, StepWithEqualRatesDoesNoArithmetic) {
    for (int16_t multiplica : {0, 1}) {
        const Divisas d = divisas_de_teste(multiplica);
        // 0.1 / 11 * 11 and 0.1 * 3 / 3 are not 0.1.
        ASSERT_NE(0.1 / 11 * 11, 0.1);
        ASSERT_NE(0.1 * 3 / 3, 0.1);
        EXPECT_EQ(fxlib::converte(d, 0.1, 11, 11, 20), R(0.1, 20));
        EXPECT_EQ(fxlib::converte(d, 0.1, 3, 3, 20), R(0.1, 20));
        EXPECT_EQ(fxlib::converte(d, 10.005, 4, 4, 2), R(10.005, 2));
        EXPECT_EQ(fxlib::converte(d, 10.005, 4, 4, 2), 10.01);
    }
}

TEST(Conversoes, StepWithAZeroRateGivesZero) {
    const double inf = std::numeric_limits<double>::infinity();
    for (int16_t multiplica : {0, 1}) {
        const Divisas d = divisas_de_teste(multiplica);
        for (auto [s, t] : {std::pair{0.0, 2.0}, {2.0, 0.0}, {0.0, 0.0}, {-0.0, 2.0}, {inf, 0.0}}) {
            const double x = fxlib::converte(d, 123.45, s, t, 2);
            EXPECT_EQ(x, 0.0);
            EXPECT_FALSE(std::signbit(x));
        }
    }
}

TEST(Conversoes, StepRoundsWithVariantB) {
    const Divisas d = divisas_de_teste(0);
    // 1.005 (1.00499999999999989) is 1.01 under variant B, 1.0 under A.
    EXPECT_EQ(fxlib::converte(d, 1.005, 5, 5, 2), 1.01);
    EXPECT_EQ(fxlib::converte(d, 2.01, 2, 1, 2), 1.01);  // 2.01 / 2 = 1.005
    // Negative decimals round to tens.
    EXPECT_EQ(fxlib::converte(d, 1234.5678, 1, 2, -1), 2470.0);
    EXPECT_EQ(fxlib::converte(d, -1234.5678, 1, 2, -1), -2470.0);
}

/* ---- the host's own examples ---- */

TEST(Conversoes, SpecificCurrencyByConvention) {
    Divisas d = divisas_de_teste(0);
    EXPECT_EQ(fxlib::TransfMOrigMEsp(d, 100, 2, 4, 2), 200.0);
    d.CambioMultiplica = 1;
    EXPECT_EQ(fxlib::TransfMOrigMEsp(d, 100, 2, 4, 2), 50.0);
    d.CambioMultiplica = -1;  // any nonzero value
    EXPECT_EQ(fxlib::TransfMOrigMEsp(d, 100, 2, 4, 2), 50.0);
    // ArredMEsp -1 rounds to tens.
    EXPECT_EQ(fxlib::TransfMOrigMEsp(d, 1234, 1, 1, -1), 1230.0);
}

TEST(Conversoes, OnlyTheBaseRateGivesWayToTheCurrentOne) {
    Divisas d{};
    fxlib::InicializaDivisas(d, {"EUR", 5, 2, 2, "USD", 9, 2, 2, 2, 2, "", 0});
    EXPECT_EQ(fxlib::TransfMOrigMBase(d, 100, 2, 4, 0), 200.0);
    d.CambioHistorico = 0;
    EXPECT_EQ(fxlib::TransfMOrigMBase(d, 100, 2, 4, 0), 250.0);
}

bool usa_taxa_do_registo(Taxa t) { return t == B || t == A || t == BAct || t == AAct; }

TEST(Conversoes, BeforeAnySetUpEveryConversionNeedingARateIsZero) {
    const Divisas d{};  // as loaded: current-rate mode, current rates 0, base currency everywhere
    for (const Caso &c : kCasos) {
        if (c.trb == FAlt || c.stk == FAlt) continue;
        const double got = c.funcao.chamada(d, 0);
        if (usa_taxa_do_registo(c.de) || usa_taxa_do_registo(c.para)) {
            EXPECT_EQ(got, 0.0) << c.funcao.nome;
        } else if (c.de == Nenhuma) {
            EXPECT_EQ(got, R(kValor, 0)) << c.funcao.nome;
        }
    }
    // No conversion: the amount rounded to 0 decimals.
    EXPECT_EQ(fxlib::TransfMBaseMTrb(d, 2.5, 7, 11, 0), 3.0);
    EXPECT_EQ(fxlib::TransfMStkMTrbCmbAct(d, 2.4995, 1), 3.0);
    // The specific currency's conversion needs no rate of the record.
    EXPECT_EQ(fxlib::TransfMOrigMEsp(d, 100, 2, 4, 2), 200.0);
    EXPECT_EQ(fxlib::TransfMBaseMEsp(d, 100, 2, 4, 2), 0.0);
}

TEST(Conversoes, ThereAndBackAtCurrentRates) {
    Divisas d{};
    fxlib::InicializaDivisas(d, {"EUR", 1, 2, 2, "PTE", 200.482, 0, 0, 2, 0, "", 0});
    const double pte = fxlib::TransfMBaseMAltCmbAct(d, 49.88, 0);
    EXPECT_EQ(pte, 10000.0);
    EXPECT_EQ(fxlib::TransfMMAltMBaseCmbAct(d, pte, 0), 49.88);
}

TEST(Conversoes, KindsOtherThanZeroToTwoTakeCasasOutras) {
    const Divisas d = divisas_de_teste(0);
    EXPECT_EQ(fxlib::TransfMOrigMBase(d, kValor, kC, kB, -1), R(kValor / kC * kB, kOutras));
    EXPECT_EQ(fxlib::TransfMOrigMBase(d, kValor, kC, kB, 3), R(kValor / kC * kB, kOutras));
}

/* ---- SeleccionaValorMTrb ---- */

TEST(Conversoes, SeleccionaValorMTrb) {
    const double base = 1.23456789, alt = 9.87654321;  // more decimals than any currency has
    Divisas d = divisas_de_teste(0);
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, base, alt), base);
    d.DivisaVisualizacao = 3;
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, base, alt), alt);

    d.CambioHistorico = 0;  // the base value converted at the current rates, to CasasMAlt
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, kValor, alt), R(kValor / kBAct * kAAct, 5));
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, kValor, 0.0), R(kValor / kBAct * kAAct, 5));
    d.CambioMultiplica = 1;
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, kValor, alt), R(kValor * kBAct / kAAct, 5));
    d.DivisaVisualizacao = 0;
    EXPECT_EQ(fxlib::SeleccionaValorMTrb(d, base, alt), base);
}

TEST(Conversoes, ReadTheRecordAtEveryCall) {
    Divisas d = divisas_de_teste(0);
    const double antes = fxlib::TransfMBaseMTrb(d, kValor, kB, kA, 0);
    d.DivisaVisualizacao = 1;
    const double depois = fxlib::TransfMBaseMTrb(d, kValor, kB, kA, 0);
    EXPECT_EQ(antes, R(kValor, 2));
    EXPECT_EQ(depois, R(kValor / kB * kA, 5));
}

}  // namespace
