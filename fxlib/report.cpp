/*
 * fxlib's report functions: each decodes its parameters, runs the core on
 * the divisa settings as they stand at the call, and stores the result.
 * A decimals kind or number of decimals is the last parameter and counts by
 * its low 16 bits.
 */
#include "frame/frame.h"
#include "fxlib.h"
#include "fxlib/conversoes.h"
#include "fxlib/definicoes.h"
#include "fxlib_report.h"

using frame::Amount;
using frame::Short;
using fxlib::com_divisas;
using fxlib::divisas;
using fxlib::Moeda;

namespace {
// Decimals of whichever currency fxlib::trabalho picks from the settings at the moment of the
// call, with 0 as the third argument of fxlib::casas. It is a named function rather than a lambda
// and is passed as is to the report call of CRWCasasDecimaisMTrab.
double casas_trabalho() { return fxlib::casas(divisas, fxlib::trabalho(divisas), 0); }
}  // namespace

/* ---- conversions ---- */

int32_t UFAPI CRWTransfMOrigMTrb(void *block) {
    // Four Amounts then a Short, in the order of the table row's five Numbers (Valor, Cambio,
    // CambioMBase, CambioMAlt, TipoArred); the type list and the row must change together.
    return frame::report<Amount, Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMTrb>);
}

int32_t UFAPI CRWTransfMOrigMTrbCmbAct(void *block) {
    return frame::report<Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMTrbCmbAct>);
}

int32_t UFAPI CRWTransfMOrigMBase(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMBase>);
}

int32_t UFAPI CRWTransfMBaseMTrb(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMTrb>);
}

int32_t UFAPI CRWTransfMBaseMTrbCmbAct(void *block) {
    // The only parameters are Valor and the decimals kind, because the rates come from the current
    // ones in the settings.
    return frame::report<Amount, Short>(block, com_divisas<fxlib::TransfMBaseMTrbCmbAct>);
}

int32_t UFAPI CRWTransfMBaseMEsp(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMEsp>);
}

int32_t UFAPI CRWTransfMOrigMAlt(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMAlt>);
}

int32_t UFAPI CRWTransfMBaseMAlt(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMBaseMAlt>);
}

int32_t UFAPI CRWTransfMStkMTrb(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMStkMTrb>);
}

int32_t UFAPI CRWTransfMStkMTrbCmbAct(void *block) {
    return frame::report<Amount, Short>(block, com_divisas<fxlib::TransfMStkMTrbCmbAct>);
}

int32_t UFAPI CRWTransfMOrigMEsp(void *block) {
    return frame::report<Amount, Amount, Amount, Short>(block, com_divisas<fxlib::TransfMOrigMEsp>);
}

int32_t UFAPI CRWSeleccionaValorMTrb(void *block) {
    // Two Amounts and no Short, so no decimals kind reaches the core; which of the two values
    // comes back depends on the working currency at the call.
    return frame::report<Amount, Amount>(block, com_divisas<fxlib::SeleccionaValorMTrb>);
}

/* ---- names ---- */

int32_t UFAPI CRWNomeDivisaTrb(void *block) {
    // The empty type list matches the row's empty parameter list; fxlib::legenda gives the
    // caption, not the bare name that the next function returns.
    return frame::report<>(block, [] { return fxlib::legenda(divisas); });
}

int32_t UFAPI CRWNomeDivisaTrbSimples(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, fxlib::trabalho(divisas)); });
}

// The fxlib:: qualifier defines the namespaced declaration, so this function has C++ linkage and
// is not one of the extern "C" names of fxlib.h.
int32_t UFAPI fxlib::CRWNomeDivisaBase(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, Moeda::Base); });
}

int32_t UFAPI fxlib::CRWNomeDivisaAlt(void *block) {
    return frame::report<>(block, [] { return fxlib::nome(divisas, Moeda::Alt); });
}

/* ---- decimals ---- */

int32_t UFAPI fxlib::CRWCasasDecimaisMBase(void *block) {
    // The stored setting is cast to double for the Number result.
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasMBase); });
}

int32_t UFAPI fxlib::CRWCasasDecimaisMTrab(void *block) { return frame::report<>(block, casas_trabalho); }

int32_t UFAPI fxlib::CRWCasasDecimaisMAlt(void *block) {
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasMAlt); });
}

// InicializaDivisas also makes CasasPrecUnitMBase the "other kinds" decimals, so this result can
// differ from those only after InicializaDivisasStk has set them.
int32_t UFAPI CRWCasasDecimaisPrecUnitMBase(void *block) {
    return frame::report<>(block, [] { return static_cast<double>(divisas.CasasPrecUnitMBase); });
}
