/*
 * monlib's report functions: each decodes its parameters, runs the core on
 * the currency settings as they stand at the call, and lets the frame store
 * the result.  UEM flags arrive as Booleans and must be present even where
 * they change nothing; a specific currency's decimals arrive as a Number
 * whose low 16 bits count.
 */
#include "frame/frame.h"
#include "monlib.h"
#include "monlib/conversoes.h"
#include "monlib/definicoes.h"
#include "monlib_report.h"

using frame::Amount;
using frame::Boolean;
using frame::Short;
using monlib::com_moedas;
using monlib::Moeda;
using monlib::moedas;

namespace {

/* Valor, Cambio and a UEM flag that changes nothing. */
template <auto F>
int32_t de_origem(void *block) {
    // The Boolean UEM parameter must be present in the report call, but the lambda ignores it.
    // moedas is read inside the lambda, so the settings are those current at the call.
    return frame::report<Amount, Amount, Boolean>(block, [](double v, double c, int16_t) { return F(moedas, v, c); });
}

// Used for conversions between the record's own currencies, whose only parameter is the amount.
template <auto F>
int32_t de_valor(void *block) {
    // com_moedas supplies the record, so the decoded Amount is the only argument passed on.
    return frame::report<Amount>(block, com_moedas<F>);
}

template <Moeda M, monlib::Tipo T = monlib::Tipo::Valor>
int32_t decimais(void *block) {
    // The currency and the decimal kind are fixed per instantiation. The count is returned as a
    // number, so a stored -1 gives -1.0, not the 65535 of the plain working-currency export.
    return frame::report<>(block, [] { return static_cast<double>(monlib::casas(moedas, M, T)); });
}

int32_t decimais_trabalho(void *block, monlib::Tipo tipo) {
    // Which currency is the working one is decided when the report runs, not when the function is
    // set up. tipo is captured by value.
    return frame::report<>(block, [=] { return static_cast<double>(monlib::casas(moedas, trabalho(moedas), tipo)); });
}

}  // namespace

/* ---- conversions ---- */
int32_t UFAPI CRWConverteMOrigMTrb(void *block) { return de_origem<monlib::ConverteMOrigMTrb>(block); }
// Each of these conversions takes Amount, Amount and Boolean, with the flag ignored.
int32_t UFAPI CRWConverteMOrigMBase(void *block) { return de_origem<monlib::ConverteMOrigMBase>(block); }
int32_t UFAPI CRWConverteMOrigMAlt(void *block) { return de_origem<monlib::ConverteMOrigMAlt>(block); }
int32_t UFAPI CRWConverteIvaMOrigMTrb(void *block) { return de_origem<monlib::ConverteIvaMOrigMTrb>(block); }
// Takes a single Amount; both rates come from the settings record.
int32_t UFAPI CRWConverteMBaseMTrb(void *block) { return de_valor<monlib::ConverteMBaseMTrb>(block); }
int32_t UFAPI monlib::CRWConverteMTrbMBase(void *block) { return de_valor<monlib::ConverteMTrbMBase>(block); }
int32_t UFAPI CRWConverteMAltMBase(void *block) { return de_valor<monlib::ConverteMAltMBase>(block); }
int32_t UFAPI CRWConverteMBaseMAlt(void *block) { return de_valor<monlib::ConverteMBaseMAlt>(block); }
int32_t UFAPI CRWConverteIvaMBaseMTrb(void *block) { return de_valor<monlib::ConverteIvaMBaseMTrb>(block); }
int32_t UFAPI CRWConverteIvaMBaseMAlt(void *block) { return de_valor<monlib::ConverteIvaMBaseMAlt>(block); }
int32_t UFAPI CRWConverteMBaseMTrbPrecUnit(void *block) { return de_valor<monlib::ConverteMBaseMTrbPrecUnit>(block); }
int32_t UFAPI CRWConverteMBaseMEsp(void *block) {
    // The Short's low 16 bits give the decimals that the result is rounded to.
    return frame::report<Amount, Amount, Boolean, Short>(
        block, [](double v, double c, int16_t, int16_t casas) { return ConverteMBaseMEsp(moedas, v, c, casas); });
}
int32_t UFAPI CRWConverteMOrigMEsp(void *block) {
    // Both Boolean UEM flags are decoded and discarded; only the two rates and the decimals reach
    // the core.
    return frame::report<Amount, Amount, Boolean, Amount, Boolean, Short>(
        block, [](double v, double orig, int16_t, double esp, int16_t, int16_t casas) {
            return ConverteMOrigMEsp(moedas, v, orig, esp, casas);
        });
}

/* ---- names ---- */
int32_t UFAPI CRWNomeMoedaTrb(void *block) {
    // The caption is rebuilt on each call, so it reflects the latest TrocaMoedaVisualizacao or
    // set-up.
    return frame::report<>(block, [] { return legenda(moedas); });
}
int32_t UFAPI CRWNomeMoedaTrbSimples(void *block) {
    return frame::report<>(block, [] { return nome(moedas, trabalho(moedas)); });
}
int32_t UFAPI CRWNomeMoedaBase(void *block) {
    return frame::report<>(block, [] { return nome(moedas, Moeda::Base); });
}
int32_t UFAPI monlib::CRWNomeMoedaAlt(void *block) {
    return frame::report<>(block, [] { return nome(moedas, Moeda::Alt); });
}

/* ---- numbers of decimals ---- */
int32_t UFAPI monlib::CRWCasasDecimaisMBase(void *block) { return decimais<Moeda::Base>(block); }
int32_t UFAPI monlib::CRWCasasDecimaisMAlt(void *block) { return decimais<Moeda::Alt>(block); }
// Uses the working currency's amount decimals; the PrecUnit form below uses its unit-price
// decimals.
int32_t UFAPI monlib::CRWCasasDecimaisMTrab(void *block) { return decimais_trabalho(block, monlib::Tipo::Valor); }
int32_t UFAPI CRWCasasDecimaisPrecUnitMBase(void *block) {
    return decimais<Moeda::Base, monlib::Tipo::PrecUnit>(block);
}
int32_t UFAPI CRWCasasDecimaisPrecUnitMAlt(void *block) { return decimais<Moeda::Alt, monlib::Tipo::PrecUnit>(block); }
int32_t UFAPI CRWCasasDecimaisPrecUnitMTrab(void *block) { return decimais_trabalho(block, monlib::Tipo::PrecUnit); }
