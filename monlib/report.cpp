/*
 * monlib's report functions: each decodes its parameters, runs the plain
 * conversion or reads the settings, and lets the frame store the result.
 * UEM flags arrive as Booleans and must be present even where they change
 * nothing; a specific currency's decimals arrive as a Number whose low 16
 * bits count.
 */
#include "frame/frame.h"
#include "monlib/exports.h"
#include "monlib/settings.h"

namespace {
using frame::Amount;
using frame::Boolean;
using frame::Short;
using monlib::moedas;

double decimals(int16_t casas) { return casas; }

/* The working-currency caption, composed in storage of the call. */
frame::TextBuffer<monlib::kLegendaMax + 1> legenda() {
    frame::TextBuffer<monlib::kLegendaMax + 1> t;
    monlib::compoe_legenda(t.text, moedas);
    return t;
}
}  // namespace

/* ---- conversions ---- */
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMTrb(void *block) {
    return frame::report<Amount, Amount, Boolean>(
        block, [](double v, double c, int16_t uem) { return ConverteMOrigMTrb(v, c, uem); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMBase(void *block) {
    return frame::report<Amount, Amount, Boolean>(
        block, [](double v, double c, int16_t uem) { return ConverteMOrigMBase(v, c, uem); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMTrb(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteMBaseMTrb(v); });
}
int32_t UF_STDCALL monlib::CRWConverteMTrbMBase(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteMTrbMBase(v); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMEsp(void *block) {
    return frame::report<Amount, Amount, Boolean, Short>(
        block, [](double v, double c, int16_t uem, int16_t casas) { return ConverteMBaseMEsp(v, c, uem, casas); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMAlt(void *block) {
    return frame::report<Amount, Amount, Boolean>(
        block, [](double v, double c, int16_t uem) { return ConverteMOrigMAlt(v, c, uem); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMAltMBase(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteMAltMBase(v); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMAlt(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteMBaseMAlt(v); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMOrigMTrb(void *block) {
    return frame::report<Amount, Amount, Boolean>(
        block, [](double v, double c, int16_t uem) { return ConverteIvaMOrigMTrb(v, c, uem); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMBaseMTrb(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteIvaMBaseMTrb(v); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMBaseMAlt(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteIvaMBaseMAlt(v); });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMEsp(void *block) {
    return frame::report<Amount, Amount, Boolean, Amount, Boolean, Short>(
        block, [](double v, double orig, int16_t orig_uem, double esp, int16_t esp_uem, int16_t casas) {
            return ConverteMOrigMEsp(v, orig, orig_uem, esp, esp_uem, casas);
        });
}
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMTrbPrecUnit(void *block) {
    return frame::report<Amount>(block, [](double v) { return ConverteMBaseMTrbPrecUnit(v); });
}

/* ---- names ---- */
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaTrb(void *block) { return frame::report<>(block, legenda); }
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaTrbSimples(void *block) {
    return frame::report<>(block, [] { return monlib::nome_trabalho(moedas); });
}
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaBase(void *block) {
    return frame::report<>(block, []() -> const char * { return moedas.NomeMBase; });
}
int32_t UF_STDCALL monlib::CRWNomeMoedaAlt(void *block) {
    return frame::report<>(block, []() -> const char * { return moedas.NomeMAlt; });
}

/* ---- numbers of decimals ---- */
int32_t UF_STDCALL monlib::CRWCasasDecimaisMBase(void *block) {
    return frame::report<>(block, [] { return decimals(moedas.CasasMBase); });
}
int32_t UF_STDCALL monlib::CRWCasasDecimaisMTrab(void *block) {
    return frame::report<>(block, [] { return decimals(monlib::casas_trabalho(moedas)); });
}
int32_t UF_STDCALL monlib::CRWCasasDecimaisMAlt(void *block) {
    return frame::report<>(block, [] { return decimals(moedas.CasasMAlt); });
}
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMBase(void *block) {
    return frame::report<>(block, [] { return decimals(moedas.CasasPrecUnitMBase); });
}
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMTrab(void *block) {
    return frame::report<>(block, [] { return decimals(monlib::casas_prec_unit_trabalho(moedas)); });
}
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMAlt(void *block) {
    return frame::report<>(block, [] { return decimals(moedas.CasasPrecUnitMAlt); });
}
