/*
 * Holds the process-wide currency settings record and the core set-up, switching and caption code
 * that works on any record passed in. Set-up fills both currencies, makes the base currency the
 * working one and puts the caption text back to its default. The Ext forms add unit-price
 * decimals, and Ext2 adds a caption text. Switching only changes MoedaVisualizacao, which trabalho
 * reads when a caption or decimal count is asked for.
 */
#include "monlib/definicoes.h"

#include <cstring>

#include "frame/threads.h"

namespace monlib {

constinit Moedas moedas{};

// Each part is capped at 19 characters, so 19 + blank + 19 fits the 40-character buffer. For
// example, "Valores em" (10) and "EUR" put the blank at index 10 and the name at 11 to 13.
Legenda legenda(const Moedas &m) {
    Legenda out;
    const char *n = nome(m, trabalho(m));
    const std::size_t texto = frame::comprimento(m.TextoValores, kNomeSize - 1);
    const std::size_t len = frame::comprimento(n, kNomeSize - 1);
    std::memcpy(out.text, m.TextoValores, texto);
    out.text[texto] = ' ';
    std::memcpy(out.text + texto + 1, n, len);
    return out;
}

namespace {
void guarda(char (&nome)[kNomeSize], int16_t &uem, double &cambio, int16_t &casas, int16_t &casas_iva,
            const DadosMoeda &d) {
    frame::copia_texto(nome, d.nome);
    uem = d.uem;
    cambio = d.cambio;
    casas = d.casas;
    casas_iva = d.casas_iva;
}
}  // namespace

char *InicializaMoedas(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt) {
    guarda(m.NomeMBase, m.MBaseUEM, m.CmbMBase, m.CasasMBase, m.CasasIvaMBase, base);
    guarda(m.NomeMAlt, m.MAltUEM, m.CmbMAlt, m.CasasMAlt, m.CasasIvaMAlt, alt);
    m.MoedaVisualizacao = 0;
    frame::copia_texto(m.TextoValores, kTextoValoresInicial);
    return m.TextoValores;
}

// The unit-price decimals are stored first because InicializaMoedas never touches them, so they
// survive the shared set-up.
char *InicializaMoedasExt(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt, int16_t CasasPrecUnitMBase,
                          int16_t CasasPrecUnitMAlt) {
    m.CasasPrecUnitMBase = CasasPrecUnitMBase;
    m.CasasPrecUnitMAlt = CasasPrecUnitMAlt;
    return InicializaMoedas(m, base, alt);
}

// The caption text must be copied after the Ext call, which resets it to the default; in the other
// order the given text would be lost.
char *InicializaMoedasExt2(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt, int16_t CasasPrecUnitMBase,
                           int16_t CasasPrecUnitMAlt, const char *TextoValores) {
    InicializaMoedasExt(m, base, alt, CasasPrecUnitMBase, CasasPrecUnitMAlt);
    frame::copia_texto(m.TextoValores, TextoValores);
    return m.TextoValores;
}

int16_t SetMoedaVisualizacao(Moedas &m, int16_t flag) { return m.MoedaVisualizacao = flag; }

// Any nonzero flag, such as 5, becomes 0, and 0 becomes 1.
int32_t TrocaMoedaVisualizacao(Moedas &m) {
    m.MoedaVisualizacao = m.MoedaVisualizacao == 0 ? 1 : 0;
    return m.MoedaVisualizacao;
}

int32_t CasasDecimaisPrecUnitMTrab(const Moedas &m) {
    return static_cast<uint16_t>(casas(m, trabalho(m), Tipo::PrecUnit));
}

}  // namespace monlib

/* The settings record is static data: an unload has nothing to give back. */
void frame::release_library_state() {}
