/*
 * Carries out monlib's currency conversions on a Moedas passed by reference, not on a shared
 * object. Each public function fixes a source currency, a target currency and a Tipo of decimals.
 * de_origem handles a source rate given by the caller, and entre handles two currencies of the
 * settings. Both end in converte, which divides, multiplies and rounds with frame::arredonda_b.
 * Functions that involve the working currency call trabalho(m) once and pass the resulting Moeda
 * on.
 */
#include "monlib/conversoes.h"

#include "frame/rounding.h"

namespace monlib {

// A zero rate on either side returns 0 before any division. Equal rates skip the arithmetic and
// only round. With mbase_uem 0, 100 from rate 2 to rate 4 gives 100 / 4 * 2 = 50. Dividing before
// multiplying matters: swapping the two can change the last bit.
double converte(double valor, double origem, double destino, int16_t casas, int16_t mbase_uem) {
    if (origem == 0.0 || destino == 0.0) return 0.0;
    double x = valor;
    if (origem != destino) x = mbase_uem != 0 ? valor / origem * destino : valor / destino * origem;
    return frame::arredonda_b(x, casas);
}

namespace {

/* From the original currency, whose rate the caller gives. */
double de_origem(const Moedas &m, double valor, double cambio_origem, Moeda para, Tipo tipo) {
    // The rate and decimals are both looked up for para, so rounding always follows the target
    // currency.
    return converte(valor, cambio_origem, cambio(m, para), casas(m, para, tipo), m.MBaseUEM);
}

/* Between the two currencies of the settings.  Callers read the
   working-currency flag once, so source and target agree on it. */
double entre(const Moedas &m, double valor, Moeda de, Moeda para, Tipo tipo) {
    // The decimals are looked up for para only; de contributes just its rate.
    return converte(valor, cambio(m, de), cambio(m, para), casas(m, para, tipo), m.MBaseUEM);
}

constexpr Moeda kBase = Moeda::Base;
constexpr Moeda kAlt = Moeda::Alt;

}  // namespace

/* ---- amounts ---- */

double ConverteMOrigMEsp(const Moedas &m, double Valor, double CmbMOrig, double CmbMEsp, int16_t ArredMEsp) {
    // Both rates come from the call; m supplies only the UEM flag that picks the direction.
    return converte(Valor, CmbMOrig, CmbMEsp, ArredMEsp, m.MBaseUEM);
}
double ConverteMOrigMBase(const Moedas &m, double V, double C) { return de_origem(m, V, C, kBase, Tipo::Valor); }
double ConverteMOrigMBasePrecUnit(const Moedas &m, double V, double C) {
    return de_origem(m, V, C, kBase, Tipo::PrecUnit);
}
double ConverteMOrigMAlt(const Moedas &m, double V, double C) { return de_origem(m, V, C, kAlt, Tipo::Valor); }
// The target comes from trabalho(m), so whether this lands on the base or the alternative currency
// depends on m when called.
double ConverteMOrigMTrb(const Moedas &m, double V, double C) { return de_origem(m, V, C, trabalho(m), Tipo::Valor); }
double ConverteMOrigMTrbPrecUnit(const Moedas &m, double V, double C) {
    return de_origem(m, V, C, trabalho(m), Tipo::PrecUnit);
}
/* A specific currency has one number of decimals, given on the call: the
   VAT twin rounds as this one does. */
double ConverteMBaseMEsp(const Moedas &m, double Valor, double Cambio, int16_t ArredMEsp) {
    // The source rate is m.CmbMBase; a zero base rate or a zero Cambio gives 0.
    return converte(Valor, m.CmbMBase, Cambio, ArredMEsp, m.MBaseUEM);
}
double ConverteMBaseMAlt(const Moedas &m, double V) { return entre(m, V, kBase, kAlt, Tipo::Valor); }
// If trabalho(m) yields kBase, both sides read cambio(m, kBase) and converte only rounds.
double ConverteMBaseMTrb(const Moedas &m, double V) { return entre(m, V, kBase, trabalho(m), Tipo::Valor); }
double ConverteMBaseMTrbPrecUnit(const Moedas &m, double V) { return entre(m, V, kBase, trabalho(m), Tipo::PrecUnit); }
double ConverteMAltMBase(const Moedas &m, double V) { return entre(m, V, kAlt, kBase, Tipo::Valor); }
double ConverteMAltMTrb(const Moedas &m, double V) { return entre(m, V, kAlt, trabalho(m), Tipo::Valor); }
// Here the working currency is the source, and the decimals still come from the base currency.
double ConverteMTrbMBase(const Moedas &m, double V) { return entre(m, V, trabalho(m), kBase, Tipo::Valor); }
double ConverteMTrbMAlt(const Moedas &m, double V) { return entre(m, V, trabalho(m), kAlt, Tipo::Valor); }

/* ---- VAT amounts ---- */

double ConverteIvaMOrigMBase(const Moedas &m, double V, double C) { return de_origem(m, V, C, kBase, Tipo::Iva); }
double ConverteIvaMOrigMAlt(const Moedas &m, double V, double C) { return de_origem(m, V, C, kAlt, Tipo::Iva); }
double ConverteIvaMOrigMTrb(const Moedas &m, double V, double C) { return de_origem(m, V, C, trabalho(m), Tipo::Iva); }
double ConverteIvaMBaseMAlt(const Moedas &m, double V) { return entre(m, V, kBase, kAlt, Tipo::Iva); }
double ConverteIvaMBaseMTrb(const Moedas &m, double V) { return entre(m, V, kBase, trabalho(m), Tipo::Iva); }
double ConverteIvaMAltMBase(const Moedas &m, double V) { return entre(m, V, kAlt, kBase, Tipo::Iva); }
double ConverteIvaMAltMTrb(const Moedas &m, double V) { return entre(m, V, kAlt, trabalho(m), Tipo::Iva); }
double ConverteIvaMTrbMBase(const Moedas &m, double V) { return entre(m, V, trabalho(m), kBase, Tipo::Iva); }
// If trabalho(m) is kAlt, both sides read cambio(m, kAlt). converte skips the arithmetic when the
// two rates are equal and rounds to the alternative currency's VAT decimals.
double ConverteIvaMTrbMAlt(const Moedas &m, double V) { return entre(m, V, trabalho(m), kAlt, Tipo::Iva); }

}  // namespace monlib
