/*
 * fxlib.h - conversions between original, base, alternative, working, stock
 * and specific currencies at historic rates (passed on each call) or current
 * rates (stored at set-up): the plain exports for the host application, the
 * proxy exports and the report functions that fxlib also exports by name.
 *
 * Call InicializaDivisas first; until then the library converts at current
 * rates of 0, which gives 0.  Integer arguments travel in 32-bit slots of
 * which only the low 16 bits count, as a signed number (flags, decimals
 * kinds, numbers of decimals).  Texts are zero-terminated Windows-1252; a
 * name holds at most 31 characters.
 *
 * Rates: with CambioMultiplica set, A from rate s to rate t is A * s / t;
 * with it clear, A / s * t.  A zero rate gives 0 [CambioFxlib].  Results
 * are rounded to the decimals of a decimals kind (TipoArred): 0 values, 1
 * the second kind, 2 unit prices, anything else the "other kinds" decimals
 * [TipoArred].
 *
 * Codes: a name in square brackets, [TipoArred], is a table of codes of the
 * function reference for report designers (referencia-funcoes.html, in the
 * doc/ folder of the Windows packages and share/doc/uflibs/ on Linux),
 * where each code is described once.  The reference also describes every
 * report function below, by its name, with worked examples.
 */
#ifndef FXLIB_H
#define FXLIB_H

#include "uf_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- settings ---- */

/* Sets both currencies and the rate convention; historic-rate mode, the
   base currency working and in stock, CasasPrecUnitMBase also the "other
   kinds" decimals.  Returns 0.
     NomeMBase, NomeMAlt            the currencies' names, at most 31
                                    characters kept
     CambioMBaseAct, CambioMAltAct  the current rates [CambioHistorico]
     CasasMBase, CasasMAlt          decimals of kind 0, values [TipoArred]
     CasasMBase1, CasasMAlt1        decimals of kind 1
     CasasPrecUnitMBase, CasasPrecUnitMAlt  decimals of kind 2, unit prices
     TextoExtra                     kept (at most 31 characters), read by
                                    nothing
     CambioMultiplica               how every rate is read [CambioFxlib] */
UFEXTERN int32_t UFAPI InicializaDivisas(const char *NomeMBase, double CambioMBaseAct, int32_t CasasMBase,
                                         int32_t CasasMBase1, const char *NomeMAlt, double CambioMAltAct,
                                         int32_t CasasMAlt, int32_t CasasMAlt1, int32_t CasasPrecUnitMBase,
                                         int32_t CasasPrecUnitMAlt, const char *TextoExtra, int32_t CambioMultiplica);
/* Stock currency (0 base, else alternative [DivisaStock]) and the "other
   kinds" decimals [TipoArred]; returns CasasOutras. */
UFEXTERN int16_t UFAPI InicializaDivisasStk(int32_t MStkAlt, int32_t CasasOutras);
/* Nonzero: historic rates; 0: current rates [CambioHistorico].  Returns
   the flag. */
UFEXTERN int16_t UFAPI SetCambioHistorico(int32_t CambioHistorico);
/* 0: the base currency is the working currency; anything else the
   alternative [DivisaTrabalho].  Returns the flag. */
UFEXTERN int16_t UFAPI SetDivisaVisualizacao(int32_t DivisaVisualizacao);
/* Switches the working currency; returns the new flag, 0 or 1. */
UFEXTERN int32_t UFAPI TrocaDivisaVisualizacao(void);

/* Decimals of a currency (MoedaAlt 0 base, else alternative) for a
   decimals kind [TipoArred]. */
UFEXTERN int16_t UFAPI NumCasasDecimais(int32_t MoedaAlt, int32_t TipoArred);
UFEXTERN int16_t UFAPI CasasDecimaisPrecUnitMBase(void);
UFEXTERN int16_t UFAPI CasasDecimaisPrecUnitMAlt(void);
/* The working currency's unit-price decimals.  monlib exports a function
   of this name with a 32-bit result: with both headers in one file, the
   first one included declares it.  A program linked against both
   libraries reaches only one of the two by name. */
#ifndef MONLIB_H
UFEXTERN int16_t UFAPI CasasDecimaisPrecUnitMTrab(void);
#endif

/* ---- conversions ----
 * Cambio, CmbMOrig: the original currency's rate (the specific currency's
 * in TransfMBaseMEsp); CmbMEsp: the specific currency's.  CambioMBase and
 * CambioMAlt are historic rates, replaced by the current ones in
 * current-rate mode; the CmbAct functions always use the current ones
 * [CambioHistorico].  Mind the order of the two rates, which differs
 * between functions.  TipoArred: a decimals kind [TipoArred]; ArredMEsp:
 * decimals of the specific currency (low 16 bits, signed).  The working and
 * stock currencies are those of [DivisaTrabalho] and [DivisaStock] at the
 * moment of the call. */

UFEXTERN double UFAPI TransfMOrigMBase(double Valor, double Cambio, double CambioMBase, int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMBaseCmbAct(double Valor, double Cambio, int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                      int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMStk(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                      int32_t TipoArred);
UFEXTERN double UFAPI TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp, int32_t ArredMEsp);
UFEXTERN double UFAPI TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMBaseMAltCmbAct(double Valor, int32_t TipoArred);
UFEXTERN double UFAPI TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio, int32_t ArredMEsp);
UFEXTERN double UFAPI TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred);
UFEXTERN double UFAPI TransfMAltMBase(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred);
UFEXTERN double UFAPI TransfMMAltMBaseCmbAct(double Valor, int32_t TipoArred);
UFEXTERN double UFAPI TransfMAltMTrb(double Valor, double CambioMAlt, double CambioMBase, int32_t TipoArred);
UFEXTERN double UFAPI TransfMTrbMBase(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMTrbMAlt(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred);
/* The working-currency value of an amount known in both currencies. */
UFEXTERN double UFAPI SeleccionaValorMTrb(double ValorMBase, double ValorMAlt);

/* ---- proxy functions: plain values, no factor 100 ---- */

UFEXTERN double UFAPI CRUFLPROXY_TransfMOrigMTrb(double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                                                 int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMOrigMTrbCmbAct(double Valor, double Cambio, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMOrigMBase(double Valor, double Cambio, double CambioMBase, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMOrigMAlt(double Valor, double Cambio, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMOrigMEsp(double Valor, double CmbMOrig, double CmbMEsp, int32_t ArredMEsp);
UFEXTERN double UFAPI CRUFLPROXY_TransfMBaseMTrb(double Valor, double CambioMBase, double CambioMAlt,
                                                 int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMBaseMTrbCmbAct(double Valor, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMBaseMEsp(double Valor, double CambioMBase, double Cambio, int32_t ArredMEsp);
UFEXTERN double UFAPI CRUFLPROXY_TransfMBaseMAlt(double Valor, double CambioMBase, double CambioMAlt,
                                                 int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMStkMTrb(double Valor, double CambioMBase, double CambioMAlt, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_TransfMStkMTrbCmbAct(double Valor, int32_t TipoArred);
UFEXTERN double UFAPI CRUFLPROXY_SeleccionaValorMTrb(double ValorMBase, double ValorMAlt);
UFEXTERN int16_t UFAPI CRUFLPROXY_CasasDecimaisMBase(void);
UFEXTERN int16_t UFAPI CRUFLPROXY_CasasDecimaisMTrab(void);
UFEXTERN int16_t UFAPI CRUFLPROXY_CasasDecimaisMAlt(void);
UFEXTERN int16_t UFAPI CRUFLPROXY_CasasDecimaisPrecUnitMBase(void);
/* The name functions write into the caller's buffer and return it.  All
   but NomeDivisaTrb append to the text already there a name of at most 31
   characters (at least 32 bytes free); NomeDivisaTrb writes the caption
   "( Valores em USD )" afresh, at most 46 characters (at least 47
   bytes). */
UFEXTERN char *UFAPI CRUFLPROXY_NomeDivisaTrb(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeDivisaTrbSimples(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeDivisaBase(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeDivisaAlt(char *Texto);

/* ---- report functions exported by name (block: a UFParameterBlock) ----
 * The table of UFGetFunctionDefStrings lists these and CRWNomeDivisaBase,
 * CRWNomeDivisaAlt (Strings, at most 31 characters), CRWCasasDecimaisMBase,
 * CRWCasasDecimaisMTrab and CRWCasasDecimaisMAlt, which it alone reaches.
 * Their parameters and results: the reference, by the same names. */

UFEXTERN int32_t UFAPI CRWTransfMOrigMTrb(void *block);
UFEXTERN int32_t UFAPI CRWTransfMOrigMTrbCmbAct(void *block);
UFEXTERN int32_t UFAPI CRWTransfMOrigMBase(void *block);
UFEXTERN int32_t UFAPI CRWTransfMBaseMTrb(void *block);
UFEXTERN int32_t UFAPI CRWTransfMBaseMTrbCmbAct(void *block);
UFEXTERN int32_t UFAPI CRWTransfMBaseMEsp(void *block);
UFEXTERN int32_t UFAPI CRWTransfMOrigMAlt(void *block);
UFEXTERN int32_t UFAPI CRWTransfMBaseMAlt(void *block);
UFEXTERN int32_t UFAPI CRWTransfMStkMTrb(void *block);
UFEXTERN int32_t UFAPI CRWTransfMStkMTrbCmbAct(void *block);
UFEXTERN int32_t UFAPI CRWTransfMOrigMEsp(void *block);
/* String: the caption "( Valores em USD )", at most 46 characters. */
UFEXTERN int32_t UFAPI CRWNomeDivisaTrb(void *block);
/* String: the working currency's name, at most 31 characters. */
UFEXTERN int32_t UFAPI CRWNomeDivisaTrbSimples(void *block);
UFEXTERN int32_t UFAPI CRWCasasDecimaisPrecUnitMBase(void *block);
UFEXTERN int32_t UFAPI CRWSeleccionaValorMTrb(void *block);

#ifdef __cplusplus
}
#endif

#endif
