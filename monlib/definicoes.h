/*
 * monlib's currency settings: one process-wide record that the host
 * application fills before a report runs and may switch at any time.  Every
 * conversion, report function and proxy reads it at the moment it runs;
 * nothing caches it.
 *
 * The core works on a record passed by reference, so it can be exercised
 * on records of its own; the exports hand it the one process-wide record.
 */
#ifndef MONLIB_DEFINICOES_H
#define MONLIB_DEFINICOES_H

#include <cstddef>
#include <cstdint>

#include "frame/basics.h"

namespace monlib {

/* A name or caption text field: up to 19 characters and the terminating
   zero.  Longer texts are cut, so no field and no caption overflows. */
constexpr std::size_t kNomeSize = 20;

struct Moedas {
    char NomeMBase[kNomeSize];
    int16_t MBaseUEM;  // chooses the rate convention of every conversion
    double CmbMBase;
    int16_t CasasMBase;
    int16_t CasasIvaMBase;
    char NomeMAlt[kNomeSize];
    int16_t MAltUEM;  // travels with CmbMAlt; changes no result
    double CmbMAlt;
    int16_t CasasMAlt;
    int16_t CasasIvaMAlt;
    int16_t CasasPrecUnitMBase;
    int16_t CasasPrecUnitMAlt;
    char TextoValores[kNomeSize];
    int16_t MoedaVisualizacao;  // 0: base currency working, else alternative
};

/* The process-wide record, all zero at load. */
extern Moedas moedas;

/* A core function bound to the process-wide record, for the exports. */
template <auto F>
inline constexpr auto com_moedas = [](auto... args) { return F(moedas, args...); };

/* One of the two currencies of the record. */
enum class Moeda : uint8_t { Base, Alt };
/* Which of a currency's decimals a result is rounded to. */
enum class Tipo : uint8_t { Valor, Iva, PrecUnit };

inline Moeda trabalho(const Moedas &m) { return m.MoedaVisualizacao != 0 ? Moeda::Alt : Moeda::Base; }
inline double cambio(const Moedas &m, Moeda moeda) { return moeda == Moeda::Alt ? m.CmbMAlt : m.CmbMBase; }
inline const char *nome(const Moedas &m, Moeda moeda) { return moeda == Moeda::Alt ? m.NomeMAlt : m.NomeMBase; }
inline int16_t casas(const Moedas &m, Moeda moeda, Tipo tipo) {
    const bool alt = moeda == Moeda::Alt;
    switch (tipo) {
    case Tipo::Valor: return alt ? m.CasasMAlt : m.CasasMBase;
    case Tipo::Iva: return alt ? m.CasasIvaMAlt : m.CasasIvaMBase;
    default: return alt ? m.CasasPrecUnitMAlt : m.CasasPrecUnitMBase;
    }
}

/* The working-currency caption: TextoValores, one blank, the name. */
using Legenda = frame::TextBuffer<2 * (kNomeSize - 1) + 2>;
Legenda legenda(const Moedas &m);

/* ---- set-up and switches ---- */

/* What a set-up call gives for one currency. */
struct DadosMoeda {
    const char *nome;
    int16_t uem;
    double cambio;
    int16_t casas;
    int16_t casas_iva;
};

constexpr char kTextoValoresInicial[] = "Valores em";

/* Fill both currencies, make the base currency the working one and put
   back the default caption text; return the caption text held here.  Only
   the Ext forms set the unit-price decimals, and Ext2 the caption text. */
char *InicializaMoedas(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt);
char *InicializaMoedasExt(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt, int16_t CasasPrecUnitMBase,
                          int16_t CasasPrecUnitMAlt);
char *InicializaMoedasExt2(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt, int16_t CasasPrecUnitMBase,
                           int16_t CasasPrecUnitMAlt, const char *TextoValores);

int16_t SetMoedaVisualizacao(Moedas &m, int16_t flag);
int32_t TrocaMoedaVisualizacao(Moedas &m);
/* The working currency's unit-price decimals, zero-extended (-1 is 65535). */
int32_t CasasDecimaisPrecUnitMTrab(const Moedas &m);

}  // namespace monlib

#endif
