/*
 * The three libraries under load from several threads at once, as the
 * report engine, the host application and the proxy layer may drive them in
 * one process: some threads allocate, fill, calculate, read and release
 * totals records of their own, through each of the three paths; others
 * write amounts in words and bar-code texts through the proxies (whose texts
 * are held per thread) and convert amounts with both currency libraries.
 *
 * Every thread's results must equal, bit for bit and byte for byte, what the
 * same work gave on one thread before the others started.  Built with
 * ThreadSanitizer by tools/stages/40-sanitizers.sh, which also fails on any
 * race it sees; the AddressSanitizer build checks that nothing leaks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine.h"

namespace {

using testengine::Library;
using testengine::N;
using testengine::S;
using testengine::V;

/* What a piece of work produced, in the order it produced it. */
struct Transcript {
    // Each double is kept as its bit pattern, so two transcripts match only bit for bit: 0.0 and
    // -0.0 differ, and a NaN matches only a NaN with the same bits.
    std::vector<uint64_t> numbers;
    // Every text is appended with a trailing newline, so "ab" then "" gives "ab\n\n" while "a"
    // then "b" gives "a\nb\n"; the separator keeps different splits of the same characters from
    // comparing equal.
    std::string texts;
    void add(double d) { numbers.push_back(std::bit_cast<uint64_t>(d)); }
    // Integers share the sequence with doubles, cast to uint64_t, so -1 is stored as
    // 18446744073709551615 and the order of add calls is part of what is compared.
    void add(int64_t i) { numbers.push_back(static_cast<uint64_t>(i)); }
    void add(const std::string &s) {
        texts += s;
        texts += '\n';
    }
    // The defaulted equality compares both members, so a transcript matches only if every number
    // and every text came out in the same order.
    bool operator==(const Transcript &) const = default;
};

/* ---- the totals engine, on each of its three paths ---- */

using Handle = int32_t;
using AllocFn = int32_t(UFAPI *)(void);
using InitFn = int32_t(UFAPI *)(int32_t, double, double, int32_t, int32_t, int32_t, int32_t);
using PlainLineFn = int32_t(UFAPI *)(int32_t, int32_t, double, double, double, double, const char *, double);
using ProxyLineFn = int32_t(UFAPI *)(int32_t, int32_t, double, double, double, double, double, double, double);
using HandleFn = int32_t(UFAPI *)(int32_t);
using ReadFn = double(UFAPI *)(int32_t);
using DocumentFn = int16_t(UFAPI *)(int32_t, void *, char *);
using LastLineFn = int16_t(UFAPI *)(int32_t, void *);

// One document line as each path takes it; the report path multiplies every amount here by 100
// before passing it.
struct Line {
    int32_t type;
    double rate, price, discount1, discount2, quantity, expenses;
};

/* A few documents that reach every kind of line and several brackets. */
const std::vector<std::vector<Line>> kDocuments = {
    {{10, 23, 10, 10, 0, 3, 0},
     {12, 6, 4.99, 0, 5, 7, 1.5},
     {20, 13, 120, 12.5, 12.5, 1, 0},
     {35, 23, 2.5, 0, 0, 1, 0},
     {40, 23, 10, 0, 0, 1, 0},
     {50, 23, 7.5, 0, 0, 1, 0},
     {55, 6, 3, 0, 0, 2, 0},
     {70, 13, 4, 0, 0, 1, 0},
     {80, 23, 0.01, 0, 0, 1, 0},
     {90, 23, 100, 0, 0, 1, 0}},
    {{11, 0, 1999.99, 3, 0, 0.5, 0},
     {21, 23, 0.05, 0, 0, 1, 0},
     {22, 23, 0.05, 0, 0, 1, 0},
     {41, 23, 1, 0, 0, 1, 0},
     {15, 16, 33.33, 33.3, 0, 3, 2}},
    {{19, 22, 1e6, 1, 1, 1.25, 0}, {29, 4, 0.125, 0, 0, 8, 0}, {51, 22, 99.995, 0, 0, 1, 0}},
};

struct Settings {
    double dc, df;
    int32_t reg_iva, values, vat;
};
// Document d uses kSettings[d % 3], so the three documents get {5, 2, 0, 2, 2}, {0, 0, 1, 2, 2}
// and {10, 3, 0, 0, 1} in turn.
const Settings kSettings[] = {{5, 2, 0, 2, 2}, {0, 0, 1, 2, 2}, {10, 3, 0, 0, 1}};

enum class Path { Plain, Proxy, Report };

// Drives one totals record per document through allocate, initialise, insert, calculate, read and
// release, in that order, choosing only which export family does each step.
class Totals {
public:
    // The library is held by reference, so it must outlive this object; the test keeps it until
    // the suite's tear-down.
    explicit Totals(const Library &lib) : lib_(lib) {}

    // The handle itself is never recorded, only whether it is nonzero, so the transcript does not
    // hang on which handle number an allocation returns while other threads hold records.
    Transcript run(Path path) const {
        Transcript t;
        for (std::size_t d = 0; d < kDocuments.size(); ++d) {
            const Settings &s = kSettings[d % std::size(kSettings)];
            const Handle h = allocate(path);
            t.add(int64_t{h != 0});
            initialise(path, h, s);
            for (const Line &l : kDocuments[d]) insert(path, h, l);
            calculate(path, h);
            // Reading always goes through the same exports whatever the path, so transcripts of
            // different paths can be compared with each other.
            read(h, t);
            t.add(int64_t{release(path, h)});
        }
        return t;
    }

private:
    const Library &lib_;

    // Looks the export up by name on every call and casts it to F; F must match the export's real
    // signature, or the call is undefined.
    template <class F>
    F fn(const char *name) const {
        return lib_.function<F>(name);
    }

    Handle allocate(Path path) const {
        switch (path) {
        case Path::Plain: return fn<AllocFn>("AlocaTotais")();
        case Path::Proxy: return fn<AllocFn>("CRUFLPROXY_AlocaTotais")();
        case Path::Report: return static_cast<Handle>(lib_.call("CRWAlocaTotais", {}).value());
        }
        // Reached only for a Path outside the three cases; the 0 then shows up as a failed
        // allocation in the transcript.
        return 0;
    }

    void initialise(Path path, Handle h, const Settings &s) const {
        switch (path) {
        // The fourth argument is 0 on all three paths.
        case Path::Plain: fn<InitFn>("InicializaTotais")(h, s.dc, s.df, s.reg_iva, 0, s.values, s.vat); break;
        case Path::Proxy:
            fn<InitFn>("CRUFLPROXY_InicializaTotais")(h, s.dc, s.df, s.reg_iva, 0, s.values, s.vat);
            break;
        case Path::Report:
            lib_.call("CRWInicializaTotais", {V(h), V(s.dc), V(s.df), V(s.reg_iva), V(0), V(s.values), V(s.vat)});
            break;
        }
    }

    void insert(Path path, Handle h, const Line &l) const {
        switch (path) {
        // The plain export takes one discount, so the two line discounts are first combined by
        // CalculaDescontoTotal, with 0 as its third discount.
        case Path::Plain: {
            const double combined =
                fn<double(UFAPI *)(double, double, double)>("CalculaDescontoTotal")(l.discount1, l.discount2, 0);
            fn<PlainLineFn>("InsereLinha")(h, l.type, l.rate, l.price, combined, l.quantity, "", l.expenses);
            break;
        }
        case Path::Proxy:
            // The proxy takes both discounts and a third of 0 separately, the same inputs the
            // plain path combines.
            fn<ProxyLineFn>("CRUFLPROXY_InsereLinha")(h, l.type, l.rate, l.price, l.discount1, l.discount2, 0,
                                                      l.quantity, l.expenses);
            break;
        case Path::Report:
            // Amounts are scaled by 100, so a price of 120 is passed as 12000; the handle and line
            // type are passed unscaled.
            lib_.call("CRWInsereLinha", {V(h), V(l.type), N(l.rate * 100), N(l.price * 100), N(l.discount1 * 100),
                                         N(l.discount2 * 100), N(0), N(l.quantity * 100), N(l.expenses * 100)});
            break;
        }
    }

    void calculate(Path path, Handle h) const {
        switch (path) {
        case Path::Plain: fn<HandleFn>("CalculaTotais")(h); break;
        case Path::Proxy: fn<HandleFn>("CRUFLPROXY_CalculaTotais")(h); break;
        case Path::Report: lib_.call("CRWCalculaTotais", {V(h)}); break;
        }
    }

    int32_t release(Path path, Handle h) const {
        switch (path) {
        case Path::Plain: return fn<HandleFn>("LibertaTotais")(h);
        case Path::Proxy: return fn<HandleFn>("CRUFLPROXY_LibertaTotais")(h);
        case Path::Report: return static_cast<int32_t>(lib_.call("CRWLibertaTotais", {V(h)}).value());
        }
        // Reached only for a Path outside the three cases.
        return -1;
    }

    /* Every value the host application and the proxy layer can read. */
    void read(Handle h, Transcript &t) const {
        // The order of these names fixes the order of the values in the transcript.
        static const char *const kReadings[] = {
            "TotalAPagar",
            "TotalAcertos",
            "TotalAdiantamentos",
            "TotalDA",
            "TotalDC",
            "TotalDF",
            "TotalDescontos",
            "TotalDespesasAdicionais",
            "TotalDiferencasCalculos",
            "TotalIVAAdiantamentos",
            "TotalIVADespesasAdicionais",
            "TotalIva",
            "TotalIvaDiferencasCalculos",
            "TotalIvaOutrosServ",
            "TotalIvaPortes",
            "TotalOutrosServ",
            "TotalPortes",
            "DescontoArtigo",
            "DescontoCliente",
            "DescontoFinanceiro",
            "TotalIvaTodosArtigos",
            "TotalMercServ",
            "IncidenciaVendas",
            "IncidenciaServicos",
            "CRUFLPROXY_Taxa1",
            "CRUFLPROXY_Taxa2",
            "CRUFLPROXY_Taxa3",
            "CRUFLPROXY_Taxa4",
            "CRUFLPROXY_Incidencia1",
            "CRUFLPROXY_Incidencia2",
            "CRUFLPROXY_Incidencia3",
            "CRUFLPROXY_Incidencia4",
            "CRUFLPROXY_ValorIva1",
            "CRUFLPROXY_ValorIva2",
            "CRUFLPROXY_ValorIva3",
            "CRUFLPROXY_ValorIva4",
            "CRUFLPROXY_MercServ",
            "CRUFLPROXY_PrecoLiquido",
            "CRUFLPROXY_IVA",
        };
        for (const char *name : kReadings) t.add(fn<ReadFn>(name)(h));
        // The report functions' results are taken through their number member and added after the
        // plain readings.
        t.add(lib_.call("CRWTotalAPagar", {V(h)}).number);
        t.add(lib_.call("CRWValorIva2", {V(h)}).number);

        // The buffers start zeroed, so any byte the library leaves untouched reads as 0.0 in every
        // run; the codes are not recorded.
        unsigned char document[216] = {};
        char codes[12] = {};
        t.add(int64_t{fn<DocumentFn>("ValoresTotaisDocumento")(h, document, codes)});
        unsigned char last[56] = {};
        t.add(int64_t{fn<LastLineFn>("ValoresUltimaLinha")(h, last)});
        // Steps of 8 bytes copied with memcpy read 216 / 8 = 27 doubles here and 56 / 8 = 7 below,
        // whatever the buffer's alignment.
        for (std::size_t i = 0; i < sizeof document; i += 8) {
            double d;
            std::memcpy(&d, document + i, sizeof d);
            t.add(d);
        }
        for (std::size_t i = 0; i < sizeof last; i += 8) {
            double d;
            std::memcpy(&d, last + i, sizeof d);
            t.add(d);
        }
    }
};

/* ---- the text proxies ---- */

using WordsProxyFn = const char *(UFAPI *)(double, const char *, const char *);
using BarCodeProxyFn = const char *(UFAPI *)(const char *);

// For each amount, writes it in words, then calls the bar-code proxy and records whether the words
// text still reads the same; then writes every code through both the proxy and the report
// function.
Transcript texts(const Library &lib) {
    const auto words = lib.function<WordsProxyFn>("CRUFLPROXY_ParaExtenso");
    const auto bar_code = lib.function<BarCodeProxyFn>("CRUFLPROXY_CodBarrasEAN13");
    static const double kAmounts[] = {
        1, 1.01, 0.07, 21, 101, 1001, 2345.67, 1000000.5, 1234567.89, 999999999999.99, 454454454454.54, 0, -5};
    // The codes are 12, 13 and 11 digits and an empty one; whatever each gives is recorded, so the
    // result must only be the same on every thread.
    static const char *const kCodes[] = {"590123412345", "5901234123457", "123456789012", "12345678901", ""};
    Transcript t;
    for (double a : kAmounts) {
        const char *held = words(a, "escudos", "centavos");
        // Copied before the bar-code call, so the comparison below can see whether that call
        // changed the text held points at.
        const std::string first = held;
        // Another thread's calls may not touch this thread's text; this
        // thread's other proxy may not either.
        const char *code = bar_code(kCodes[0]);
        t.add(first);
        // The comparison is of characters, std::string against the C string, so "changed" means
        // the bytes at held differ after the bar-code call.
        t.add(std::string(held == first ? "held" : "changed"));
        t.add(std::string(code));
        t.add(lib.call("CRWParaExtenso", {V(a), S("euros"), S("cent\xEAsimos")}).text);
    }
    for (const char *c : kCodes) {
        t.add(std::string(bar_code(c)));
        t.add(lib.call("CRWCodBarrasEAN13", {S(c)}).text);
    }
    return t;
}

/* ---- the conversions, with settings made before the threads start ---- */

using Convert1 = double(UFAPI *)(double);
using Convert3 = double(UFAPI *)(double, double, int32_t);
using NameFn = char *(UFAPI *)(char *);

// The values include zero, negatives, values near a rounding half such as 1.005 and 19.9949, and
// 1e9; the rates include 0.
const double kValues[] = {0, 1, -1, 2.5, 1.005, 10.005, 19.9949, 1234.5678, -2.345, 501.205, 1e9};
const double kRates[] = {0, 1, 2, 200.482, 0.5, 1e-3};

// Each value gives 6 one-argument conversions, 6 rates times 4 three-argument conversions and one
// report call, 31 numbers, so 11 values give 341, followed by the working currency's name from
// both paths.
Transcript monlib_work(const Library &lib) {
    static const char *const kOne[] = {"ConverteMBaseMAlt", "ConverteMAltMBase",    "ConverteMBaseMTrb",
                                       "ConverteMTrbMBase", "ConverteIvaMBaseMAlt", "CRUFLPROXY_ConverteMBaseMTrb"};
    static const char *const kThree[] = {"ConverteMOrigMBase", "ConverteMOrigMTrb", "ConverteIvaMOrigMTrb",
                                         "CRUFLPROXY_ConverteMOrigMAlt"};
    Transcript t;
    for (double v : kValues) {
        for (const char *f : kOne) t.add(lib.function<Convert1>(f)(v));
        for (double r : kRates)
            for (const char *f : kThree) t.add(lib.function<Convert3>(f)(v, r, 0));
        t.add(lib.call("CRWConverteMOrigMTrb", {V(v), V(2), testengine::B(1)}).number);
    }
    // The returned pointer is turned into a std::string at once, so nothing later depends on how
    // long that pointer stays valid.
    char name[64] = {};
    t.add(std::string(lib.function<NameFn>("CRUFLPROXY_NomeMoedaTrb")(name)));
    t.add(lib.call("CRWNomeMoedaTrb", {}).text);
    return t;
}

using Transf4 = double(UFAPI *)(double, double, double, int32_t);
using Transf2 = double(UFAPI *)(double, int32_t);

// Each value gives 6 rates times 5 four-argument transfers, 4 kinds times 3 two-argument transfers
// and one report call, 43 numbers, so 11 values give 473, then the currency's name from both
// paths.
Transcript fxlib_work(const Library &lib) {
    static const char *const kFour[] = {"TransfMOrigMBase", "TransfMBaseMAlt", "TransfMBaseMTrb", "TransfMStkMTrb",
                                        "CRUFLPROXY_TransfMOrigMEsp"};
    static const char *const kTwo[] = {"TransfMBaseMTrbCmbAct", "TransfMStkMTrbCmbAct",
                                       "CRUFLPROXY_TransfMBaseMTrbCmbAct"};
    Transcript t;
    for (double v : kValues) {
        for (double r : kRates)
            for (const char *f : kFour) t.add(lib.function<Transf4>(f)(v, r, 4, 0));
        for (int32_t kind = 0; kind < 4; ++kind)
            for (const char *f : kTwo) t.add(lib.function<Transf2>(f)(v, kind));
        t.add(lib.call("CRWTransfMOrigMEsp", {V(v), V(2), V(4), V(2)}).number);
    }
    char name[64] = {};
    t.add(std::string(lib.function<NameFn>("CRUFLPROXY_NomeDivisaTrb")(name)));
    t.add(lib.call("CRWNomeDivisaTrb", {}).text);
    return t;
}

/* ---- the run ---- */

class Stress : public ::testing::Test {
protected:
    // The three libraries are loaded once for the suite, and the currency settings are made here,
    // before the test body starts any thread, so the threads only read settings.
    static void SetUpTestSuite() {
        sum_ = new Library(SUMLIB_PATH);
        mon_ = new Library(MONLIB_PATH);
        fx_ = new Library(FXLIB_PATH);
        // The host application sets the currencies up before any report.
        using InitMoedas = char *(UFAPI *)(const char *, int32_t, double, int32_t, int32_t, const char *, int32_t,
                                           double, int32_t, int32_t);
        // The returned text is not used; only the settings the call leaves behind matter.
        mon_->function<InitMoedas>("InicializaMoedas")("EUR", 1, 1, 2, 2, "PTE", 0, 200.482, 0, 0);
        using InitDivisas = int32_t(UFAPI *)(const char *, double, int32_t, int32_t, const char *, double, int32_t,
                                             int32_t, int32_t, int32_t, const char *, int32_t);
        fx_->function<InitDivisas>("InicializaDivisas")("EUR", 1, 2, 3, "USD", 1.0836, 2, 3, 4, 5, "", 0);
        fx_->function<int16_t(UFAPI *)(int32_t)>("SetCambioHistorico")(0);
    }
    // Runs after the test body has joined every thread, so no thread still uses a library when it
    // is deleted.
    static void TearDownTestSuite() {
        delete sum_;
        delete mon_;
        delete fx_;
    }
    static Library *sum_, *mon_, *fx_;
};
Library *Stress::sum_ = nullptr;
Library *Stress::mon_ = nullptr;
Library *Stress::fx_ = nullptr;

TEST_F(Stress, EveryThreadGetsWhatOneThreadAloneGets) {
    constexpr int kRounds = 100;
    // One Totals serves four work items at once; run and everything it calls are const, so the
    // object itself is not changed by any thread.
    const Totals totals(*sum_);
    struct Work {
        const char *what;
        std::function<Transcript()> run;
    };
    // Each item gets its own thread; the items listed twice put two threads on the same path at
    // the same time.
    const std::vector<Work> work = {
        {"totals, plain exports", [&] { return totals.run(Path::Plain); }},
        {"totals, proxy functions", [&] { return totals.run(Path::Proxy); }},
        {"totals, report functions", [&] { return totals.run(Path::Report); }},
        {"totals, plain exports again", [&] { return totals.run(Path::Plain); }},
        {"text proxies", [&] { return texts(*sum_); }},
        {"text proxies again", [&] { return texts(*sum_); }},
        {"monlib conversions", [&] { return monlib_work(*mon_); }},
        {"fxlib conversions", [&] { return fxlib_work(*fx_); }},
    };

    std::vector<Transcript> alone;
    // The reference transcripts come from one thread, before any other thread exists.
    for (const Work &w : work) alone.push_back(w.run());
    // The plain and proxy paths to the totals engine agree with each other
    // too (the report path carries its values as Numbers, 100 times them).
    EXPECT_EQ(alone[0], alone[1]);
    ASSERT_FALSE(alone[4].texts.empty());

    // One counter per item, each counted up only by that item's own thread.
    std::vector<std::atomic<int>> differences(work.size());
    // The latch counts one arrival per thread, so no thread begins its rounds until all have been
    // created, and the work overlaps as much as it can.
    std::latch start(static_cast<std::ptrdiff_t>(work.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < work.size(); ++i) {
        // i is captured by value, since the loop's i changes after the thread starts; alone and
        // work are only read while the threads run.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int r = 0; r < kRounds; ++r)
                if (!(work[i].run() == alone[i])) ++differences[i];
        });
    }
    // All threads are joined before the counters are read, so every count is final.
    for (std::thread &t : threads) t.join();
    for (std::size_t i = 0; i < work.size(); ++i) EXPECT_EQ(differences[i].load(), 0) << work[i].what;
}

}  // namespace
