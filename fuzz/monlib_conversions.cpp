/*
 * monlib's conversions with any settings: an input sets the currencies up
 * through one of the three set-up exports (names and caption text of any
 * length and bytes, any rates, flags and decimals), then switches the
 * working currency and converts, in any order.
 *
 * Checked: the conversion step (ConverteMOrigMEsp) against the rule it
 * implements; every other conversion against the step with the rates and
 * decimals its currencies take from the settings; every proxy and report
 * twin against its plain export, bit for bit; names and the caption within
 * their fields and the caller's buffer (the buffers are exactly as large as
 * the proxy layer must make them, so a sanitizer sees any overrun).
 */
#include <string>

#include "frame/rounding.h"
#include "fuzz/fuzz.h"
#include "monlib.h"

namespace {

using frame::low16;
using fuzz::Input;
using fuzz::Operands;
using fuzz::Param;

/* What the settings hold, as the set-up exports were told. */
struct Settings {
    // Defaults to the caption that InicializaMoedas and InicializaMoedasExt are expected to
    // return.
    std::string base_name, alt_name, texto = "Valores em";
    // step branches only on the base currency's flag. The alternative flag is passed to the
    // library but has no field here.
    int16_t base_uem = 0;
    double base_rate = 0, alt_rate = 0;
    int16_t base_casas = 0, base_iva = 0, alt_casas = 0, alt_iva = 0;
    // Set only by the two Ext set-ups, so a later plain InicializaMoedas keeps the earlier values.
    int16_t base_pu = 0, alt_pu = 0;
    // set_up sets this back to 0 each time, modelling the working currency returning to base.
    int16_t working = 0;

    // The expected caption is the set-up text, a space, then the name.
    std::string caption(const std::string &name) const { return texto + " " + name; }
};

/* The name rows and proxies; the proxy layer leaves room for a whole name. */
constexpr fuzz::Names kNames = {
    {"CRWNomeMoedaBase", "CRWNomeMoedaAlt", "CRWNomeMoedaTrbSimples", "CRWNomeMoedaTrb"},
    {CRUFLPROXY_NomeMoedaBase, CRUFLPROXY_NomeMoedaAlt, CRUFLPROXY_NomeMoedaTrbSimples, CRUFLPROXY_NomeMoedaTrb},
    20,
    40};

/* Arguments of a conversion; amounts and rates also as engine Numbers. */
struct Args {
    double n_v, n_c, n_e, n_d;  // engine Numbers of Valor, Cambio, CmbMEsp, ArredMEsp
    int16_t u, u2;              // UEM flags, as Booleans
    double v() const { return n_v / 100.0; }
    double c() const { return n_c / 100.0; }
    double e() const { return n_e / 100.0; }
    // ArredMEsp is decoded with decode_integer, so the half-unit values from arguments() are
    // decoded by that rule.
    int32_t d() const { return frame::decode_integer(n_d); }
    /* A report parameter: v Valor, c Cambio, e CmbMEsp, d ArredMEsp, u and U
       the UEM flags. */
    Param parameter(char k) const {
        Param x;
        // A letter outside these six returns the Param as default-constructed.
        switch (k) {
        case 'v': x.number = n_v; break;
        case 'c': x.number = n_c; break;
        case 'e': x.number = n_e; break;
        case 'd': x.number = n_d; break;
        case 'u': x.kind = fuzz::Type::Boolean, x.flag = u; break;
        case 'U': x.kind = fuzz::Type::Boolean, x.flag = u2; break;
        }
        return x;
    }
};

/* The conversion step as the rule states it, independent of the library. */
double step(const Settings &s, double a, double from, double to, int16_t d) {
    // A zero rate gives 0 at once, with no rounding step.
    if (from == 0 || to == 0) return 0.0;
    double x = a;
    // Equal rates keep the amount. Otherwise base_uem picks the formula: a = 10, from 2, to 4
    // gives (10/2)*4 = 20 when it is set, and (10/4)*2 = 5 when it is not.
    if (from != to) x = s.base_uem != 0 ? (a / from) * to : (a / to) * from;
    return frame::arredonda_b(x, d);
}

using Conversion = fuzz::Conversion<Settings, Args>;

// The three call shapes: the amount alone; amount, rate and UEM flag; and those plus the rounding
// decimals.
#define PLAIN1(f) [](const Args &a) { return f(a.v()); }
#define PLAIN3(f) [](const Args &a) { return f(a.v(), a.c(), a.u); }
#define PLAIN4(f) [](const Args &a) { return f(a.v(), a.c(), a.u, a.d()); }
// The second operand list applies when the working currency is the alternative, the first when it
// is base.
#define WORKING(base, alt)                                    \
    [](const Settings &s, const Args &a) {                    \
        (void)a;                                              \
        return s.working != 0 ? Operands alt : Operands base; \
    }
// Operands that ignore the working currency.
#define FIXED(ops)                         \
    [](const Settings &s, const Args &a) { \
        (void)s;                           \
        (void)a;                           \
        return Operands ops;               \
    }

// Each row holds the name, the plain call, the proxy (or nullptr), the report name (or nullptr),
// the report letters and the model. Where a model lists the same rate twice, for example base to
// working while working is base, step returns the amount rounded only.
const Conversion kConversions[] = {
    {"ConverteMOrigMEsp", [](const Args &a) { return ConverteMOrigMEsp(a.v(), a.c(), a.u, a.e(), a.u2, a.d()); },
     [](const Args &a) { return CRUFLPROXY_ConverteMOrigMEsp(a.v(), a.c(), a.u, a.e(), a.u2, a.d()); },
     "CRWConverteMOrigMEsp", "vcueUd", FIXED(({a.c(), a.e(), low16(a.d())}))},
    {"ConverteMOrigMBase", PLAIN3(ConverteMOrigMBase), PLAIN3(CRUFLPROXY_ConverteMOrigMBase), "CRWConverteMOrigMBase",
     "vcu", FIXED(({a.c(), s.base_rate, s.base_casas}))},
    {"ConverteMOrigMBasePrecUnit", PLAIN3(ConverteMOrigMBasePrecUnit), nullptr, nullptr, "",
     FIXED(({a.c(), s.base_rate, s.base_pu}))},
    {"ConverteMOrigMAlt", PLAIN3(ConverteMOrigMAlt), PLAIN3(CRUFLPROXY_ConverteMOrigMAlt), "CRWConverteMOrigMAlt",
     "vcu", FIXED(({a.c(), s.alt_rate, s.alt_casas}))},
    {"ConverteMBaseMEsp", PLAIN4(ConverteMBaseMEsp), PLAIN4(CRUFLPROXY_ConverteMBaseMEsp), "CRWConverteMBaseMEsp",
     "vcud", FIXED(({s.base_rate, a.c(), low16(a.d())}))},
    {"ConverteMBaseMAlt", PLAIN1(ConverteMBaseMAlt), PLAIN1(CRUFLPROXY_ConverteMBaseMAlt), "CRWConverteMBaseMAlt", "v",
     FIXED(({s.base_rate, s.alt_rate, s.alt_casas}))},
    {"ConverteMAltMBase", PLAIN1(ConverteMAltMBase), PLAIN1(CRUFLPROXY_ConverteMAltMBase), "CRWConverteMAltMBase", "v",
     FIXED(({s.alt_rate, s.base_rate, s.base_casas}))},
    {"ConverteIvaMOrigMBase", PLAIN3(ConverteIvaMOrigMBase), nullptr, nullptr, "",
     FIXED(({a.c(), s.base_rate, s.base_iva}))},
    {"ConverteIvaMOrigMAlt", PLAIN3(ConverteIvaMOrigMAlt), nullptr, nullptr, "",
     FIXED(({a.c(), s.alt_rate, s.alt_iva}))},
    {"ConverteIvaMBaseMEsp", PLAIN4(ConverteIvaMBaseMEsp), nullptr, nullptr, "",
     FIXED(({s.base_rate, a.c(), low16(a.d())}))},
    {"ConverteIvaMBaseMAlt", PLAIN1(ConverteIvaMBaseMAlt), PLAIN1(CRUFLPROXY_ConverteIvaMBaseMAlt),
     "CRWConverteIvaMBaseMAlt", "v", FIXED(({s.base_rate, s.alt_rate, s.alt_iva}))},
    {"ConverteIvaMAltMBase", PLAIN1(ConverteIvaMAltMBase), nullptr, nullptr, "",
     FIXED(({s.alt_rate, s.base_rate, s.base_iva}))},

    {"ConverteMOrigMTrb", PLAIN3(ConverteMOrigMTrb), PLAIN3(CRUFLPROXY_ConverteMOrigMTrb), "CRWConverteMOrigMTrb",
     "vcu", WORKING(({a.c(), s.base_rate, s.base_casas}), ({a.c(), s.alt_rate, s.alt_casas}))},
    {"ConverteMOrigMTrbPrecUnit", PLAIN3(ConverteMOrigMTrbPrecUnit), nullptr, nullptr, "",
     WORKING(({a.c(), s.base_rate, s.base_pu}), ({a.c(), s.alt_rate, s.alt_pu}))},
    {"ConverteMBaseMTrb", PLAIN1(ConverteMBaseMTrb), PLAIN1(CRUFLPROXY_ConverteMBaseMTrb), "CRWConverteMBaseMTrb", "v",
     WORKING(({s.base_rate, s.base_rate, s.base_casas}), ({s.base_rate, s.alt_rate, s.alt_casas}))},
    {"ConverteMBaseMTrbPrecUnit", PLAIN1(ConverteMBaseMTrbPrecUnit), PLAIN1(CRUFLPROXY_ConverteMBaseMTrbPrecUnit),
     "CRWConverteMBaseMTrbPrecUnit", "v",
     WORKING(({s.base_rate, s.base_rate, s.base_pu}), ({s.base_rate, s.alt_rate, s.alt_pu}))},
    {"ConverteMAltMTrb", PLAIN1(ConverteMAltMTrb), nullptr, nullptr, "",
     WORKING(({s.alt_rate, s.base_rate, s.base_casas}), ({s.alt_rate, s.alt_rate, s.alt_casas}))},
    {"ConverteMTrbMBase", PLAIN1(ConverteMTrbMBase), nullptr, "CRWConverteMTrbMBase", "v",
     WORKING(({s.base_rate, s.base_rate, s.base_casas}), ({s.alt_rate, s.base_rate, s.base_casas}))},
    {"ConverteMTrbMAlt", PLAIN1(ConverteMTrbMAlt), nullptr, nullptr, "",
     WORKING(({s.base_rate, s.alt_rate, s.alt_casas}), ({s.alt_rate, s.alt_rate, s.alt_casas}))},
    {"ConverteIvaMOrigMTrb", PLAIN3(ConverteIvaMOrigMTrb), PLAIN3(CRUFLPROXY_ConverteIvaMOrigMTrb),
     "CRWConverteIvaMOrigMTrb", "vcu", WORKING(({a.c(), s.base_rate, s.base_iva}), ({a.c(), s.alt_rate, s.alt_iva}))},
    {"ConverteIvaMBaseMTrb", PLAIN1(ConverteIvaMBaseMTrb), PLAIN1(CRUFLPROXY_ConverteIvaMBaseMTrb),
     "CRWConverteIvaMBaseMTrb", "v",
     WORKING(({s.base_rate, s.base_rate, s.base_iva}), ({s.base_rate, s.alt_rate, s.alt_iva}))},
    {"ConverteIvaMAltMTrb", PLAIN1(ConverteIvaMAltMTrb), nullptr, nullptr, "",
     WORKING(({s.alt_rate, s.base_rate, s.base_iva}), ({s.alt_rate, s.alt_rate, s.alt_iva}))},
    {"ConverteIvaMTrbMBase", PLAIN1(ConverteIvaMTrbMBase), nullptr, nullptr, "",
     WORKING(({s.base_rate, s.base_rate, s.base_iva}), ({s.alt_rate, s.base_rate, s.base_iva}))},
    {"ConverteIvaMTrbMAlt", PLAIN1(ConverteIvaMTrbMAlt), nullptr, nullptr, "",
     WORKING(({s.base_rate, s.alt_rate, s.alt_iva}), ({s.alt_rate, s.alt_rate, s.alt_iva}))},
};

// Names and the Ext2 caption are expected as fuzz::kept leaves them with a limit of 19.
std::string kept(const std::string &text) { return fuzz::kept(text, 19); }
using fuzz::exact;

/* The first set-up of an input also sets the unit-price decimals, which
   InicializaMoedas leaves as an earlier input set them. */
void set_up(Input &in, Settings &s, bool first = false) {
    const std::string base = in.text(), alt = in.text();
    const auto base_text = exact(base), alt_text = exact(alt);
    const int32_t base_uem = in.integer(), base_casas = in.integer(), base_iva = in.integer();
    const int32_t alt_uem = in.integer(), alt_casas = in.integer(), alt_iva = in.integer();
    const double base_rate = in.number(), alt_rate = in.number();
    // The first set-up uses only the Ext exports (1 or 2), so the unit-price decimals are set for
    // this input. Later set-ups may also pick 0.
    const uint8_t which = first ? 1 + in.u8() % 2 : in.u8() % 3;
    char *texto = nullptr;
    if (which == 0) {
        // The plain set-up returns the caption text, which is expected to be the fixed default.
        texto = InicializaMoedas(base_text.get(), base_uem, base_rate, base_casas, base_iva, alt_text.get(), alt_uem,
                                 alt_rate, alt_casas, alt_iva);
        s.texto = "Valores em";
    } else {
        // The unit-price decimals are read and stored only on the Ext paths, before the call.
        const int32_t pu_base = in.integer(), pu_alt = in.integer();
        s.base_pu = low16(pu_base);
        s.alt_pu = low16(pu_alt);
        if (which == 1) {
            texto = InicializaMoedasExt(base_text.get(), base_uem, base_rate, base_casas, base_iva, alt_text.get(),
                                        alt_uem, alt_rate, alt_casas, alt_iva, pu_base, pu_alt);
            s.texto = "Valores em";
        } else {
            // The caption text is read last, and only on the Ext2 path.
            const std::string t = in.text();
            texto = InicializaMoedasExt2(base_text.get(), base_uem, base_rate, base_casas, base_iva, alt_text.get(),
                                         alt_uem, alt_rate, alt_casas, alt_iva, pu_base, pu_alt, exact(t).get());
            s.texto = kept(t);
        }
    }
    // The caption returned must be non-null and equal to the text modelled for the chosen set-up.
    FUZZ_CHECK(texto != nullptr && std::string(texto) == s.texto);
    s.base_name = kept(base), s.alt_name = kept(alt);
    s.base_uem = low16(base_uem);
    s.base_rate = base_rate, s.alt_rate = alt_rate;
    s.base_casas = low16(base_casas), s.base_iva = low16(base_iva);
    s.alt_casas = low16(alt_casas), s.alt_iva = low16(alt_iva);
    // After any set-up the model expects the working currency to be base.
    s.working = 0;
}

Args arguments(Input &in) {
    Args a{};
    a.n_v = in.number() * 100.0;
    // The rate is a fresh number, or 0, or 100 (the Number for 1.0), so step's zero and equal-rate
    // branches are reached.
    a.n_c = in.flip() ? in.number() * 100.0 : (in.flip() ? 0.0 : 100.0);
    // Half the time the special rate equals the origin rate, which reaches the from == to branch
    // of ConverteMOrigMEsp.
    a.n_e = in.flip() ? in.number() * 100.0 : a.n_c;
    a.n_d = static_cast<double>(in.integer()) * 100.0 + (in.flip() ? 50.0 : 0.0);
    // The UEM flags take any 16-bit value. No model row reads u or u2, so the expected results do
    // not depend on them.
    a.u = static_cast<int16_t>(in.u16());
    a.u2 = static_cast<int16_t>(in.u16());
    return a;
}

void convert(Input &in, const Settings &s) {
    fuzz::check_conversion(kConversions[in.u8() % std::size(kConversions)], s, arguments(in), step);
}

void decimals(const Settings &s) {
    // Reads nothing from the input and checks every decimals export against the current model.
    const bool alt = s.working != 0;
    FUZZ_CHECK(CasasDecimaisPrecUnitMBase() == s.base_pu);
    FUZZ_CHECK(CasasDecimaisPrecUnitMAlt() == s.alt_pu);
    // The MTrab exports are compared against the unit-price decimals taken as unsigned 16 bits, so
    // a stored -1 expects 65535.
    const int32_t pu = static_cast<uint16_t>(alt ? s.alt_pu : s.base_pu);
    FUZZ_CHECK(CasasDecimaisPrecUnitMTrab() == pu && CRUFLPROXY_CasasDecimaisPrecUnitMTrab() == pu);
    FUZZ_CHECK(CRUFLPROXY_CasasDecimaisPrecUnitMAlt() == s.alt_pu);
    // Report forms return the decimals as engine Numbers, a hundred times the count.
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMBase") == s.base_casas * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMAlt") == s.alt_casas * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisMTrab") == (alt ? s.alt_casas : s.base_casas) * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisPrecUnitMBase") == s.base_pu * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisPrecUnitMAlt") == s.alt_pu * 100.0);
    FUZZ_CHECK(fuzz::number_of("CRWCasasDecimaisPrecUnitMTrab") == (alt ? s.alt_pu : s.base_pu) * 100.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Input in(data, size);
    Settings s;  // the settings persist between inputs: start every one afresh
    // The first set-up is forced onto an Ext path, so the unit-price fields are set for this
    // input.
    set_up(in, s, true);
    for (int ops = 0; ops < 48 && !in.empty(); ++ops) {
        // Byte modulo 8: 0 re-runs set-up, 1 sets the working currency from any integer, 2 toggles
        // it, 3 checks names, 4 checks decimals, and 5–7 convert.
        switch (in.u8() % 8) {
        case 0: set_up(in, s); break;
        case 1: fuzz::set_working(s, SetMoedaVisualizacao, in.integer()); break;
        case 2: fuzz::toggle_working(s, TrocaMoedaVisualizacao); break;
        case 3: fuzz::check_names(kNames, in, s); break;
        case 4: decimals(s); break;
        default: convert(in, s); break;
        }
    }
    return 0;
}
