/*
 * The currency settings and the plain exports that fill, switch and read
 * them.
 */
#include "monlib/settings.h"

#include <cstring>

#include "frame/frame.h"
#include "monlib/exports.h"

namespace monlib {

// Zero at load: both rates are 0, so conversions give 0 until a set-up call fills them.
constinit Moedas moedas{};

// A null text counts as empty and leaves the field holding just the terminator.
void copia_texto(Texto &campo, const char *texto) {
    // Longer texts are cut so the 20-byte fields, and the 40-byte caption
    // made from them, never overflow.
    const std::size_t n = texto == nullptr ? 0 : comprimento(texto);
    // memmove allows the source to overlap the field. For a null or empty text the copy is
    // skipped, so only the terminator is written.
    if (n > 0) std::memmove(campo, texto, n);
    // The terminator goes at n, after the last copied character.
    campo[n] = '\0';
}

// Does not touch the unit-price decimals, which InicializaMoedasExt sets before calling into this.
void inicializa(Moedas &m, const DadosMoeda &base, const DadosMoeda &alt) {
    copia_texto(m.NomeMBase, base.nome);
    m.MBaseUEM = base.uem;
    m.CmbMBase = base.cambio;
    m.CasasMBase = base.casas;
    m.CasasIvaMBase = base.casas_iva;
    copia_texto(m.NomeMAlt, alt.nome);
    m.MAltUEM = alt.uem;
    m.CmbMAlt = alt.cambio;
    m.CasasMAlt = alt.casas;
    m.CasasIvaMAlt = alt.casas_iva;
    // Each set-up makes the base currency the working one again.
    m.MoedaVisualizacao = 0;
    copia_texto(m.TextoValores, kTextoValoresInicial);
}

// Writes into the caller's buffer: TextoValores, a blank, the working currency's name and a
// terminator. For "Valores em" and "EUR" the terminator lands at 10 + 1 + 3 = 14, giving "Valores
// em EUR".
char *compoe_legenda(char *out, const Moedas &m) {
    const char *nome = nome_trabalho(m);
    const std::size_t texto = comprimento(m.TextoValores);
    const std::size_t n = comprimento(nome);
    std::memcpy(out, m.TextoValores, texto);
    out[texto] = ' ';
    std::memcpy(out + texto + 1, nome, n);
    out[texto + 1 + n] = '\0';
    return out;
}

}  // namespace monlib

using frame::low16;
using monlib::moedas;

UF_EXPORT char *UF_STDCALL InicializaMoedas(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                            int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                            int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                            int32_t CasasIvaMAlt) {
    // Every integer slot is cut to its low 16 bits before storing.
    monlib::inicializa(moedas, {NomeMBase, low16(MBaseUEM), CmbMBase, low16(CasasMBase), low16(CasasIvaMBase)},
                       {NomeMAlt, low16(MAltUEM), CmbMAlt, low16(CasasMAlt), low16(CasasIvaMAlt)});
    return moedas.TextoValores;
}

UF_EXPORT char *UF_STDCALL InicializaMoedasExt(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                               int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                               int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                               int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                               int32_t CasasPrecUnitMAlt) {
    // These are stored before the shared set-up, which leaves them as they are.
    moedas.CasasPrecUnitMBase = low16(CasasPrecUnitMBase);
    moedas.CasasPrecUnitMAlt = low16(CasasPrecUnitMAlt);
    return InicializaMoedas(NomeMBase, MBaseUEM, CmbMBase, CasasMBase, CasasIvaMBase, NomeMAlt, MAltUEM, CmbMAlt,
                            CasasMAlt, CasasIvaMAlt);
}

UF_EXPORT char *UF_STDCALL InicializaMoedasExt2(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                                int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                                int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                                int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                                int32_t CasasPrecUnitMAlt, const char *TextoValores) {
    InicializaMoedasExt(NomeMBase, MBaseUEM, CmbMBase, CasasMBase, CasasIvaMBase, NomeMAlt, MAltUEM, CmbMAlt,
                        CasasMAlt, CasasIvaMAlt, CasasPrecUnitMBase, CasasPrecUnitMAlt);
    // This runs after InicializaMoedasExt has put back the default caption text, so the given text
    // replaces it.
    monlib::copia_texto(moedas.TextoValores, TextoValores);
    return moedas.TextoValores;
}

UF_EXPORT int16_t UF_STDCALL SetMoedaVisualizacao(int32_t MoedaVisualizacao) {
    // Stores the low 16 bits; 0 means base currency, any other value the alternative.
    moedas.MoedaVisualizacao = low16(MoedaVisualizacao);
    return moedas.MoedaVisualizacao;
}

UF_EXPORT int32_t UF_STDCALL TrocaMoedaVisualizacao(void) {
    // Any nonzero value flips to 0, and 0 flips to 1.
    moedas.MoedaVisualizacao = moedas.MoedaVisualizacao == 0 ? 1 : 0;
    return moedas.MoedaVisualizacao;
}

UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMAlt(void) { return moedas.CasasPrecUnitMAlt; }

UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMBase(void) { return moedas.CasasPrecUnitMBase; }

UF_EXPORT int32_t UF_STDCALL CasasDecimaisPrecUnitMTrab(void) {
    // The uint16_t cast makes the int32_t result zero-extended, so a stored -2 comes back as
    // 65534.
    return static_cast<uint16_t>(monlib::casas_prec_unit_trabalho(moedas));
}
