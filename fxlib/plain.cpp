/*
 * The plain exports of the host application: set-up, switches, decimals
 * and conversions over the process-wide divisa settings.
 */
#include "frame/alias.h"
#include "frame/basics.h"
#include "frame/fp_env.h"
#include "fxlib.h"
#include "fxlib/conversoes.h"
#include "fxlib/definicoes.h"

using frame::guarded;
using frame::low16;
using fxlib::com_divisas;
using fxlib::divisas;

/* ---- settings: stored as given, nothing computed ---- */

int32_t UFAPI InicializaDivisas(const char *NomeMBase, double CambioMBaseAct, int32_t CasasMBase, int32_t CasasMBase1,
                                const char *NomeMAlt, double CambioMAltAct, int32_t CasasMAlt, int32_t CasasMAlt1,
                                int32_t CasasPrecUnitMBase, int32_t CasasPrecUnitMAlt, const char *TextoExtra,
                                int32_t CambioMultiplica) {
    // Every integer is cut to its low 16 bits before it reaches the record. The core call also
    // resets the mode to historic rates, both switches to base, and CasasOutras to the base
    // unit-price decimals. InicializaDivisasStk must therefore come after it for its values to
    // last.
    fxlib::InicializaDivisas(divisas, {NomeMBase, CambioMBaseAct, low16(CasasMBase), low16(CasasMBase1), NomeMAlt,
                                       CambioMAltAct, low16(CasasMAlt), low16(CasasMAlt1), low16(CasasPrecUnitMBase),
                                       low16(CasasPrecUnitMAlt), TextoExtra, low16(CambioMultiplica)});
    // Always 0; nothing here reports a failed set-up.
    return 0;
}

int16_t UFAPI InicializaDivisasStk(int32_t MStkAlt, int32_t CasasOutras) {
    // Returns CasasOutras after truncation; for example, 65538 stores and returns 2.
    return fxlib::InicializaDivisasStk(divisas, low16(MStkAlt), low16(CasasOutras));
}

// The result echoes the stored flag, not the previous mode.
int16_t UFAPI SetCambioHistorico(int32_t flag) { return fxlib::SetCambioHistorico(divisas, low16(flag)); }

int16_t UFAPI SetDivisaVisualizacao(int32_t flag) { return fxlib::SetDivisaVisualizacao(divisas, low16(flag)); }

// Takes no argument: the flip reads the record's current switch.
int32_t UFAPI TrocaDivisaVisualizacao(void) { return fxlib::TrocaDivisaVisualizacao(divisas); }

int16_t UFAPI NumCasasDecimais(int32_t alt, int32_t TipoArred) {
    // alt = 65536 has zero low bits, so it selects the base currency.
    return fxlib::casas(divisas, fxlib::moeda(low16(alt)), low16(TipoArred));
}

// Reads the field directly, the same value as kind 2 for the base currency.
int16_t UFAPI CasasDecimaisPrecUnitMBase(void) { return divisas.CasasPrecUnitMBase; }

int16_t UFAPI CasasDecimaisPrecUnitMAlt(void) { return divisas.CasasPrecUnitMAlt; }

// Kind 2 of the working currency: CasasPrecUnitMAlt when DivisaVisualizacao is nonzero, otherwise
// CasasPrecUnitMBase.
int16_t UFAPI CasasDecimaisPrecUnitMTrab(void) { return fxlib::casas(divisas, fxlib::trabalho(divisas), 2); }

/* ---- conversions ---- */

double UFAPI TransfMOrigMBase(double Valor, double Cambio, double CambioMBase, int32_t TipoArred) {
    // com_divisas binds the process-wide record, read when the call runs, so a switch changed
    // between calls takes effect at once.
    return guarded(com_divisas<fxlib::TransfMOrigMBase>, Valor, Cambio, CambioMBase, low16(TipoArred));
}

double UFAPI TransfMOrigMBaseCmbAct(double Valor, double Cambio, int32_t TipoArred) {
    // Only TipoArred needs low16; the doubles pass through unchanged.
    return guarded(com_divisas<fxlib::TransfMOrigMBaseCmbAct>, Valor, Cambio, low16(TipoArred));
}

double UFAPI TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMOrigMAlt>, Valor, Cambio, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    // Both rates are passed, though only the working currency's is used, chosen inside the core at
    // call time.
    return guarded(com_divisas<fxlib::TransfMOrigMTrb>, Valor, Cambio, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMOrigMTrbCmbAct>, Valor, Cambio, low16(TipoArred));
}

double UFAPI TransfMOrigMStk(double Valor, double Cambio, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMOrigMStk>, Valor, Cambio, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp, int32_t ArredMEsp) {
    // ArredMEsp is truncated to 16 bits and used as the number of decimals directly.
    return guarded(com_divisas<fxlib::TransfMOrigMEsp>, Valor, CmbMOrig, CmbMEsp, low16(ArredMEsp));
}

double UFAPI TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMBaseMAlt>, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMBaseMAltCmbAct(double Valor, int32_t TipoArred) {
    // Uses the record's current rates, so neither rate comes from the caller.
    return guarded(com_divisas<fxlib::TransfMBaseMAltCmbAct>, Valor, low16(TipoArred));
}

double UFAPI TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio, int32_t ArredMEsp) {
    return guarded(com_divisas<fxlib::TransfMBaseMEsp>, Valor, CambioMBase, Cambio, low16(ArredMEsp));
}

double UFAPI TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMBaseMTrb>, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMBaseMTrbCmbAct>, Valor, low16(TipoArred));
}

double UFAPI TransfMAltMBase(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred) {
    // Alternative rate first, matching the core's parameter order.
    return guarded(com_divisas<fxlib::TransfMAltMBase>, Valor, CambioMAlt, CambioMBase, low16(TipoArred));
}

double UFAPI TransfMMAltMBaseCmbAct(double Valor, int32_t TipoArred) {
    // Alternative to base at the record's current rates, whatever CambioHistorico says.
    return guarded(com_divisas<fxlib::TransfMMAltMBaseCmbAct>, Valor, low16(TipoArred));
}

double UFAPI TransfMAltMTrb(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMAltMTrb>, Valor, CambioMAlt, CambioMBase, low16(TipoArred));
}

double UFAPI TransfMTrbMBase(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    // Working to base; when the working currency is the base, only rounding happens.
    return guarded(com_divisas<fxlib::TransfMTrbMBase>, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMTrbMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMTrbMAlt>, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    // If the stock and working currencies match, the result is Valor rounded, whatever the rates.
    return guarded(com_divisas<fxlib::TransfMStkMTrb>, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

double UFAPI TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred) {
    return guarded(com_divisas<fxlib::TransfMStkMTrbCmbAct>, Valor, low16(TipoArred));
}

double UFAPI SeleccionaValorMTrb(double ValorMBase, double ValorMAlt) {
    // The only conversion without a decimals argument; in current mode with the alternative
    // working currency it rounds to CasasMAlt.
    return guarded(com_divisas<fxlib::SeleccionaValorMTrb>, ValorMBase, ValorMAlt);
}

/* ---- the proxy functions that are exactly one of these ---- */

#include "fxlib_second_names.inc"
