/*
 * monlib.h - conversions between a document's original currency, the base
 * and alternative currencies of a process-wide setting, the working
 * currency (base or alternative, switchable) and a specific currency: the
 * plain exports for the host application, the proxy exports and the report
 * functions that monlib also exports by name.
 *
 * Call one of the InicializaMoedas functions first; until then every rate
 * is 0 and so is every conversion that uses one.  Integer arguments travel
 * in 32-bit slots of which only the low 16 bits count, as a signed number
 * (flags, numbers of decimals).  Texts are zero-terminated Windows-1252; a
 * currency name or caption text holds at most 19 characters.
 *
 * Rates: with the base currency's UEM flag set, A from rate s to rate t is
 * A / s * t; with it clear, A / t * s.  A zero rate gives 0 [CambioMonlib].
 *
 * Codes: a name in square brackets, [MoedaTrabalho], is a table of codes of
 * the function reference for report designers (referencia-funcoes.html, in
 * the doc/ folder of the Windows packages and share/doc/uflibs/ on Linux),
 * where each code is described once.  The reference also describes every
 * report function below, by its name, with worked examples.
 */
#ifndef MONLIB_H
#define MONLIB_H

#include "uf_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- settings ---- */

/* Sets both currencies, makes the base currency the working one and the
   caption text "Valores em".  Returns the caption text held by the
   library (read it; do not write to it).
     NomeMBase, NomeMAlt  the currencies' names, at most 19 characters kept
     MBaseUEM             the base currency's UEM flag: nonzero or 0 chooses
                          how every rate is read [CambioMonlib]
     MAltUEM              the alternative currency's UEM flag; changes nothing
     CmbMBase, CmbMAlt    the currencies' rates
     CasasMBase, CasasMAlt        value decimals [CasasMoeda]
     CasasIvaMBase, CasasIvaMAlt  VAT decimals [CasasMoeda] */
UFEXTERN char *UFAPI InicializaMoedas(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                                      int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                                      int32_t CasasMAlt, int32_t CasasIvaMAlt);
/* As InicializaMoedas, and the unit-price decimals of both currencies
   [CasasMoeda], which InicializaMoedas leaves as they are. */
UFEXTERN char *UFAPI InicializaMoedasExt(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                                         int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                                         int32_t CasasMAlt, int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                         int32_t CasasPrecUnitMAlt);
/* As InicializaMoedasExt, then TextoValores as the caption text (at most 19
   characters kept). */
UFEXTERN char *UFAPI InicializaMoedasExt2(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                                          int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                                          int32_t CasasMAlt, int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                          int32_t CasasPrecUnitMAlt, const char *TextoValores);
/* 0: the base currency is the working currency; anything else the
   alternative [MoedaTrabalho].  Returns the flag. */
UFEXTERN int16_t UFAPI SetMoedaVisualizacao(int32_t MoedaVisualizacao);
/* Switches the working currency; returns the new flag, 0 or 1. */
UFEXTERN int32_t UFAPI TrocaMoedaVisualizacao(void);

/* The unit-price decimals of each currency [CasasMoeda]. */
UFEXTERN int16_t UFAPI CasasDecimaisPrecUnitMBase(void);
UFEXTERN int16_t UFAPI CasasDecimaisPrecUnitMAlt(void);
/* The working currency's unit-price decimals, zero-extended (-1 is 65535).
   fxlib exports a function of this name with a 16-bit result: with both
   headers in one file, the first one included declares it.  A program
   linked against both libraries reaches only one of the two by name. */
#ifndef FXLIB_H
UFEXTERN int32_t UFAPI CasasDecimaisPrecUnitMTrab(void);
#endif

/* ---- conversions ----
 * Cambio: the original currency's rate (the specific currency's in the
 * MBaseMEsp pair) [CambioMonlib].  MoedaUEM, MOrigUEM, MEspUEM change no
 * result.  ArredMEsp: decimals of the specific currency (low 16 bits,
 * signed).  Other results are rounded to the target currency's value
 * decimals, or its VAT decimals (Iva), or its unit-price decimals
 * (PrecUnit) [CasasMoeda]; the working currency is the one of
 * [MoedaTrabalho] at the moment of the call. */

UFEXTERN double UFAPI ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t MOrigUEM, double CmbMEsp,
                                        int32_t MEspUEM, int32_t ArredMEsp);
UFEXTERN double UFAPI ConverteMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteMOrigMBasePrecUnit(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteMOrigMTrbPrecUnit(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM, int32_t ArredMEsp);
UFEXTERN double UFAPI ConverteMBaseMAlt(double Valor);
UFEXTERN double UFAPI ConverteMBaseMTrb(double Valor);
UFEXTERN double UFAPI ConverteMBaseMTrbPrecUnit(double Valor);
UFEXTERN double UFAPI ConverteMAltMBase(double Valor);
UFEXTERN double UFAPI ConverteMAltMTrb(double Valor);
UFEXTERN double UFAPI ConverteMTrbMBase(double Valor);
UFEXTERN double UFAPI ConverteMTrbMAlt(double Valor);
UFEXTERN double UFAPI ConverteIvaMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteIvaMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI ConverteIvaMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM, int32_t ArredMEsp);
UFEXTERN double UFAPI ConverteIvaMBaseMAlt(double Valor);
UFEXTERN double UFAPI ConverteIvaMBaseMTrb(double Valor);
UFEXTERN double UFAPI ConverteIvaMAltMBase(double Valor);
UFEXTERN double UFAPI ConverteIvaMAltMTrb(double Valor);
UFEXTERN double UFAPI ConverteIvaMTrbMBase(double Valor);
UFEXTERN double UFAPI ConverteIvaMTrbMAlt(double Valor);

/* Half away from zero to Casas decimals, with monlib's tolerance of 0.001
   of the last kept decimal.  sumlib exports its own arredonda, without it:
   a program linked against both reaches only one of the two by name. */
UFEXTERN double UFAPI arredonda(double Valor, int32_t Casas);

/* ---- proxy functions: plain values, no factor 100 ---- */

UFEXTERN int16_t UFAPI CRUFLPROXY_CasasDecimaisPrecUnitMAlt(void);
/* Zero-extended, as CasasDecimaisPrecUnitMTrab. */
UFEXTERN int32_t UFAPI CRUFLPROXY_CasasDecimaisPrecUnitMTrab(void);
UFEXTERN double UFAPI CRUFLPROXY_ConverteIvaMBaseMAlt(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteIvaMBaseMTrb(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMAltMBase(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMBaseMAlt(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM, int32_t ArredMEsp);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMBaseMTrb(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMBaseMTrbPrecUnit(double Valor);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t MOrigUEM, double CmbMEsp,
                                                   int32_t MEspUEM, int32_t ArredMEsp);
UFEXTERN double UFAPI CRUFLPROXY_ConverteMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
/* The name functions write into the caller's buffer and return it.  All
   but NomeMoedaTrb append to the text already there a name of at most 19
   characters (at least 20 bytes free); NomeMoedaTrb writes the caption
   "Valores em EUR" afresh, at most 39 characters (at least 40 bytes). */
UFEXTERN char *UFAPI CRUFLPROXY_NomeMoedaAlt(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeMoedaBase(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeMoedaTrb(char *Texto);
UFEXTERN char *UFAPI CRUFLPROXY_NomeMoedaTrbSimples(char *Texto);

/* ---- report functions exported by name (block: a UFParameterBlock) ----
 * The table of UFGetFunctionDefStrings lists these and CRWConverteMTrbMBase,
 * CRWNomeMoedaAlt (String, at most 19 characters), CRWCasasDecimaisMBase,
 * CRWCasasDecimaisMTrab and CRWCasasDecimaisMAlt, which it alone reaches.
 * Their parameters and results: the reference, by the same names. */

UFEXTERN int32_t UFAPI CRWCasasDecimaisPrecUnitMAlt(void *block);
UFEXTERN int32_t UFAPI CRWCasasDecimaisPrecUnitMBase(void *block);
UFEXTERN int32_t UFAPI CRWCasasDecimaisPrecUnitMTrab(void *block);
UFEXTERN int32_t UFAPI CRWConverteIvaMBaseMAlt(void *block);
UFEXTERN int32_t UFAPI CRWConverteIvaMBaseMTrb(void *block);
UFEXTERN int32_t UFAPI CRWConverteIvaMOrigMTrb(void *block);
UFEXTERN int32_t UFAPI CRWConverteMAltMBase(void *block);
UFEXTERN int32_t UFAPI CRWConverteMBaseMAlt(void *block);
UFEXTERN int32_t UFAPI CRWConverteMBaseMEsp(void *block);
UFEXTERN int32_t UFAPI CRWConverteMBaseMTrb(void *block);
UFEXTERN int32_t UFAPI CRWConverteMBaseMTrbPrecUnit(void *block);
UFEXTERN int32_t UFAPI CRWConverteMOrigMAlt(void *block);
UFEXTERN int32_t UFAPI CRWConverteMOrigMBase(void *block);
UFEXTERN int32_t UFAPI CRWConverteMOrigMEsp(void *block);
UFEXTERN int32_t UFAPI CRWConverteMOrigMTrb(void *block);
/* String: the base currency's name, at most 19 characters. */
UFEXTERN int32_t UFAPI CRWNomeMoedaBase(void *block);
/* String: the caption "Valores em EUR", at most 39 characters. */
UFEXTERN int32_t UFAPI CRWNomeMoedaTrb(void *block);
/* String: the working currency's name, at most 19 characters. */
UFEXTERN int32_t UFAPI CRWNomeMoedaTrbSimples(void *block);

#ifdef __cplusplus
}
#endif

#endif
