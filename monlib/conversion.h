/*
 * The arithmetic of monlib: one conversion step, and the choice of its
 * operands (source rate, target rate, decimals) from the currency settings.
 */
#ifndef MONLIB_CONVERSION_H
#define MONLIB_CONVERSION_H

#include <cstdint>

#include "frame/rounding.h"
#include "monlib/settings.h"

namespace monlib {

/* Converts an amount from a currency of rate origem to one of rate destino
   and rounds it to casas decimals.  A zero rate gives 0 (and keeps every
   divisor nonzero); equal rates leave the amount as it is.  The base
   currency's UEM flag decides how a rate is read: with it set a rate is
   units per reference unit, so divide by the source and multiply by the
   target; without it the other way round.  Divide first, then multiply:
   the order shows in the last bit. */
inline double converte(double valor, double origem, double destino, int16_t casas, int16_t mbase_uem) {
    if (origem == 0.0 || destino == 0.0) return 0.0;
    double x = valor;
    if (origem != destino) x = mbase_uem != 0 ? valor / origem * destino : valor / destino * origem;
    return frame::arredonda_b(x, casas);
}

/* A currency of the settings; Trb stands for whichever is working. */
enum class Papel : uint8_t { Base, Alt, Trb };
/* Which of the target currency's decimals a result is rounded to. */
enum class Tipo : uint8_t { Valor, Iva, PrecUnit };

namespace detail {
constexpr double Moedas::*kCambio[] = {&Moedas::CmbMBase, &Moedas::CmbMAlt};
constexpr int16_t Moedas::*kCasas[][3] = {
    {&Moedas::CasasMBase, &Moedas::CasasIvaMBase, &Moedas::CasasPrecUnitMBase},
    {&Moedas::CasasMAlt, &Moedas::CasasIvaMAlt, &Moedas::CasasPrecUnitMAlt},
};
inline int indice(Papel p, bool alternativa) {
    return p == Papel::Alt || (p == Papel::Trb && alternativa) ? 1 : 0;
}
}  // namespace detail

/* Between two currencies of the settings.  The working-currency flag is
   read once, so source and target agree on which currency is working. */
inline double converte(const Moedas &m, double valor, Papel de, Papel para, Tipo tipo) {
    const bool alternativa = alternativa_trabalha(m);
    const int s = detail::indice(de, alternativa), t = detail::indice(para, alternativa);
    return converte(valor, m.*detail::kCambio[s], m.*detail::kCambio[t],
                    m.*detail::kCasas[t][static_cast<int>(tipo)], m.MBaseUEM);
}

/* From the original currency, whose rate the caller gives. */
inline double converte_origem(const Moedas &m, double valor, double cambio, Papel para, Tipo tipo) {
    const int t = detail::indice(para, alternativa_trabalha(m));
    return converte(valor, cambio, m.*detail::kCambio[t], m.*detail::kCasas[t][static_cast<int>(tipo)],
                    m.MBaseUEM);
}

/* From the base currency to a specific one, whose rate and decimals the
   caller gives. */
inline double converte_base_especifica(const Moedas &m, double valor, double cambio, int16_t casas) {
    return converte(valor, m.CmbMBase, cambio, casas, m.MBaseUEM);
}

}  // namespace monlib

#endif
