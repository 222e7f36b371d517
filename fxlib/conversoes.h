/*
 * Conversions between the original, base, alternative, working, stock and
 * specific currencies.  Each is one conversion step from a source rate to a
 * target rate, rounded with arredonda (variant B); they differ in where the
 * rates come from, which way the switches point and to which decimals the
 * result is rounded.
 *
 * Base and alternative rates passed by the caller are historic rates: in
 * current-rate mode the record's current rates take their place.  The rate
 * of the original currency and that of a specific currency are always the
 * caller's.  Functions ending in CmbAct always use the current rates.
 *
 * TipoArred is a decimals kind; ArredMEsp a number of decimals.
 */
#ifndef FXLIB_CONVERSOES_H
#define FXLIB_CONVERSOES_H

#include <cstdint>

#include "fxlib/definicoes.h"

namespace fxlib {

/* The conversion step: a zero rate gives 0, equal rates leave the amount
   as it is, otherwise the record's rate convention converts; the result
   is always rounded. */
double converte(const Divisas &d, double valor, double origem, double destino, int16_t casas);

/* ---- fixed direction ---- */
double TransfMOrigMBase(const Divisas &d, double Valor, double Cambio, double CambioMBase, int16_t TipoArred);
double TransfMOrigMBaseCmbAct(const Divisas &d, double Valor, double Cambio, int16_t TipoArred);
double TransfMOrigMAlt(const Divisas &d, double Valor, double Cambio, double CambioMAlt, int16_t TipoArred);
double TransfMBaseMAlt(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred);
double TransfMBaseMAltCmbAct(const Divisas &d, double Valor, int16_t TipoArred);
double TransfMAltMBase(const Divisas &d, double Valor, double CambioMAlt, double CambioMBase, int16_t TipoArred);
double TransfMMAltMBaseCmbAct(const Divisas &d, double Valor, int16_t TipoArred);
double TransfMOrigMEsp(const Divisas &d, double Valor, double CmbMOrig, double CmbMEsp, int16_t ArredMEsp);
double TransfMBaseMEsp(const Divisas &d, double Valor, double CambioMBase, double Cambio, int16_t ArredMEsp);

/* ---- by the working currency ---- */
double TransfMOrigMTrb(const Divisas &d, double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                       int16_t TipoArred);
double TransfMOrigMTrbCmbAct(const Divisas &d, double Valor, double Cambio, int16_t TipoArred);
double TransfMBaseMTrb(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred);
double TransfMBaseMTrbCmbAct(const Divisas &d, double Valor, int16_t TipoArred);
double TransfMAltMTrb(const Divisas &d, double Valor, double CambioMAlt, double CambioMBase, int16_t TipoArred);
double TransfMTrbMBase(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred);
double TransfMTrbMAlt(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred);

/* ---- by the stock currency ---- */
double TransfMOrigMStk(const Divisas &d, double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                       int16_t TipoArred);
double TransfMStkMTrb(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred);
double TransfMStkMTrbCmbAct(const Divisas &d, double Valor, int16_t TipoArred);

/* The working-currency value of an amount known in both currencies: the
   caller's own value at historic rates, unrounded; at current rates the
   base value, or the base value converted to the alternative currency. */
double SeleccionaValorMTrb(const Divisas &d, double ValorMBase, double ValorMAlt);

}  // namespace fxlib

#endif
