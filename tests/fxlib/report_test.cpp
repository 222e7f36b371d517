/* The built library as the report engine, the host application and the
   proxy layer reach it: its report functions through their table pointers,
   its plain and proxy exports. */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/rounding.h"
#include "fxlib/conversoes.h"
#include "fxlib/definicoes.h"
#include "fxlib.h"
#include "fxlib_report.h"
#include "tests/support/engine.h"
#include "tests/support/files.h"
#include "tests/support/own_table.h"

namespace {

using testengine::Library;
using testengine::N;
using testengine::V;

// Looks up the export by name as a function of type F and records a non-fatal failure naming the
// symbol when it is absent; the pointer is returned even when null, so the test goes on.
template <class F>
F fn(const Library &lib, const char *name) {
    F f = lib.function<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
}

/* The set-up exports of a loaded library. */
struct Host {
    // Held by reference: Host owns nothing, and the Library it names must outlive it.
    const Library &lib;
    void inicializa(const char *base, double cmb_base, int32_t casas_base, int32_t casas_base1, const char *alt,
                    double cmb_alt, int32_t casas_alt, int32_t casas_alt1, int32_t prec_base, int32_t prec_alt,
                    int32_t multiplica) const {
        // Passes an empty text as the eleventh argument, between the alternative unit precision
        // and the multiply flag; every set-up in this file expects InicializaDivisas to return 0.
        EXPECT_EQ(fn<decltype(&InicializaDivisas)>(lib, "InicializaDivisas")(base, cmb_base, casas_base, casas_base1,
                                                                             alt, cmb_alt, casas_alt, casas_alt1,
                                                                             prec_base, prec_alt, "", multiplica),
                  0);
    }
    // Sets the historic-rate flag; the combination tests call it after inicializa, so that each
    // combination runs with its own setting.
    void historico(int32_t f) const { fn<decltype(&SetCambioHistorico)>(lib, "SetCambioHistorico")(f); }
    // Chooses the working currency: 0 keeps the base currency and 1 the alternative one, as
    // SeleccionaValorMTrbInHistoricMode and NameFunctions show.
    void trabalho(int32_t f) const { fn<decltype(&SetDivisaVisualizacao)>(lib, "SetDivisaVisualizacao")(f); }
    // The second argument gives the decimals for kinds other than 0, 1 and 2;
    // DecimalsKindParameter passes 4 and expects four decimals for kind -1.
    void stock(int32_t f, int32_t outras) const {
        fn<decltype(&InicializaDivisasStk)>(lib, "InicializaDivisasStk")(f, outras);
    }
    // In DecimalsFunctionsAndProxies this moves the working currency from base to alternative and
    // returns 1.
    int32_t troca() const { return fn<decltype(&TrocaDivisaVisualizacao)>(lib, "TrocaDivisaVisualizacao")(); }
};

// For each row of the engine table, every call that is short of parameters must fail with 6 and
// leave the result alone, the full call must succeed, and extra elements must change nothing.
TEST(Relatorio, EveryMissingParameterReturnsSixUntouched) {
    Library lib(FXLIB_PATH);
    // A valid set-up, so that a full call can return 0 and the only failures left are the missing
    // parameters.
    Host{lib}.inicializa("EUR", 1, 2, 2, "USD", 2, 2, 2, 2, 2, 0);
    int checked = 0;
    for (const auto &row : lib.rows()) {
        const int n = static_cast<int>(row.parameters.size());
        std::vector<testengine::Arg> args;
        for (int k = 0; k < n; ++k) {
            // The call is made before the push, so on pass k exactly k parameters are given, from
            // 0 up to n - 1.
            const auto r = testengine::call(row.function, args, testengine::returns_string(row));
            EXPECT_EQ(r.error, 6) << row.name << " with " << k;
            EXPECT_TRUE(r.untouched) << row.name << " with " << k;
            // Engine Numbers are hundredths, so these are 3.00, 3.01 and so on.
            args.push_back(N(300 + k));
            ++checked;
        }
        // Exactly n parameters now, since the loop pushed one on each of its n passes.
        const auto full = testengine::call(row.function, args, testengine::returns_string(row));
        EXPECT_EQ(full.error, 0) << row.name;
        EXPECT_FALSE(full.untouched) << row.name;
        // Elements beyond the definition's are ignored.
        args.push_back(N(12345));
        const auto more = testengine::call(row.function, args, testengine::returns_string(row));
        EXPECT_EQ(more.error, 0) << row.name;
        // Both number and text are compared, so the check holds for rows of either result kind.
        EXPECT_EQ(more.number, full.number) << row.name;
        EXPECT_EQ(more.text, full.text) << row.name;
    }
    // Every parameter of every row of the table this library was built with.
    EXPECT_EQ(checked, static_cast<int>(testengine::parameter_total(testengine::own_rows())));
}

/* ---- the same bits through the three paths ---- */

struct Servico {
    const char *nome;  // without CRW or CRUFLPROXY_
    int amounts;       // Number amounts and rates before the last parameter
    bool com_tipo;     // the last parameter is a decimals kind or ArredMEsp
};

// Twelve services, each reached as CRW, CRUFLPROXY_ and plain export; amounts never exceeds 4, the
// most that invoca handles.
const Servico kServicos[] = {
    {"TransfMOrigMTrb", 4, true},      {"TransfMOrigMTrbCmbAct", 2, true}, {"TransfMOrigMBase", 3, true},
    {"TransfMBaseMTrb", 3, true},      {"TransfMBaseMTrbCmbAct", 1, true}, {"TransfMBaseMEsp", 3, true},
    {"TransfMOrigMAlt", 3, true},      {"TransfMBaseMAlt", 3, true},       {"TransfMStkMTrb", 3, true},
    {"TransfMStkMTrbCmbAct", 1, true}, {"TransfMOrigMEsp", 3, true},       {"SeleccionaValorMTrb", 2, false},
};

// Calls a plain or proxy export through the function-pointer type that matches its argument count,
// with the decimals kind last.
double invoca(void *f, const std::vector<double> &a, int32_t tipo, bool com_tipo) {
    using F1 = double(UFAPI *)(double, int32_t);
    using F2 = double(UFAPI *)(double, double, int32_t);
    using F3 = double(UFAPI *)(double, double, double, int32_t);
    using F4 = double(UFAPI *)(double, double, double, double, int32_t);
    using S2 = double(UFAPI *)(double, double);
    // A service without a kind takes two doubles and no kind, so tipo is ignored.
    if (!com_tipo) return reinterpret_cast<S2>(f)(a[0], a[1]);
    switch (a.size()) {
    case 1: return reinterpret_cast<F1>(f)(a[0], tipo);
    case 2: return reinterpret_cast<F2>(f)(a[0], a[1], tipo);
    case 3: return reinterpret_cast<F3>(f)(a[0], a[1], a[2], tipo);
    // The four-amount form; no service has more.
    default: return reinterpret_cast<F4>(f)(a[0], a[1], a[2], a[3], tipo);
    }
}

// Each service must give bit-identical results through the report table, the proxy and the plain
// export, under every combination of the four mode flags.
TEST(Relatorio, ReportProxyAndPlainGiveTheSameBits) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    // Engine Numbers: amounts and rates, then decimals kinds as the engine
    // passes them (2.5 is kind 2, 0.99 kind 0, -1 other kinds, 65536 kind 0).
    const double numeros[] = {143007.1652469, 300, 700, 1100};
    // Raw engine Numbers: 100 is 1.00 and 6553600 is 65536.00.
    const double tipos[] = {0, 100, 250, 99, -100, 6553600, 700};
    int checked = 0;
    for (int32_t multiplica : {0, 1})
        for (int32_t historico : {0, 1})
            for (int32_t trb : {0, 1})
                for (int32_t stk : {0, 1}) {
                    // Re-initialised on every combination, so the state left by the previous round
                    // is overwritten before the flags are set.
                    host.inicializa("EUR", 13, 2, 0, "USD", 17, 5, 3, 4, 7, multiplica);
                    host.historico(historico);
                    host.trabalho(trb);
                    host.stock(stk, 10);
                    for (const Servico &s : kServicos)
                        for (double tipo : tipos) {
                            std::vector<testengine::Arg> args;
                            std::vector<double> valores;
                            for (int i = 0; i < s.amounts; ++i) {
                                args.push_back(N(numeros[i]));
                                // The plain paths get real amounts, so 143007.1652469 hundredths
                                // becomes 1430.071652469.
                                valores.push_back(numeros[i] / 100.0);
                            }
                            if (s.com_tipo) args.push_back(N(tipo));
                            // The decoded kind is what the plain and proxy exports receive
                            // directly.
                            const int32_t t = frame::decode_integer(tipo);
                            const std::string nome = s.nome;
                            const double plain = invoca(lib.symbol(nome.c_str()), valores, t, s.com_tipo);
                            const double proxy =
                                invoca(lib.symbol(("CRUFLPROXY_" + nome).c_str()), valores, t, s.com_tipo);
                            const auto r = lib.call("CRW" + nome, args);
                            SCOPED_TRACE(nome + " tipo " + std::to_string(tipo));
                            EXPECT_EQ(r.error, 0);
                            // An exact double comparison: the report result must be the plain
                            // result times 100, with no rounding difference allowed.
                            EXPECT_EQ(r.number, plain * 100.0);
                            EXPECT_EQ(proxy, plain);
                            ++checked;
                        }
                }
    // Sixteen flag combinations, times twelve services, times seven kinds: 1344 checks.
    EXPECT_EQ(checked, 16 * 12 * 7);
}

/* The built library and the core agree, on records set up alike. */
TEST(Relatorio, BuiltLibraryMatchesTheCore) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    host.inicializa("EUR", 13, 2, 0, "USD", 17, 5, 3, 4, 7, 0);
    host.historico(0);
    host.trabalho(1);
    // Zero-initialised, then set up with the same values as the loaded library in the lines above,
    // including both flags.
    fxlib::Divisas d{};
    fxlib::InicializaDivisas(d, {"EUR", 13, 2, 0, "USD", 17, 5, 3, 4, 7, "", 0});
    d.CambioHistorico = 0;
    d.DivisaVisualizacao = 1;
    const auto plain = fn<decltype(&TransfMOrigMTrb)>(lib, "TransfMOrigMTrb");
    for (int32_t tipo : {0, 1, 2, 3})
        EXPECT_EQ(plain(1430.071652469, 3, 7, 11, tipo), fxlib::TransfMOrigMTrb(d, 1430.071652469, 3, 7, 11, tipo));
    // With kind 0 the result is 1430.071652469 divided by 3, multiplied by the alternative rate
    // 17, and rounded to the alternative currency's 5 decimals.
    EXPECT_EQ(plain(1430.071652469, 3, 7, 11, 0), frame::arredonda_b(1430.071652469 / 3 * 17, 5));
}

/* ---- the host's own examples ---- */

TEST(Relatorio, DecimalsKindParameter) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    // Base decimals come from the third, fourth and ninth arguments: 1, 2 and 3.
    host.inicializa("EUR", 1, 1, 2, "USD", 1, 1, 1, 3, 1, 0);
    // Gives the 4 decimals used for kinds other than 0, 1 and 2.
    host.stock(0, 4);
    // Equal rates: only the decimals change.  Base decimals: kind 0 one,
    // kind 1 two, kind 2 three, other kinds four.
    const double valor = 123.456;  // an engine Number: 1.23456
    const struct {
        double tipo;
        int16_t casas;
    } casos[] = {{250, 3}, {99, 1}, {-100, 4}, {0, 1}, {100, 2}, {6553600, 1}, {-99, 1}};
    for (const auto &c : casos) {
        // Both rates are 2.00, so only the rounding can change the amount.
        const auto r = lib.call("CRWTransfMOrigMBase", {N(valor), N(200), N(200), N(c.tipo)});
        EXPECT_EQ(r.number, frame::arredonda_b(valor / 100.0, c.casas) * 100.0) << c.tipo;
    }
}

TEST(Relatorio, SpecificCurrencyExample) {
    Library lib(FXLIB_PATH);
    Host{lib}.inicializa("EUR", 1, 2, 2, "USD", 1, 2, 2, 2, 2, 0);
    // 100.00 with rates 2.00 and 4.00 and kind 2 comes out as 200.00.
    const auto r = lib.call("CRWTransfMOrigMEsp", {N(10000), N(200), N(400), N(200)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 20000.0);
}

TEST(Relatorio, SeleccionaValorMTrbInHistoricMode) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    host.inicializa("EUR", 1, 0, 0, "USD", 2, 0, 0, 0, 0, 0);
    host.trabalho(1);
    // With the alternative currency as working currency, the second value is chosen.
    EXPECT_EQ(lib.call("CRWSeleccionaValorMTrb", {N(12345), N(6789)}).number, 6789.0);
    host.trabalho(0);
    EXPECT_EQ(lib.call("CRWSeleccionaValorMTrb", {N(12345), N(6789)}).number, 12345.0);
}

/* ---- names ---- */

TEST(Relatorio, NameFunctions) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    // The alternative name holds a byte above 127, so the names must pass through unchanged.
    host.inicializa("USD", 1, 2, 2, "Escudo portugu\xEAs", 1, 2, 2, 2, 2, 0);
    EXPECT_EQ(lib.call("CRWNomeDivisaTrb", {}).text, "( Valores em USD )");
    EXPECT_EQ(lib.call("CRWNomeDivisaTrbSimples", {}).text, "USD");
    EXPECT_EQ(lib.call("CRWNomeDivisaBase", {}).text, "USD");
    EXPECT_EQ(lib.call("CRWNomeDivisaAlt", {}).text, "Escudo portugu\xEAs");
    host.trabalho(1);
    EXPECT_EQ(lib.call("CRWNomeDivisaTrb", {}).text, "( Valores em Escudo portugu\xEAs )");
    EXPECT_EQ(lib.call("CRWNomeDivisaTrbSimples", {}).text, "Escudo portugu\xEAs");

    host.inicializa("", 1, 2, 2, "", 1, 2, 2, 2, 2, 0);
    // With empty names the caption keeps its frame and spaces.
    EXPECT_EQ(lib.call("CRWNomeDivisaTrb", {}).text, "( Valores em  )");
    EXPECT_EQ(lib.call("CRWNomeDivisaTrbSimples", {}).text, "");

    const std::string longo(64, 'n');
    host.inicializa(longo.c_str(), 1, 2, 2, longo.c_str(), 1, 2, 2, 2, 2, 0);
    // Names are cut to their first 31 characters, in both the caption and the plain name.
    EXPECT_EQ(lib.call("CRWNomeDivisaTrb", {}).text, "( Valores em " + longo.substr(0, 31) + " )");
    EXPECT_EQ(lib.call("CRWNomeDivisaAlt", {}).text, longo.substr(0, 31));
}

TEST(Relatorio, NameProxies) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    host.inicializa("EUR", 1, 2, 2, "USD", 1, 2, 2, 2, 2, 0);
    using Nome = decltype(&CRUFLPROXY_NomeDivisaTrb);
    const auto trb = fn<Nome>(lib, "CRUFLPROXY_NomeDivisaTrb");
    const auto simples = fn<Nome>(lib, "CRUFLPROXY_NomeDivisaTrbSimples");
    const auto base = fn<Nome>(lib, "CRUFLPROXY_NomeDivisaBase");
    const auto alt = fn<Nome>(lib, "CRUFLPROXY_NomeDivisaAlt");

    // Pre-filled, because the name proxies append to what the buffer already holds.
    char buffer[128] = "Total em ";
    // Each proxy returns the buffer it was given.
    EXPECT_EQ(base(buffer), buffer);
    EXPECT_STREQ(buffer, "Total em EUR");
    EXPECT_EQ(alt(buffer), buffer);
    EXPECT_STREQ(buffer, "Total em EURUSD");
    EXPECT_EQ(simples(buffer), buffer);
    EXPECT_STREQ(buffer, "Total em EURUSDEUR");
    // The caption starts the buffer afresh.
    EXPECT_EQ(trb(buffer), buffer);
    EXPECT_STREQ(buffer, "( Valores em EUR )");
    host.trabalho(1);
    // Empty the buffer so that the appending proxy writes from the start.
    buffer[0] = 0;
    EXPECT_STREQ(simples(buffer), "USD");
    EXPECT_STREQ(trb(buffer), "( Valores em USD )");
}

/* ---- decimals ---- */

TEST(Relatorio, DecimalsFunctionsAndProxies) {
    Library lib(FXLIB_PATH);
    const Host host{lib};
    host.inicializa("EUR", 1, 2, 1, "ESC", 1, 0, 1, 6, 1, 0);
    using Casas = decltype(&CRUFLPROXY_CasasDecimaisMBase);
    // Report functions return decimals as engine Numbers, so 2 comes back as 200.
    EXPECT_EQ(lib.call("CRWCasasDecimaisMTrab", {}).number, 200.0);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisMTrab")(), 2);
    EXPECT_EQ(host.troca(), 1);
    EXPECT_EQ(lib.call("CRWCasasDecimaisMTrab", {}).number, 0.0);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisMTrab")(), 0);
    EXPECT_EQ(lib.call("CRWCasasDecimaisMBase", {}).number, 200.0);
    EXPECT_EQ(lib.call("CRWCasasDecimaisMAlt", {}).number, 0.0);
    EXPECT_EQ(lib.call("CRWCasasDecimaisPrecUnitMBase", {}).number, 600.0);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisMBase")(), 2);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisMAlt")(), 0);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisPrecUnitMBase")(), 6);

    // 65535 + 65536 is 0x1FFFF, and the alternative decimals come back as -1, which is its low 16
    // bits read as a signed number.
    host.inicializa("EUR", 1, -1, 1, "ESC", 1, 65535 + 65536, 1, -2, 1, 0);
    EXPECT_EQ(lib.call("CRWCasasDecimaisMBase", {}).number, -100.0);
    EXPECT_EQ(lib.call("CRWCasasDecimaisMAlt", {}).number, -100.0);
    // Negative decimals pass through: a precision of -2 comes back as -200.
    EXPECT_EQ(lib.call("CRWCasasDecimaisPrecUnitMBase", {}).number, -200.0);
    EXPECT_EQ(fn<Casas>(lib, "CRUFLPROXY_CasasDecimaisMBase")(), -1);
}

/* ---- a library just loaded ---- */

TEST(Relatorio, FreshlyLoadedLibraryIsInCurrentRateModeWithNothingSet) {
    // A copy of the file is loaded anew, whatever other tests did to theirs.
    {
        // A distinct file, so the loader maps a new instance rather than one that earlier tests
        // already set up.
        Library lib(testfiles::fresh_copy(FXLIB_PATH, "fresh"));
        // Nothing is set, so there are no decimals.
        EXPECT_EQ(fn<decltype(&NumCasasDecimais)>(lib, "NumCasasDecimais")(1, 3), 0);
        EXPECT_EQ(lib.call("CRWNomeDivisaTrb", {}).text, "( Valores em  )");
        EXPECT_EQ(lib.call("CRWNomeDivisaBase", {}).text, "");
        EXPECT_EQ(lib.call("CRWCasasDecimaisMTrab", {}).number, 0.0);
        // Current-rate mode with both rates 0.
        EXPECT_EQ(fn<decltype(&TransfMOrigMBase)>(lib, "TransfMOrigMBase")(100, 2, 4, 0), 0.0);
        // With no decimals set, 2.5 rounds to 3.
        EXPECT_EQ(fn<decltype(&TransfMBaseMTrb)>(lib, "TransfMBaseMTrb")(2.5, 7, 11, 0), 3.0);
        // The first value is chosen, so the working currency starts as base.
        EXPECT_EQ(fn<decltype(&SeleccionaValorMTrb)>(lib, "SeleccionaValorMTrb")(1.234, 5.678), 1.234);
        // Gives the same result as SpecificCurrencyExample without any set-up.
        EXPECT_EQ(lib.call("CRWTransfMOrigMEsp", {N(10000), N(200), N(400), N(200)}).number, 20000.0);
    }
}

}  // namespace
