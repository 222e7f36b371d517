/*
 * The arithmetic of monlib: one conversion step, and the twenty-four
 * conversions that choose its operands (source rate, target rate,
 * decimals) from the currency settings.
 *
 * The conversions bear the names of the plain exports.  UEM flags of the
 * original, alternative and specific currencies change no result, so they
 * are not taken here; ArredMEsp is a number of decimals.
 */
#ifndef MONLIB_CONVERSOES_H
#define MONLIB_CONVERSOES_H

#include <cstdint>

#include "monlib/definicoes.h"

namespace monlib {

/* The conversion step: from a currency of rate origem to one of rate
   destino, rounded to casas decimals.  A zero rate gives 0 (and keeps every
   divisor nonzero); equal rates leave the amount as it is.  The base
   currency's UEM flag decides how a rate is read: with it set a rate is
   units per reference unit, so divide by the source and multiply by the
   target; without it the other way round.  Divide first, then multiply:
   the order shows in the last bit. */
double converte(double valor, double origem, double destino, int16_t casas, int16_t mbase_uem);

/* ---- amounts ---- */
double ConverteMOrigMEsp(const Moedas &m, double Valor, double CmbMOrig, double CmbMEsp, int16_t ArredMEsp);
double ConverteMOrigMBase(const Moedas &m, double Valor, double Cambio);
double ConverteMOrigMBasePrecUnit(const Moedas &m, double Valor, double Cambio);
double ConverteMOrigMAlt(const Moedas &m, double Valor, double Cambio);
double ConverteMOrigMTrb(const Moedas &m, double Valor, double Cambio);
double ConverteMOrigMTrbPrecUnit(const Moedas &m, double Valor, double Cambio);
double ConverteMBaseMEsp(const Moedas &m, double Valor, double Cambio, int16_t ArredMEsp);
double ConverteMBaseMAlt(const Moedas &m, double Valor);
double ConverteMBaseMTrb(const Moedas &m, double Valor);
double ConverteMBaseMTrbPrecUnit(const Moedas &m, double Valor);
double ConverteMAltMBase(const Moedas &m, double Valor);
double ConverteMAltMTrb(const Moedas &m, double Valor);
double ConverteMTrbMBase(const Moedas &m, double Valor);
double ConverteMTrbMAlt(const Moedas &m, double Valor);

/* ---- VAT amounts ---- */
double ConverteIvaMOrigMBase(const Moedas &m, double Valor, double Cambio);
double ConverteIvaMOrigMAlt(const Moedas &m, double Valor, double Cambio);
double ConverteIvaMOrigMTrb(const Moedas &m, double Valor, double Cambio);
double ConverteIvaMBaseMAlt(const Moedas &m, double Valor);
double ConverteIvaMBaseMTrb(const Moedas &m, double Valor);
double ConverteIvaMAltMBase(const Moedas &m, double Valor);
double ConverteIvaMAltMTrb(const Moedas &m, double Valor);
double ConverteIvaMTrbMBase(const Moedas &m, double Valor);
double ConverteIvaMTrbMAlt(const Moedas &m, double Valor);

}  // namespace monlib

#endif
