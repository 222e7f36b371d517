/*
 * fxlib's proxy functions: the report functions' services with plain
 * arguments and results, no scaling by 100.
 */
#include <cstring>

#include "fxlib/conversoes.h"
#include "fxlib/divisas.h"
#include "fxlib/exports.h"

using frame::low16;
using fxlib::divisas;
using fxlib::Moeda;

/* ---- conversions ---- */

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase,
                                                       double CambioMAlt, int32_t TipoArred) {
    return fxlib::TransfMOrigMTrb(divisas, Valor, Cambio, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred) {
    return fxlib::TransfMOrigMTrbCmbAct(divisas, Valor, Cambio, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMBase(double Valor, double Cambio, double CambioMBase,
                                                        int32_t TipoArred) {
    return fxlib::TransfMOrigMBase(divisas, Valor, Cambio, CambioMBase, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt,
                                                       int32_t TipoArred) {
    return fxlib::TransfMOrigMAlt(divisas, Valor, Cambio, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp,
                                                       int32_t ArredMEsp) {
    return fxlib::TransfMOrigMEsp(divisas, Valor, CmbMOrig, CmbMEsp, low16(ArredMEsp));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt,
                                                       int32_t TipoArred) {
    return fxlib::TransfMBaseMTrb(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMBaseMTrbCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio,
                                                       int32_t ArredMEsp) {
    return fxlib::TransfMBaseMEsp(divisas, Valor, CambioMBase, Cambio, low16(ArredMEsp));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt,
                                                       int32_t TipoArred) {
    return fxlib::TransfMBaseMAlt(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt,
                                                      int32_t TipoArred) {
    return fxlib::TransfMStkMTrb(divisas, Valor, CambioMBase, CambioMAlt, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred) {
    return fxlib::TransfMStkMTrbCmbAct(divisas, Valor, low16(TipoArred));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_SeleccionaValorMTrb(double ValorMBase, double ValorMAlt) {
    return fxlib::SeleccionaValorMTrb(divisas, ValorMBase, ValorMAlt);
}

/* ---- decimals ---- */

UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMBase(void) { return divisas.CasasMBase; }

UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMTrab(void) {
    return fxlib::casas(divisas, fxlib::trabalho(divisas), 0);
}

UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMAlt(void) { return divisas.CasasMAlt; }

UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMBase(void) { return divisas.CasasPrecUnitMBase; }

/* ---- names ---- */

UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaTrb(char *buffer) {
    return std::strcpy(buffer, fxlib::legenda(divisas).c_str());
}

UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaTrbSimples(char *buffer) {
    return std::strcat(buffer, fxlib::nome(divisas, fxlib::trabalho(divisas)));
}

UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaBase(char *buffer) {
    return std::strcat(buffer, fxlib::nome(divisas, Moeda::Base));
}

UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaAlt(char *buffer) {
    return std::strcat(buffer, fxlib::nome(divisas, Moeda::Alt));
}
