/*
 * monlib's currency settings: one process-wide record that the host
 * application fills before a report runs and may switch at any time.
 * Every conversion, report function and proxy reads it at the moment it
 * runs; nothing caches it.
 */
#ifndef MONLIB_SETTINGS_H
#define MONLIB_SETTINGS_H

#include <cstddef>
#include <cstdint>

namespace monlib {

/* A name or caption text: up to 19 characters and the terminating zero. */
constexpr std::size_t kTextoMax = 19;
using Texto = char[kTextoMax + 1];

/* The working-currency caption: TextoValores, one blank, a name. */
constexpr std::size_t kLegendaMax = 2 * kTextoMax + 1;

struct Moedas {
    Texto NomeMBase;
    int16_t MBaseUEM;  // chooses the rate convention of every conversion
    double CmbMBase;
    int16_t CasasMBase;
    int16_t CasasIvaMBase;
    Texto NomeMAlt;
    int16_t MAltUEM;  // travels with CmbMAlt; changes no result
    double CmbMAlt;
    int16_t CasasMAlt;
    int16_t CasasIvaMAlt;
    int16_t CasasPrecUnitMBase;
    int16_t CasasPrecUnitMAlt;
    Texto TextoValores;
    int16_t MoedaVisualizacao;  // 0: base currency working, else alternative
};

/* The process-wide record, all zero at load. */
extern constinit Moedas moedas;

/* What a set-up call gives for one currency. */
struct DadosMoeda {
    const char *nome;
    int16_t uem;
    double cambio;
    int16_t casas;
    int16_t casas_iva;
};

constexpr char kTextoValoresInicial[] = "Valores em";

/* Length of a text, counting no further than a field holds. */
inline std::size_t comprimento(const char *texto) {
    std::size_t n = 0;
    while (n < kTextoMax && texto[n] != '\0') ++n;
    return n;
}

/* Copies at most 19 characters of the text and a terminating zero; a null
   text gives an empty one.  The source may overlap the field. */
void copia_texto(Texto &campo, const char *texto);

/* Fills both currencies, makes the base currency the working one and puts
   back the default caption text.  Unit-price decimals are left alone. */
void inicializa(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt);

inline bool alternativa_trabalha(const Moedas &m) { return m.MoedaVisualizacao != 0; }

inline const char *nome_trabalho(const Moedas &m) {
    return alternativa_trabalha(m) ? m.NomeMAlt : m.NomeMBase;
}

inline int16_t casas_trabalho(const Moedas &m) {
    return alternativa_trabalha(m) ? m.CasasMAlt : m.CasasMBase;
}

inline int16_t casas_prec_unit_trabalho(const Moedas &m) {
    return alternativa_trabalha(m) ? m.CasasPrecUnitMAlt : m.CasasPrecUnitMBase;
}

/* Writes the working-currency caption and its terminating zero into out,
   which holds kLegendaMax + 1 bytes; returns out. */
char *compoe_legenda(char *out, const Moedas &m);

}  // namespace monlib

#endif
