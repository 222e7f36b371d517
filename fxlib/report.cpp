/*
 * fxlib's report functions: each decodes its parameters, runs the core on
 * the divisa settings as they stand at the call, and stores the result.
 * A decimals kind or number of decimals is the last parameter and counts by
 * its low 16 bits.
 */
#include "frame/frame.h"
#include "fxlib/conversoes.h"
#include "fxlib/divisas.h"
#include "fxlib/exports.h"

using frame::Amount;
using frame::Short;
using fxlib::divisas;

namespace {

/* A core function bound to the process-wide record. */
template <auto F>
constexpr auto com_divisas = [](auto... args) { return F(divisas, args...); };

double casas_trabalho() { return fxlib::casas(divisas, fxlib::trabalho(divisas), 0); }

}  // namespace

/* ---- conversions ---- */

UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMTrb(void *block) {
    return frame::report<Amount, Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMTrb>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMTrbCmbAct(void *block) {
    return frame::report<Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMTrbCmbAct>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMBase(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMBase>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMTrb(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMTrb>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMTrbCmbAct(void *block) {
    return frame::report<Amount, Short>(block, com_divisas<fxlib::TransfMBaseMTrbCmbAct>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMEsp(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMEsp>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMAlt(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMAlt>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMAlt(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMAlt>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMStkMTrb(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMStkMTrb>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMStkMTrbCmbAct(void *block) {
    return frame::report<Amount, Short>(block, com_divisas<fxlib::TransfMStkMTrbCmbAct>);
}

UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMEsp(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMEsp>);
}

UF_EXPORT int32_t UF_STDCALL CRWSeleccionaValorMTrb(void *block) {
    return frame::report<Amount, Amount>(block, com_divisas<fxlib::SeleccionaValorMTrb>);
}

/* ---- names ---- */

UF_EXPORT int32_t UF_STDCALL CRWNomeDivisaTrb(void *block) {
    return frame::report<>(block, [] { return fxlib::legenda(divisas); });
}

UF_EXPORT int32_t UF_STDCALL CRWNomeDivisaTrbSimples(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, fxlib::trabalho(divisas)); });
}

int32_t UF_STDCALL fxlib::CRWNomeDivisaBase(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, Moeda::Base); });
}

int32_t UF_STDCALL fxlib::CRWNomeDivisaAlt(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, Moeda::Alt); });
}

/* ---- decimals ---- */

int32_t UF_STDCALL fxlib::CRWCasasDecimaisMBase(void *block) {
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasMBase); });
}

int32_t UF_STDCALL fxlib::CRWCasasDecimaisMTrab(void *block) { return frame::report<>(block, casas_trabalho); }

int32_t UF_STDCALL fxlib::CRWCasasDecimaisMAlt(void *block) {
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasMAlt); });
}

UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMBase(void *block) {
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasPrecUnitMBase); });
}
