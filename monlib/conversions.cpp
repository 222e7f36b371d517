/*
 * The twenty-four plain conversions.  Each names its source and target
 * currency and the kind of decimals it rounds to; the UEM flags of the
 * original and specific currencies travel with their rates and change
 * nothing.
 */
#include "frame/frame.h"
#include "monlib/conversion.h"
#include "monlib/exports.h"

namespace {
using P = monlib::Papel;
using T = monlib::Tipo;
using monlib::moedas;

// Converts from a currency whose rate the caller passes into a currency of the settings object
// moedas. The target's rate and its decimals for tipo come from moedas at call time, so the same
// arguments can give another result once the settings change.
double de_origem(double valor, double cambio, P para, T tipo) {
    return monlib::converte_origem(moedas, valor, cambio, para, tipo);
}
// Both rates and the target's decimals come from moedas. Because converte reads the
// working-currency flag once per call, source and target agree on which currency Trb means.
double entre(double valor, P de, P para, T tipo) { return monlib::converte(moedas, valor, de, para, tipo); }
// The source is always the base currency's rate CmbMBase. casas passes through frame::low16 to
// become the int16_t that converte takes.
double para_especifica(double valor, double cambio, int32_t casas) {
    return monlib::converte_base_especifica(moedas, valor, cambio, frame::low16(casas));
}
}  // namespace

// Only the base currency's UEM flag is taken from the settings, and it sets the direction. With
// MBaseUEM set, 100 at origin rate 2 and target rate 4 gives 100 / 2 * 4 = 200; without it, 100 /
// 4 * 2 = 50. The unused UEM arguments stay in the list because the callee removes exactly the
// arguments it declares.
UF_EXPORT double UF_STDCALL ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t /*MOrigUEM*/, double CmbMEsp,
                                              int32_t /*MEspUEM*/, int32_t ArredMEsp) {
    return monlib::converte(Valor, CmbMOrig, CmbMEsp, frame::low16(ArredMEsp), moedas.MBaseUEM);
}

/* ---- amounts ---- */
UF_EXPORT double UF_STDCALL ConverteMOrigMBase(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    // Rounds to the base currency's amount decimals; a zero Cambio returns 0 instead of dividing
    // by zero.
    return de_origem(Valor, Cambio, P::Base, T::Valor);
}
UF_EXPORT double UF_STDCALL ConverteMOrigMBasePrecUnit(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    // PrecUnit selects the base currency's unit-price decimals, so the digits kept can differ from
    // ConverteMOrigMBase for the same inputs.
    return de_origem(Valor, Cambio, P::Base, T::PrecUnit);
}
UF_EXPORT double UF_STDCALL ConverteMOrigMAlt(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    return de_origem(Valor, Cambio, P::Alt, T::Valor);
}
UF_EXPORT double UF_STDCALL ConverteMOrigMTrb(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    // Trb resolves to the alternative currency when alternativa_trabalha(moedas) is true and to
    // the base one otherwise; the rate and decimals follow that choice.
    return de_origem(Valor, Cambio, P::Trb, T::Valor);
}
UF_EXPORT double UF_STDCALL ConverteMOrigMTrbPrecUnit(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    return de_origem(Valor, Cambio, P::Trb, T::PrecUnit);
}
UF_EXPORT double UF_STDCALL ConverteMBaseMEsp(double Valor, double Cambio, int32_t /*MoedaUEM*/, int32_t ArredMEsp) {
    // Rounding uses ArredMEsp from the call, never the settings' decimals.
    return para_especifica(Valor, Cambio, ArredMEsp);
}
// Alt always means the alternative currency, whatever the working flag says.
UF_EXPORT double UF_STDCALL ConverteMBaseMAlt(double Valor) { return entre(Valor, P::Base, P::Alt, T::Valor); }
// When the base currency is working, both rates are CmbMBase, so the amount is only rounded to the
// base decimals.
UF_EXPORT double UF_STDCALL ConverteMBaseMTrb(double Valor) { return entre(Valor, P::Base, P::Trb, T::Valor); }
UF_EXPORT double UF_STDCALL ConverteMBaseMTrbPrecUnit(double Valor) {
    return entre(Valor, P::Base, P::Trb, T::PrecUnit);
}
UF_EXPORT double UF_STDCALL ConverteMAltMBase(double Valor) { return entre(Valor, P::Alt, P::Base, T::Valor); }
UF_EXPORT double UF_STDCALL ConverteMAltMTrb(double Valor) { return entre(Valor, P::Alt, P::Trb, T::Valor); }
// When the base currency is working, source and target are the same currency and the amount is
// only rounded.
UF_EXPORT double UF_STDCALL ConverteMTrbMBase(double Valor) { return entre(Valor, P::Trb, P::Base, T::Valor); }
UF_EXPORT double UF_STDCALL ConverteMTrbMAlt(double Valor) { return entre(Valor, P::Trb, P::Alt, T::Valor); }

/* ---- VAT amounts ---- */
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMBase(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    // Iva selects the target's VAT decimals, which may differ from its amount decimals.
    return de_origem(Valor, Cambio, P::Base, T::Iva);
}
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMAlt(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    return de_origem(Valor, Cambio, P::Alt, T::Iva);
}
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t /*MoedaUEM*/) {
    return de_origem(Valor, Cambio, P::Trb, T::Iva);
}
/* A specific currency has one number of decimals, given on the call: the
   VAT twin rounds as the plain one does. */
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMEsp(double Valor, double Cambio, int32_t /*MoedaUEM*/,
                                                 int32_t ArredMEsp) {
    // Computes exactly what ConverteMBaseMEsp computes.
    return para_especifica(Valor, Cambio, ArredMEsp);
}
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMAlt(double Valor) { return entre(Valor, P::Base, P::Alt, T::Iva); }
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMTrb(double Valor) { return entre(Valor, P::Base, P::Trb, T::Iva); }
UF_EXPORT double UF_STDCALL ConverteIvaMAltMBase(double Valor) { return entre(Valor, P::Alt, P::Base, T::Iva); }
UF_EXPORT double UF_STDCALL ConverteIvaMAltMTrb(double Valor) { return entre(Valor, P::Alt, P::Trb, T::Iva); }
UF_EXPORT double UF_STDCALL ConverteIvaMTrbMBase(double Valor) { return entre(Valor, P::Trb, P::Base, T::Iva); }
// When the alternative currency is working, this converts Alt to Alt: the rates match, so the
// amount is only rounded to the alternative VAT decimals.
UF_EXPORT double UF_STDCALL ConverteIvaMTrbMAlt(double Valor) { return entre(Valor, P::Trb, P::Alt, T::Iva); }
