/*
 * The totals engine's plain exports for the host application.  A handle
 * that reaches no live record behaves as handle 0.
 */
#include "sumlib/totais_exports.h"

#include <cstddef>
#include <cstring>

#include "sumlib/totais.h"
#include "sumlib/totais_acesso.h"

using sumlib::Totais;

namespace {

/* The host application's records: byte offsets of the doubles written. */
struct Campo {
    // Byte position in the host record where this value's 8 bytes are written; every entry is at
    // least 8, so bytes 0 to 7 are never written.
    std::size_t offset;
    // Member pointer that picks which field of the ValoresDocumento returned by valores_documento
    // goes to this offset.
    double sumlib::ValoresDocumento::*valor;
};
using D = sumlib::ValoresDocumento;
// 18 entries, each 8 bytes wide: eight from 8 to 64 end at byte 72, then ten from 136 to 208 end
// at byte 216. Bytes 72 to 135 are only ever cleared, never written from this table.
constexpr Campo kValoresDocumento[] = {
    {8, &D::ValorMercServ},
    {16, &D::IvaMercServ},
    {24, &D::TotalIvaPortes},
    {32, &D::TotalIvaOutrosServ},
    {40, &D::ValorDespesasAdicionais},
    {48, &D::TotalIVADespesasAdicionais},
    {56, &D::ValorDiferencasCalculos},
    {64, &D::TotalIvaDiferencasCalculos},
    {136, &D::TotalAPagar},
    {144, &D::ValorPortes},
    {152, &D::ValorOutrosServ},
    {160, &D::TotalDF},
    {168, &D::TotalAcertos},
    {176, &D::TotalAdiantamentos},
    {184, &D::TotalIVAAdiantamentos},
    {192, &D::TotalDA},
    {200, &D::TotalDC},
    {208, &D::TotalDescontos},
};
constexpr std::size_t kValoresInicio = 8;  // bytes 0 to 7 are the host application's
// Clearing stops here, so the memset covers bytes 8 to 135 (128 bytes), gap included; bytes 136 to
// 215 are written only when the handle is found and otherwise keep what the caller put there.
constexpr std::size_t kValoresLimpos = 136;
// Bytes per code slot; copia_texto is given one less (2) as its length.
constexpr std::size_t kSlotCodigo = 3;
// Four slots of 3 bytes: the memset in ValoresTotaisDocumento clears 12 bytes.
constexpr std::size_t kSlotsCodigo = 4;

// memcpy writes the double byte by byte, so the host record needs no particular alignment at the
// offset.
void escreve(void *registo, std::size_t offset, double v) {
    std::memcpy(static_cast<unsigned char *>(registo) + offset, &v, sizeof v);
}

/* Slot 0 holds 2 characters and the terminator; a longer code is cut. */
void escreve_codigos(char *codigos, const Totais &t) {
    // Only the first bracket's code is copied, into slot 0; slots 1 to 3 keep the zeros from the
    // memset, and when primeiro gives null all 12 bytes stay zero.
    if (const sumlib::EscalaoIva *e = t.ListaTaxas.primeiro())
        sumlib::copia_texto(codigos, e->CodIva, kSlotCodigo - 1);
}

}  // namespace

// Returns the store's handle as it is; the proxy and report allocators call the same store::aloca.
UF_EXPORT int32_t UF_STDCALL AlocaTotais(void) { return sumlib::store::aloca(); }

UF_EXPORT int32_t UF_STDCALL InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva,
                                              int32_t TipoDesc, int32_t ArredValores, int32_t ArredIva) {
    // The work runs inside altera as a lambda; the parameters are captured by reference, which
    // holds because altera runs it before this call returns.
    sumlib::altera(Apontador,
                   [&](Totais &t) { sumlib::inicializa(t, DC, DF, RegIva, TipoDesc, ArredValores, ArredIva); });
    // Returns 1 whatever the handle, so the result says nothing about whether a record was
    // initialised.
    return 1;
}

// Passes liberta_totais's result back unchanged; the report variant passes it through frame::low16
// first.
UF_EXPORT int32_t UF_STDCALL LibertaTotais(int32_t Apontador) { return sumlib::liberta_totais(Apontador); }

UF_EXPORT int32_t UF_STDCALL InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit,
                                         double DescArt, double Qnt, const char *CodIva,
                                         double DespesasAdicionais) {
    // Packs the arguments into one Linha for the insere_linha overload that takes a single
    // discount and a VAT code; the proxy and report paths call the overload with three discounts
    // and no code.
    const sumlib::Linha linha{TipoLinha, Iva, PrUnit, DescArt, Qnt, CodIva, DespesasAdicionais};
    sumlib::altera(Apontador, [&](Totais &t) { sumlib::insere_linha(t, linha); });
    // Always 0, whether or not the handle reached a record.
    return 0;
}

// Needs no handle and touches no record; it only forwards the three discounts to
// calcula_desconto_total.
UF_EXPORT double UF_STDCALL CalculaDescontoTotal(double DescArt1, double DescArt2, double DescArt3) {
    return sumlib::calcula_desconto_total(DescArt1, DescArt2, DescArt3);
}

// Always returns 0; the totals read below are the Totais fields as calcula left them.
UF_EXPORT int32_t UF_STDCALL CalculaTotais(int32_t Apontador) {
    sumlib::altera(Apontador, sumlib::calcula);
    return 0;
}

UF_EXPORT double UF_STDCALL TotalAPagar(int32_t h) { return sumlib::ler(h, &Totais::TotalAPagar); }
UF_EXPORT double UF_STDCALL TotalAcertos(int32_t h) { return sumlib::ler(h, &Totais::TotalAcertos); }
UF_EXPORT double UF_STDCALL TotalAdiantamentos(int32_t h) { return sumlib::ler(h, &Totais::TotalAdiantamentos); }
UF_EXPORT double UF_STDCALL TotalDA(int32_t h) { return sumlib::ler(h, &Totais::TotalDA); }
UF_EXPORT double UF_STDCALL TotalDC(int32_t h) { return sumlib::ler(h, &Totais::TotalDC); }
UF_EXPORT double UF_STDCALL TotalDF(int32_t h) { return sumlib::ler(h, &Totais::TotalDF); }
UF_EXPORT double UF_STDCALL TotalDescontos(int32_t h) { return sumlib::ler(h, &Totais::TotalDescontos); }
UF_EXPORT double UF_STDCALL TotalDespesasAdicionais(int32_t h) {
    return sumlib::ler(h, &Totais::TotalDespesasAdicionais);
}
UF_EXPORT double UF_STDCALL TotalDiferencasCalculos(int32_t h) {
    return sumlib::ler(h, &Totais::TotalDiferencasCalculos);
}
UF_EXPORT double UF_STDCALL TotalIVAAdiantamentos(int32_t h) { return sumlib::ler(h, &Totais::TotalIVAAdiantamentos); }
UF_EXPORT double UF_STDCALL TotalIVADespesasAdicionais(int32_t h) {
    return sumlib::ler(h, &Totais::TotalIVADespesasAdicionais);
}
UF_EXPORT double UF_STDCALL TotalIva(int32_t h) { return sumlib::ler(h, &Totais::TotalIva); }
UF_EXPORT double UF_STDCALL TotalIvaDiferencasCalculos(int32_t h) {
    return sumlib::ler(h, &Totais::TotalIvaDiferencasCalculos);
}
UF_EXPORT double UF_STDCALL TotalIvaOutrosServ(int32_t h) { return sumlib::ler(h, &Totais::TotalIvaOutrosServ); }
UF_EXPORT double UF_STDCALL TotalIvaPortes(int32_t h) { return sumlib::ler(h, &Totais::TotalIvaPortes); }
UF_EXPORT double UF_STDCALL TotalOutrosServ(int32_t h) { return sumlib::ler(h, &Totais::TotalOutrosServ); }
UF_EXPORT double UF_STDCALL TotalPortes(int32_t h) { return sumlib::ler(h, &Totais::TotalPortes); }
// Despite its name this reads LinhaDA, a field of the last line, not the document total TotalDA.
UF_EXPORT double UF_STDCALL DescontoArtigo(int32_t h) { return sumlib::ler(h, &Totais::LinhaDA); }
// Reads the last line's LinhaDC, not TotalDC.
UF_EXPORT double UF_STDCALL DescontoCliente(int32_t h) { return sumlib::ler(h, &Totais::LinhaDC); }
// Reads the last line's LinhaDF, not TotalDF.
UF_EXPORT double UF_STDCALL DescontoFinanceiro(int32_t h) { return sumlib::ler(h, &Totais::LinhaDF); }

UF_EXPORT double UF_STDCALL TotalIvaArtigos(int32_t h, int32_t TipoLinha) {
    // TipoLinha is captured by reference; ler calls the lambda immediately, so the capture never
    // outlives this call.
    return sumlib::ler(h, [&](const Totais &t) { return sumlib::total_iva_artigos(t, TipoLinha); });
}
// These four pass a free function of the record to ler instead of a member pointer; the value is
// computed on each call, not read from a field.
UF_EXPORT double UF_STDCALL TotalIvaTodosArtigos(int32_t h) { return sumlib::ler(h, sumlib::total_iva_todos_artigos); }
UF_EXPORT double UF_STDCALL TotalMercServ(int32_t h) { return sumlib::ler(h, sumlib::total_merc_serv); }
UF_EXPORT double UF_STDCALL IncidenciaVendas(int32_t h) { return sumlib::ler(h, sumlib::incidencia_vendas); }
UF_EXPORT double UF_STDCALL IncidenciaServicos(int32_t h) { return sumlib::ler(h, sumlib::incidencia_servicos); }

UF_EXPORT int16_t UF_STDCALL ValoresTotaisDocumento(int32_t Apontador, void *Valores, char *CodigosIva) {
    // Cleared before the lookup, so even an unfound handle leaves all 12 code bytes zero.
    std::memset(CodigosIva, 0, kSlotCodigo * kSlotsCodigo);
    // Also done before the lookup: with result 0 the caller still finds bytes 8 to 135 zeroed.
    std::memset(static_cast<unsigned char *>(Valores) + kValoresInicio, 0, kValoresLimpos - kValoresInicio);
    const Totais *t = sumlib::store::procura(Apontador);
    // Looks the record up with procura directly instead of going through ler, and gives 0 when
    // procura returns null.
    if (t == nullptr) return 0;
    const sumlib::ValoresDocumento v = sumlib::valores_documento(*t);
    // One write per table entry: 18 doubles, ending at byte 216.
    for (const Campo &c : kValoresDocumento) escreve(Valores, c.offset, v.*c.valor);
    escreve_codigos(CodigosIva, *t);
    return 1;
}

// Unlike ValoresTotaisDocumento nothing is cleared first: with result 0 the caller's record is
// left exactly as passed.
UF_EXPORT int16_t UF_STDCALL ValoresUltimaLinha(int32_t Apontador, void *Valores) {
    const Totais *t = sumlib::store::procura(Apontador);
    if (t == nullptr) return 0;
    const sumlib::ValoresLinha v = sumlib::valores_ultima_linha(*t);
    // The order is the layout: element i goes to byte i*8, so ValorLinhaMercServ lands at 0 and
    // LinhaIva at 48, 56 bytes in all.
    const double campos[] = {v.ValorLinhaMercServ,     v.LinhaDA,  v.LinhaDC,  v.LinhaDF,
                             v.ValorLinhaPrecoLiquido, v.LinhaDespesasAdicionais, v.LinhaIva};
    for (std::size_t i = 0; i < std::size(campos); ++i) escreve(Valores, i * sizeof(double), campos[i]);
    return 1;
}
