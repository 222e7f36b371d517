/*
 * The divisa settings: the host application's base and alternative
 * currencies, their current rates and decimals, and the four switches every
 * conversion reads (rate convention, historic rates, working currency, stock
 * currency).
 *
 * The core works on a record passed by reference, so it can be exercised on
 * records of its own; the exports hand it the one process-wide record, read
 * at the moment of each call.
 */
#ifndef FXLIB_DEFINICOES_H
#define FXLIB_DEFINICOES_H

#include <cstddef>
#include <cstdint>

#include "frame/basics.h"

namespace fxlib {

/* Every text field holds at most 31 characters and its terminating zero. */
constexpr std::size_t kNomeSize = 32;

struct Divisas {
    char NomeMBase[kNomeSize];
    double CambioMBaseAct;
    int16_t CasasMBase;   // decimals kind 0
    int16_t CasasMBase1;  // decimals kind 1
    char NomeMAlt[kNomeSize];
    double CambioMAltAct;
    int16_t CasasMAlt;
    int16_t CasasMAlt1;
    int16_t CasasPrecUnitMBase;  // decimals kind 2
    int16_t CasasPrecUnitMAlt;
    char TextoExtra[kNomeSize];  // kept for the host; nothing here reads it
    int16_t CambioMultiplica;    // nonzero: A * s / t; zero: A / s * t
    int16_t CambioHistorico;     // nonzero: the rates of the call; zero: the current ones
    int16_t DivisaVisualizacao;  // working currency: zero base, nonzero alternative
    int16_t MStkAlt;             // stock currency: zero base, nonzero alternative
    int16_t CasasOutras;         // decimals of every kind but 0, 1 and 2
};

/* The process-wide record: all zero at load, so current-rate mode with both
   rates 0 until the host sets it up. */
extern Divisas divisas;

/* A core function bound to the process-wide record, for the exports. */
template <auto F>
inline constexpr auto com_divisas = [](auto... args) { return F(divisas, args...); };

/* One of the two currencies of the record. */
enum class Moeda : uint8_t { Base, Alt };

inline Moeda moeda(int16_t flag) { return flag != 0 ? Moeda::Alt : Moeda::Base; }
inline Moeda trabalho(const Divisas &d) { return moeda(d.DivisaVisualizacao); }
inline Moeda stock(const Divisas &d) { return moeda(d.MStkAlt); }

/* Decimals of a currency for a decimals kind. */
inline int16_t casas(const Divisas &d, Moeda m, int16_t tipo) {
    const bool alt = m == Moeda::Alt;
    switch (tipo) {
    case 0: return alt ? d.CasasMAlt : d.CasasMBase;
    case 1: return alt ? d.CasasMAlt1 : d.CasasMBase1;
    case 2: return alt ? d.CasasPrecUnitMAlt : d.CasasPrecUnitMBase;
    default: return d.CasasOutras;
    }
}

/* ---- set-up and switches ---- */

struct Inicializacao {
    const char *NomeMBase;
    double CambioMBaseAct;
    int16_t CasasMBase, CasasMBase1;
    const char *NomeMAlt;
    double CambioMAltAct;
    int16_t CasasMAlt, CasasMAlt1;
    int16_t CasasPrecUnitMBase, CasasPrecUnitMAlt;
    const char *TextoExtra;
    int16_t CambioMultiplica;
};

void InicializaDivisas(Divisas &d, const Inicializacao &i);
int16_t InicializaDivisasStk(Divisas &d, int16_t stock_alt, int16_t casas_outras);
int16_t SetCambioHistorico(Divisas &d, int16_t flag);
int16_t SetDivisaVisualizacao(Divisas &d, int16_t flag);
int32_t TrocaDivisaVisualizacao(Divisas &d);

/* ---- names ---- */

const char *nome(const Divisas &d, Moeda m);

/* "( Valores em " name " )": at most 13 + 31 + 2 characters. */
using Legenda = frame::TextBuffer<13 + kNomeSize - 1 + 2 + 1>;
Legenda legenda(const Divisas &d);

}  // namespace fxlib

#endif
