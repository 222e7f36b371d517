/*
 * The plain exports of the host application: set-up, switches, decimals
 * and conversions over the process-wide divisa settings.
 */
#include "fxlib/conversoes.h"
#include "fxlib/divisas.h"
#include "fxlib/exports.h"

using frame::low16;
using fxlib::divisas;

/* ---- settings ---- */

UF_EXPORT int32_t UF_STDCALL InicializaDivisas(const char *NomeMBase, double CambioMBaseAct, int32_t CasasMBase,
                                               int32_t CasasMBase1, const char *NomeMAlt, double CambioMAltAct,
                                               int32_t CasasMAlt, int32_t CasasMAlt1, int32_t CasasPrecUnitMBase,
                                               int32_t CasasPrecUnitMAlt, const char *TextoExtra,
                                               int32_t CambioMultiplica) {
    fxlib::InicializaDivisas(divisas, {NomeMBase, CambioMBaseAct, low16(CasasMBase), low16(CasasMBase1), NomeMAlt,
                                       CambioMAltAct, low16(CasasMAlt), low16(CasasMAlt1),
                                       low16(CasasPrecUnitMBase), low16(CasasPrecUnitMAlt), TextoExtra,
                                       low16(CambioMultiplica)});
    return 0;
}

UF_EXPORT int16_t UF_STDCALL InicializaDivisasStk(int32_t MStkAlt, int32_t CasasOutras) {
    return fxlib::InicializaDivisasStk(divisas, low16(MStkAlt), low16(CasasOutras));
}

UF_EXPORT int16_t UF_STDCALL SetCambioHistorico(int32_t flag) {
    return fxlib::SetCambioHistorico(divisas, low16(flag));
}

UF_EXPORT int16_t UF_STDCALL SetDivisaVisualizacao(int32_t flag) {
    return fxlib::SetDivisaVisualizacao(divisas, low16(flag));
}

UF_EXPORT int32_t UF_STDCALL TrocaDivisaVisualizacao(void) { return fxlib::TrocaDivisaVisualizacao(divisas); }

UF_EXPORT int16_t UF_STDCALL NumCasasDecimais(int32_t alt, int32_t TipoArred) {
    return fxlib::casas(divisas, fxlib::moeda(low16(alt)), low16(TipoArred));
}

UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMBase(void) { return divisas.CasasPrecUnitMBase; }

UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMAlt(void) { return divisas.CasasPrecUnitMAlt; }

UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMTrab(void) {
    return fxlib::casas(divisas, fxlib::trabalho(divisas), 2);
}

/* ---- conversions ---- */

UF_EXPORT double UF_STDCALL TransfMOrigMBase(double Valor, double Cambio, double CambioMBase, int32_t TipoArred) {
    return fxlib::TransfMOrigMBase(divisas, Valor, Cambio, CambioMBase, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMBaseCmbAct(double Valor, double Cambio, int32_t TipoArred) {
    return fxlib::TransfMOrigMBaseCmbAct(divisas, Valor, Cambio, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMOrigMAlt(divisas, Valor, Cambio, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                            int32_t TipoArred) {
    return fxlib::TransfMOrigMTrb(divisas, Valor, Cambio, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred) {
    return fxlib::TransfMOrigMTrbCmbAct(divisas, Valor, Cambio, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMStk(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                            int32_t TipoArred) {
    return fxlib::TransfMOrigMStk(divisas, Valor, Cambio, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp, int32_t ArredMEsp) {
    return fxlib::TransfMOrigMEsp(divisas, Valor, CmbMOrig, CmbMEsp, low16(ArredMEsp));
}

UF_EXPORT double UF_STDCALL TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMBaseMAlt(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMBaseMAltCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMBaseMAltCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio, int32_t ArredMEsp) {
    return fxlib::TransfMBaseMEsp(divisas, Valor, CambioMBase, Cambio, low16(ArredMEsp));
}

UF_EXPORT double UF_STDCALL TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMBaseMTrb(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMBaseMTrbCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMAltMBase(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred) {
    return fxlib::TransfMAltMBase(divisas, Valor, CambioMAlt, CambioMBase, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMMAltMBaseCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMMAltMBaseCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMAltMTrb(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred) {
    return fxlib::TransfMAltMTrb(divisas, Valor, CambioMAlt, CambioMBase, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMTrbMBase(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMTrbMBase(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMTrbMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMTrbMAlt(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMStkMTrb(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMStkMTrbCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL SeleccionaValorMTrb(double ValorMBase, double ValorMAlt) {
    return fxlib::SeleccionaValorMTrb(divisas, ValorMBase, ValorMAlt);
}
