/*
 * fxlib's exports: the plain functions of the host application, the proxy
 * functions and the report functions exported by name.  Report functions
 * that only the function table reaches live in namespace fxlib.
 *
 * Integer arguments are 32-bit slots of which the low 16 bits count.
 */
#ifndef FXLIB_EXPORTS_H
#define FXLIB_EXPORTS_H

#include <cstdint>

#include "frame/uf_config.h"

/* ---- settings ---- */
UF_EXPORT int32_t UF_STDCALL InicializaDivisas(const char *NomeMBase, double CambioMBaseAct, int32_t CasasMBase,
                                               int32_t CasasMBase1, const char *NomeMAlt, double CambioMAltAct,
                                               int32_t CasasMAlt, int32_t CasasMAlt1, int32_t CasasPrecUnitMBase,
                                               int32_t CasasPrecUnitMAlt, const char *TextoExtra,
                                               int32_t CambioMultiplica);
// Stores the stock switch and the decimals for kinds other than 0, 1 and 2, and returns the latter
// as stored after low16.
UF_EXPORT int16_t UF_STDCALL InicializaDivisasStk(int32_t MStkAlt, int32_t CasasOutras);
// Zero makes conversions replace caller-passed base and alternative rates with the record's
// current ones; returns the flag as stored.
UF_EXPORT int16_t UF_STDCALL SetCambioHistorico(int32_t flag);
// Zero makes the base the working currency, any other low-16 value the alternative; returns the
// flag as stored.
UF_EXPORT int16_t UF_STDCALL SetDivisaVisualizacao(int32_t flag);
// Flips the working currency and returns the new switch, always 0 or 1, even if a nonzero value
// other than 1 was stored before.
UF_EXPORT int32_t UF_STDCALL TrocaDivisaVisualizacao(void);
// Any nonzero low 16 bits of alt select the alternative currency. Kinds 0, 1 and 2 read that
// currency's fields. Any other kind returns CasasOutras for either currency, so
// NumCasasDecimais(0, 7) and NumCasasDecimais(1, 7) agree.
UF_EXPORT int16_t UF_STDCALL NumCasasDecimais(int32_t alt, int32_t TipoArred);
// Kind 2 decimals of the base currency, read straight from the record.
UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMBase(void);
UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMAlt(void);
// Kind 2 decimals of whichever currency DivisaVisualizacao selects at the moment of the call.
UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMTrab(void);

/* ---- conversions ---- */
UF_EXPORT double UF_STDCALL TransfMOrigMBase(double Valor, double Cambio, double CambioMBase, int32_t TipoArred);
// CmbAct variants take no base or alternative rate; the record's current rates are used even in
// historic-rate mode.
UF_EXPORT double UF_STDCALL TransfMOrigMBaseCmbAct(double Valor, double Cambio, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                            int32_t TipoArred);
// The target is the working currency, so the same call changes meaning when DivisaVisualizacao is
// toggled.
UF_EXPORT double UF_STDCALL TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMOrigMStk(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                            int32_t TipoArred);
// Both rates are the caller's, and ArredMEsp is a count of decimals, not a kind.
UF_EXPORT double UF_STDCALL TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp, int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMBaseMAltCmbAct(double Valor, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio, int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMAltMBase(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMMAltMBaseCmbAct(double Valor, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMAltMTrb(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMTrbMBase(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMTrbMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UF_EXPORT double UF_STDCALL TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred);
// ValorMAlt only matters in historic mode with the alternative as working currency; in current
// mode the alternative result is recomputed from ValorMBase.
UF_EXPORT double UF_STDCALL SeleccionaValorMTrb(double ValorMBase, double ValorMAlt);

/* ---- proxy functions ---- */
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase,
                                                       double CambioMAlt, int32_t TipoArred);
// Like each CRUFLPROXY conversion, this is the plain export of the same base name under a second
// name, with the same rate and rounding rules.
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMBase(double Valor, double Cambio, double CambioMBase,
                                                        int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt,
                                                       int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp,
                                                       int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt,
                                                       int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio,
                                                       int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt,
                                                       int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt,
                                                      int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred);
UF_EXPORT double UF_STDCALL CRUFLPROXY_SeleccionaValorMTrb(double ValorMBase, double ValorMAlt);
// Kind 0 decimals of the base currency, regardless of the working-currency switch.
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMBase(void);
// Kind 0 decimals of the current working currency.
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMTrab(void);
// Kind 0 decimals of the alternative currency.
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisMAlt(void);
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMBase(void);
/* The caller's buffer must hold the result; all but the caption append. */
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaTrb(char *buffer);
// Appends only the working currency's name, without the caption that NomeDivisaTrb writes around
// it.
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaTrbSimples(char *buffer);
// Appends the base name however the working-currency switch is set.
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaBase(char *buffer);
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeDivisaAlt(char *buffer);

/* ---- report functions ---- */
UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMTrb(void *block);
// Each report function takes its inputs through one untyped pointer, so nothing at these
// declarations checks the count or types of what the block holds.
UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMTrbCmbAct(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMBase(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMTrbCmbAct(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMEsp(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMAlt(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMBaseMAlt(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMStkMTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMStkMTrbCmbAct(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTransfMOrigMEsp(void *block);
UF_EXPORT int32_t UF_STDCALL CRWNomeDivisaTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWNomeDivisaTrbSimples(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMBase(void *block);
UF_EXPORT int32_t UF_STDCALL CRWSeleccionaValorMTrb(void *block);

namespace fxlib {
// Declared without UF_EXPORT inside namespace fxlib, so these five have no exported name.
int32_t UF_STDCALL CRWNomeDivisaBase(void *block);
int32_t UF_STDCALL CRWNomeDivisaAlt(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMBase(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMTrab(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMAlt(void *block);
}  // namespace fxlib

#endif
