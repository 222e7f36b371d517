/*
 * fxlib's conversions with any settings: an input sets the divisa settings
 * up (names and extra text of any length and bytes, any current rates,
 * decimals and rate convention), then flips the historic-rate,
 * working-currency and stock-currency switches and converts, in any order.
 *
 * Checked: every conversion against one conversion step, computed here from
 * the rule, with the rates its mode substitutes and the decimals of its
 * kind; every proxy and report twin against its plain export, bit for bit;
 * the decimals answers against the decimals-kinds table; names and the
 * caption within their fields and within buffers exactly as large as the
 * proxy layer must make them.
 */
#include <string>
#include <string_view>

#include "frame/rounding.h"
#include "fuzz/fuzz.h"
#include "fxlib.h"

namespace {

using frame::low16;
using fuzz::Input;
using fuzz::Operands;
using fuzz::Param;
using fuzz::same;

// The model of what the library was told. Each check compares an export against these fields, so
// every set-up and switch call below must update them the same way the library does.
struct Settings {
    std::string base_name, alt_name;
    double base_act = 0, alt_act = 0;
    int16_t casas[2][3] = {};  // [alternative][kind 0, 1, 2]
    // The decimals that decimals() returns for any kind outside 0..2. set_up sets it to the same
    // value as casas[0][2] (c[4]), and switches case 3 later overwrites it on its own.
    int16_t outras = 0;
    // A fresh Settings has historic-rate mode on and both the working and stock currencies on
    // base. Because set_up rebuilds Settings{}, each new set-up models these switches returning to
    // those values.
    int16_t multiplica = 0, historico = 1, working = 0, stock = 0;

    int16_t decimals(bool alt, int32_t kind) const {
        // The kind is range-tested only after low16, so two kinds that low16 maps to the same
        // value get the same decimals. Any result below 0 or above 2 falls back to outras.
        const int16_t k = low16(kind);
        return k >= 0 && k <= 2 ? casas[alt][k] : outras;
    }

    // The caption text expected for a given currency name, with the name placed inside the fixed
    // frame.
    std::string caption(const std::string &name) const { return "( Valores em " + name + " )"; }
};

/* The name rows and proxies; the proxy layer leaves room for a whole name. */
constexpr fuzz::Names kNames = {
    {"CRWNomeDivisaBase", "CRWNomeDivisaAlt", "CRWNomeDivisaTrbSimples", "CRWNomeDivisaTrb"},
    {CRUFLPROXY_NomeDivisaBase, CRUFLPROXY_NomeDivisaAlt, CRUFLPROXY_NomeDivisaTrbSimples, CRUFLPROXY_NomeDivisaTrb},
    32,
    47};

/* Arguments of a conversion, as engine Numbers; the plain values are the
   Numbers over 100, as a report function decodes them. */
struct Args {
    // Engine Numbers hold a hundred times the plain value. For example, n_v 12345 reads back
    // through v() as 123.45.
    double n_v, n_w, n_c, n_b, n_a, n_e, n_k;
    double v() const { return n_v / 100.0; }
    double w() const { return n_w / 100.0; }
    double c() const { return n_c / 100.0; }
    double b() const { return n_b / 100.0; }
    double a() const { return n_a / 100.0; }
    double e() const { return n_e / 100.0; }
    // The kind is decoded with decode_integer rather than divided by 100, so the half-unit values
    // that arguments() adds are decoded by that rule.
    int32_t k() const { return frame::decode_integer(n_k); }
    /* A report parameter, each an engine Number by the letter above. */
    Param parameter(char k) const {
        // The pointer order must match the letter order of "vwcbaek", because find's index selects
        // the pointer.
        const double *const n[] = {&n_v, &n_w, &n_c, &n_b, &n_a, &n_e, &n_k};
        Param x;
        x.number = *n[std::string_view("vwcbaek").find(k)];
        return x;
    }
};

/* The conversion step as the rule states it, independent of the library. */
double step(const Settings &s, double amount, double from, double to, int16_t d) {
    // Either rate being zero gives 0, which is still passed through the rounding below.
    double x = 0.0;
    if (from != 0 && to != 0) {
        x = amount;
        // Equal rates keep the amount unchanged. Otherwise multiplica chooses the order of
        // operations: amount 10, from 2, to 4 gives 10*2/4 = 5 when multiplica is set, and 10/2*4
        // = 20 when it is not.
        if (from != to) x = s.multiplica != 0 ? (amount * from) / to : (amount / from) * to;
    }
    // Every result, zero included, is rounded to d decimals by arredonda_b.
    return frame::arredonda_b(x, d);
}

/* The rates a call passes for the base and alternative currencies give way
   to the current ones outside historic-rate mode. */
double base_rate(const Settings &s, const Args &a) { return s.historico != 0 ? a.b() : s.base_act; }
// The same substitution as base_rate, applied to the alternative rate: with historico at 0 the
// call's a() is ignored and alt_act is used.
double alt_rate(const Settings &s, const Args &a) { return s.historico != 0 ? a.a() : s.alt_act; }

// The from rate, the to rate and the decimals that the model expects a conversion to apply.
Operands convert(double from, double to, int16_t d) { return {from, to, d}; }
// Two equal rates of 1.0 make step return the amount, only rounded to d.
Operands none(int16_t d) { return {1.0, 1.0, d}; }

/* From one of the two currencies to the other, in the given direction. */
Operands between(bool from_alt, bool to_alt, double base, double alt, int16_t d) {
    // Converting a currency to itself leaves the amount unchanged and applies only the decimals.
    if (from_alt == to_alt) return none(d);
    // When from_alt is set, the alternative rate is the source and base is the target; otherwise
    // the reverse.
    return from_alt ? convert(alt, base, d) : convert(base, alt, d);
}

using Conversion = fuzz::Conversion<Settings, Args>;

// Each suffix spells out an argument order. The same letters appear as the report parameter string
// in the table rows, so the plain, proxy and report calls all receive the same values.
#define ARGS_vcbk a.v(), a.c(), a.b(), a.k()
#define ARGS_vcak a.v(), a.c(), a.a(), a.k()
#define ARGS_vcbak a.v(), a.c(), a.b(), a.a(), a.k()
#define ARGS_vck a.v(), a.c(), a.k()
#define ARGS_vcek a.v(), a.c(), a.e(), a.k()
#define ARGS_vbak a.v(), a.b(), a.a(), a.k()
#define ARGS_vabk a.v(), a.a(), a.b(), a.k()
#define ARGS_vbek a.v(), a.b(), a.e(), a.k()
#define ARGS_vk a.v(), a.k()
// Pastes the ARGS_ macro named by the suffix. For example, CALL(f, vcbk) calls f(a.v(), a.c(),
// a.b(), a.k()).
#define CALL(f, args) [](const Args &a) { return f(ARGS_##args); }
// The void casts let rows whose model ignores s or a compile without unused-parameter warnings.
#define MODEL(body)                                    \
    [](const Settings &s, const Args &a) -> Operands { \
        (void)s, (void)a;                              \
        return body;                                   \
    }

// Names for the bool that selects a casas row and the from and to sides of between.
const bool kBase = false, kAlt = true;

// Each row holds the export name, the plain call, the proxy call and report name (or nullptr), the
// report parameter letters and the model. Rows ending in CmbAct always use the current rates,
// whatever historico says. The Esp rows take low16 of the kind directly as the decimals instead of
// looking it up in the table.
const Conversion kConversions[] = {
    {"TransfMOrigMBase", CALL(TransfMOrigMBase, vcbk), CALL(CRUFLPROXY_TransfMOrigMBase, vcbk), "CRWTransfMOrigMBase",
     "vcbk", MODEL(convert(a.c(), base_rate(s, a), s.decimals(kBase, a.k())))},
    {"TransfMOrigMAlt", CALL(TransfMOrigMAlt, vcak), CALL(CRUFLPROXY_TransfMOrigMAlt, vcak), "CRWTransfMOrigMAlt",
     "vcak", MODEL(convert(a.c(), alt_rate(s, a), s.decimals(kAlt, a.k())))},
    {"TransfMBaseMAlt", CALL(TransfMBaseMAlt, vbak), CALL(CRUFLPROXY_TransfMBaseMAlt, vbak), "CRWTransfMBaseMAlt",
     "vbak", MODEL(convert(base_rate(s, a), alt_rate(s, a), s.decimals(kAlt, a.k())))},
    {"TransfMAltMBase", CALL(TransfMAltMBase, vabk), nullptr, nullptr, "",
     MODEL(convert(alt_rate(s, a), base_rate(s, a), s.decimals(kBase, a.k())))},
    {"TransfMOrigMBaseCmbAct", CALL(TransfMOrigMBaseCmbAct, vck), nullptr, nullptr, "",
     MODEL(convert(a.c(), s.base_act, s.decimals(kBase, a.k())))},
    {"TransfMBaseMAltCmbAct", CALL(TransfMBaseMAltCmbAct, vk), nullptr, nullptr, "",
     MODEL(convert(s.base_act, s.alt_act, s.decimals(kAlt, a.k())))},
    {"TransfMMAltMBaseCmbAct", CALL(TransfMMAltMBaseCmbAct, vk), nullptr, nullptr, "",
     MODEL(convert(s.alt_act, s.base_act, s.decimals(kBase, a.k())))},
    {"TransfMOrigMEsp", CALL(TransfMOrigMEsp, vcek), CALL(CRUFLPROXY_TransfMOrigMEsp, vcek), "CRWTransfMOrigMEsp",
     "vcek", MODEL(convert(a.c(), a.e(), low16(a.k())))},
    {"TransfMBaseMEsp", CALL(TransfMBaseMEsp, vbek), CALL(CRUFLPROXY_TransfMBaseMEsp, vbek), "CRWTransfMBaseMEsp",
     "vbek", MODEL(convert(base_rate(s, a), a.e(), low16(a.k())))},

    {"TransfMOrigMTrb", CALL(TransfMOrigMTrb, vcbak), CALL(CRUFLPROXY_TransfMOrigMTrb, vcbak), "CRWTransfMOrigMTrb",
     "vcbak", MODEL(convert(a.c(), s.working ? alt_rate(s, a) : base_rate(s, a), s.decimals(s.working != 0, a.k())))},
    {"TransfMOrigMTrbCmbAct", CALL(TransfMOrigMTrbCmbAct, vck), CALL(CRUFLPROXY_TransfMOrigMTrbCmbAct, vck),
     "CRWTransfMOrigMTrbCmbAct", "vck",
     MODEL(convert(a.c(), s.working ? s.alt_act : s.base_act, s.decimals(s.working != 0, a.k())))},
    {"TransfMBaseMTrb", CALL(TransfMBaseMTrb, vbak), CALL(CRUFLPROXY_TransfMBaseMTrb, vbak), "CRWTransfMBaseMTrb",
     "vbak", MODEL(between(kBase, s.working != 0, base_rate(s, a), alt_rate(s, a), s.decimals(s.working != 0, a.k())))},
    {"TransfMBaseMTrbCmbAct", CALL(TransfMBaseMTrbCmbAct, vk), CALL(CRUFLPROXY_TransfMBaseMTrbCmbAct, vk),
     "CRWTransfMBaseMTrbCmbAct", "vk",
     MODEL(between(kBase, s.working != 0, s.base_act, s.alt_act, s.decimals(s.working != 0, a.k())))},
    {"TransfMAltMTrb", CALL(TransfMAltMTrb, vabk), nullptr, nullptr, "",
     MODEL(between(kAlt, s.working != 0, base_rate(s, a), alt_rate(s, a), s.decimals(s.working != 0, a.k())))},
    {"TransfMTrbMBase", CALL(TransfMTrbMBase, vbak), nullptr, nullptr, "",
     MODEL(between(s.working != 0, kBase, base_rate(s, a), alt_rate(s, a), s.decimals(kBase, a.k())))},
    {"TransfMTrbMAlt", CALL(TransfMTrbMAlt, vbak), nullptr, nullptr, "",
     MODEL(between(s.working != 0, kAlt, base_rate(s, a), alt_rate(s, a), s.decimals(kAlt, a.k())))},

    {"TransfMOrigMStk", CALL(TransfMOrigMStk, vcbak), nullptr, nullptr, "",
     MODEL(convert(a.c(), s.stock ? alt_rate(s, a) : base_rate(s, a), s.decimals(s.stock != 0, a.k())))},
    {"TransfMStkMTrb", CALL(TransfMStkMTrb, vbak), CALL(CRUFLPROXY_TransfMStkMTrb, vbak), "CRWTransfMStkMTrb", "vbak",
     MODEL(between(s.stock != 0, s.working != 0, base_rate(s, a), alt_rate(s, a), s.decimals(s.working != 0, a.k())))},
    {"TransfMStkMTrbCmbAct", CALL(TransfMStkMTrbCmbAct, vk), CALL(CRUFLPROXY_TransfMStkMTrbCmbAct, vk),
     "CRWTransfMStkMTrbCmbAct", "vk",
     MODEL(between(s.stock != 0, s.working != 0, s.base_act, s.alt_act, s.decimals(s.working != 0, a.k())))},
};

// The expected stored names are the texts as fuzz::kept leaves them with a limit of 31.
std::string kept(const std::string &text) { return fuzz::kept(text, 31); }
using fuzz::exact;

void set_up(Input &in, Settings &s) {
    // Values are read in a fixed order: three texts, two rates, six decimals, then multiplica.
    // Changing this order changes what every stored input means.
    const std::string base = in.text(), alt = in.text(), extra = in.text();
    const auto base_text = exact(base), alt_text = exact(alt), extra_text = exact(extra);
    const double base_act = in.number(), alt_act = in.number();
    int32_t c[6];
    for (int32_t &x : c) x = in.integer();
    const int32_t multiplica = in.integer();
    // The decimals go in pairs (c[0], c[1] for base; c[2], c[3] for alternative), then c[4], c[5],
    // then the extra text. A non-zero return fails the input.
    FUZZ_CHECK(InicializaDivisas(base_text.get(), base_act, c[0], c[1], alt_text.get(), alt_act, c[2], c[3], c[4], c[5],
                                 extra_text.get(), multiplica) == 0);
    // Clearing first means a repeated set-up also expects historico 1 and both currencies back on
    // base.
    s = Settings{};
    s.base_name = kept(base), s.alt_name = kept(alt);
    s.base_act = base_act, s.alt_act = alt_act;
    // The call's argument order maps to the table as follows: c[0] and c[1] become base kinds 0
    // and 1, c[2] and c[3] become alternative kinds 0 and 1, and c[4] and c[5] become kind 2 for
    // base and alternative.
    s.casas[0][0] = low16(c[0]), s.casas[0][1] = low16(c[1]);
    s.casas[1][0] = low16(c[2]), s.casas[1][1] = low16(c[3]);
    s.casas[0][2] = low16(c[4]), s.casas[1][2] = low16(c[5]);
    s.outras = low16(c[4]);
    s.multiplica = low16(multiplica);
}

Args arguments(Input &in) {
    Args a{};
    // Rates often repeat one another or the current ones, where the rule
    // branches.
    const double pool[] = {100.0, 0.0, in.number() * 100.0, in.number() * 100.0};
    // Half the rates are fresh numbers. The other half come from the pool (100 is the Number for
    // 1.0, and 0 is a zero rate), so step's zero and equal-rate branches are reached often.
    auto rate = [&] { return in.flip() ? in.number() * 100.0 : pool[in.u8() % std::size(pool)]; };
    a.n_v = in.number() * 100.0;
    a.n_w = in.number() * 100.0;
    a.n_c = rate(), a.n_b = rate(), a.n_a = rate(), a.n_e = rate();
    // An integer times 100, plus 50 half the time, so the kind argument is sometimes a Number
    // halfway between two integers.
    a.n_k = static_cast<double>(in.integer()) * 100.0 + (in.flip() ? 50.0 : 0.0);
    return a;
}

void convert(Input &in, const Settings &s) {
    // Picks a row by byte modulo the table size and checks it with step as the rule.
    fuzz::check_conversion(kConversions[in.u8() % std::size(kConversions)], s, arguments(in), step);
}

void pick(Input &in, const Settings &s) {
    const Args a = arguments(in);
    // With the working currency on base, the expected result is the first value unchanged.
    double expected = a.v();
    if (s.working != 0) {
        // On the alternative currency, historic mode expects the second value as given. Otherwise
        // the first value is converted from base to alternative at the current rates and rounded
        // to alternative kind-0 decimals.
        expected = s.historico != 0 ? a.w() : step(s, a.v(), s.base_act, s.alt_act, s.casas[1][0]);
    }
    const double plain = SeleccionaValorMTrb(a.v(), a.w());
    FUZZ_CHECK(same(plain, expected));
    FUZZ_CHECK(same(CRUFLPROXY_SeleccionaValorMTrb(a.v(), a.w()), plain));
    // The report form returns an engine Number, so it must equal the plain result times 100.
    FUZZ_CHECK(same(fuzz::report_number("CRWSeleccionaValorMTrb", "vw", [&](char k) { return a.parameter(k); }),
                    plain * 100.0));
}

void decimals(Input &in, const Settings &s) {
    const int32_t which = in.integer(), kind = in.integer();
    // which selects the alternative row when low16 of it is non-zero. kind is passed raw, and
    // decimals() applies low16 to it itself.
    FUZZ_CHECK(NumCasasDecimais(which, kind) == s.decimals(low16(which) != 0, kind));
    const bool alt = s.working != 0;
    // Unit-price decimals are kind 2 of the table. The MTrab exports follow whichever currency
    // working currently selects.
    FUZZ_CHECK(CasasDecimaisPrecUnitMBase() == s.casas[0][2]);
    FUZZ_CHECK(CasasDecimaisPrecUnitMAlt() == s.casas[1][2]);
    FUZZ_CHECK(CasasDecimaisPrecUnitMTrab() == s.casas[alt][2]);
    FUZZ_CHECK(CRUFLPROXY_CasasDecimaisMBase() == s.casas[0][0]);
    FUZZ_CHECK(CRUFLPROXY_CasasDecimaisMAlt() == s.casas[1][0]);
    FUZZ_CHECK(CRUFLPROXY_CasasDecimaisMTrab() == s.casas[alt][0]);
    FUZZ_CHECK(CRUFLPROXY_CasasDecimaisPrecUnitMBase() == s.casas[0][2]);
    // Report forms return the decimals as engine Numbers, which are a hundred times the count.
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMBase") == s.casas[0][0] * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMAlt") == s.casas[1][0] * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMTrab") == s.casas[alt][0] * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisPrecUnitMBase") == s.casas[0][2] * 100.0);
}

void switches(Input &in, Settings &s) {
    const int32_t flag = in.integer();
    switch (in.u8() % 4) {
    case 0:
        // The export returns the low 16 bits of the flag, and the model stores exactly that value
        // as the new historico.
        FUZZ_CHECK(SetCambioHistorico(flag) == low16(flag));
        s.historico = low16(flag);
        break;
    case 1: fuzz::set_working(s, SetDivisaVisualizacao, flag); break;
    case 2: fuzz::toggle_working(s, TrocaDivisaVisualizacao); break;
    case 3: {
        const int32_t outras = in.integer();
        // InicializaDivisasStk returns low16 of its second argument. That value replaces outras,
        // the fallback decimals for kinds outside 0..2.
        FUZZ_CHECK(InicializaDivisasStk(flag, outras) == low16(outras));
        s.stock = low16(flag);
        s.outras = low16(outras);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Input in(data, size);
    Settings s;  // the settings persist between inputs: start every one afresh
    set_up(in, s);
    // At most 48 operations are run, stopping early once the input runs out.
    for (int ops = 0; ops < 48 && !in.empty(); ++ops) {
        // Byte modulo 10: 0 re-runs set-up, 1–2 flip switches, 3 checks names, 4 checks decimals,
        // 5 checks pick, and 6–9 convert, so conversions get four of the ten cases.
        switch (in.u8() % 10) {
        case 0: set_up(in, s); break;
        case 1:
        case 2: switches(in, s); break;
        case 3: fuzz::check_names(kNames, in, s); break;
        case 4: decimals(in, s); break;
        case 5: pick(in, s); break;
        default: convert(in, s); break;
        }
    }
    return 0;
}
