/*
 * sumlib's plain exports for the host application: the totals engine over
 * handles, rounding, the amount in words and the EAN-13 text.  A handle
 * that reaches no live record behaves as handle 0: getters answer -1.
 */
#include <cstddef>
#include <cstring>

#include "frame/alias.h"
#include "frame/basics.h"
#include "frame/fp_env.h"
#include "frame/rounding.h"
#include "sumlib.h"
#include "sumlib/ean13.h"
#include "sumlib/extenso.h"
#include "sumlib/registos.h"
#include "sumlib/totais.h"

using frame::guarded;
using frame::low16;
using sumlib::ler;
using sumlib::Totais;

namespace {

// CodigosIva is treated as four equal slots of this many bytes, and the copy into slot 0 is
// bounded by that size.
constexpr std::size_t kSlotCodigo = SUMLIB_CODIGOS_IVA_SIZE / 4;

/* The host's record may sit anywhere, so it is copied in and out whole.
   Without a record, the values before the document's total are cleared
   and the rest left alone. */
int16_t valores_documento(int32_t handle, void *valores, char *codigos) {
    // Cleared before the handle is looked up. Slots 1 to 3 always come back zero, and slot 0 also
    // does when there is no record or the record has no bracket.
    std::memset(codigos, 0, SUMLIB_CODIGOS_IVA_SIZE);
    // A half-open byte range: ValorMercServ is the first field cleared and TotalAPagar the first
    // field kept.
    constexpr std::size_t inicio = offsetof(SumlibValoresDocumento, ValorMercServ);
    constexpr std::size_t fim = offsetof(SumlibValoresDocumento, TotalAPagar);
    std::memset(static_cast<unsigned char *>(valores) + inicio, 0, fim - inicio);
    // The lookup comes after the clearing, so a dead handle still hands back a record with that
    // range zeroed.
    const Totais *t = sumlib::registos::procura(handle);
    if (t == nullptr) return 0;
    // The record goes through an aligned local. Any field that sumlib::valores_documento leaves
    // unwritten goes back as it came in, and the cleared range goes back as zero.
    SumlibValoresDocumento v;
    std::memcpy(&v, valores, sizeof v);
    sumlib::valores_documento(*t, v);
    std::memcpy(valores, &v, sizeof v);
    // Only slot 0 is filled: the first bracket's code, cut to 2 characters.
    if (const sumlib::EscalaoIva *e = t->ListaTaxas.primeiro()) frame::copia_texto(codigos, kSlotCodigo, e->CodIva);
    // 1 means the record was found and filled; the 0 above means only the clearing happened.
    return 1;
}

// Unlike the document call, nothing is cleared here: with no record, the caller's bytes stay
// exactly as they were.
int16_t valores_ultima_linha(int32_t handle, void *valores) {
    const Totais *t = sumlib::registos::procura(handle);
    if (t == nullptr) return 0;
    const SumlibValoresUltimaLinha v = sumlib::valores_ultima_linha(*t);
    std::memcpy(valores, &v, sizeof v);
    return 1;
}

// insere_linha is overloaded, and the proxy layer uses the LinhaRelatorio form. A typed constexpr
// pointer picks the Linha form so that it can be a template argument of altera.
constexpr bool (*kInsereLinha)(Totais &, const sumlib::Linha &) = sumlib::insere_linha;

}  // namespace

/* ---- totals record ---- */

int32_t UFAPI AlocaTotais(void) { return sumlib::registos::aloca(); }

int32_t UFAPI InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva, int32_t TipoDesc,
                               int32_t ArredValores, int32_t ArredIva) {
    // The host is told 1 whatever altera finds for the handle.
    sumlib::altera<sumlib::inicializa>(Apontador, DC, DF, RegIva, TipoDesc, ArredValores, ArredIva);
    return 1;
}

int32_t UFAPI LibertaTotais(int32_t Apontador) { return sumlib::liberta_totais(Apontador); }

int32_t UFAPI InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit, double DescArt, double Qnt,
                          const char *CodIva, double DespesasAdicionais) {
    // The result of the insertion is dropped, so the host always gets 0, a dead handle included.
    guarded(sumlib::altera<kInsereLinha>, Apontador,
            sumlib::Linha{TipoLinha, Iva, PrUnit, DescArt, Qnt, CodIva, DespesasAdicionais});
    return 0;
}

double UFAPI CalculaDescontoTotal(double DescArt1, double DescArt2, double DescArt3) {
    return guarded(sumlib::calcula_desconto_total, DescArt1, DescArt2, DescArt3);
}

int32_t UFAPI CalculaTotais(int32_t Apontador) {
    // As with InsereLinha, the answer is 0 whatever the handle.
    guarded(sumlib::altera<sumlib::calcula>, Apontador);
    return 0;
}

/* ---- totals ---- */

double UFAPI TotalAPagar(int32_t h) { return guarded(ler<&Totais::TotalAPagar>, h); }
double UFAPI TotalAcertos(int32_t h) { return guarded(ler<&Totais::TotalAcertos>, h); }
double UFAPI TotalAdiantamentos(int32_t h) { return guarded(ler<&Totais::TotalAdiantamentos>, h); }
double UFAPI TotalDA(int32_t h) { return guarded(ler<&Totais::TotalDA>, h); }
double UFAPI TotalDC(int32_t h) { return guarded(ler<&Totais::TotalDC>, h); }
double UFAPI TotalDF(int32_t h) { return guarded(ler<&Totais::TotalDF>, h); }
double UFAPI TotalDescontos(int32_t h) { return guarded(ler<&Totais::TotalDescontos>, h); }
double UFAPI TotalDespesasAdicionais(int32_t h) { return guarded(ler<&Totais::TotalDespesasAdicionais>, h); }
double UFAPI TotalDiferencasCalculos(int32_t h) { return guarded(ler<&Totais::TotalDiferencasCalculos>, h); }
double UFAPI TotalIVAAdiantamentos(int32_t h) { return guarded(ler<&Totais::TotalIVAAdiantamentos>, h); }
double UFAPI TotalIVADespesasAdicionais(int32_t h) { return guarded(ler<&Totais::TotalIVADespesasAdicionais>, h); }
double UFAPI TotalIva(int32_t h) { return guarded(ler<&Totais::TotalIva>, h); }
double UFAPI TotalIvaDiferencasCalculos(int32_t h) { return guarded(ler<&Totais::TotalIvaDiferencasCalculos>, h); }
double UFAPI TotalIvaOutrosServ(int32_t h) { return guarded(ler<&Totais::TotalIvaOutrosServ>, h); }
double UFAPI TotalIvaPortes(int32_t h) { return guarded(ler<&Totais::TotalIvaPortes>, h); }
double UFAPI TotalOutrosServ(int32_t h) { return guarded(ler<&Totais::TotalOutrosServ>, h); }
double UFAPI TotalPortes(int32_t h) { return guarded(ler<&Totais::TotalPortes>, h); }
// Unlike the field readers above, this getter reads through a function at each call, as do the
// incidence and VAT-of-articles getters below.
double UFAPI TotalMercServ(int32_t h) { return guarded(ler<sumlib::total_merc_serv>, h); }
// ler passes TipoLinha on to total_iva_artigos after the handle.
double UFAPI TotalIvaArtigos(int32_t h, int32_t TipoLinha) {
    return guarded(ler<sumlib::total_iva_artigos>, h, TipoLinha);
}
double UFAPI TotalIvaTodosArtigos(int32_t h) { return guarded(ler<sumlib::total_iva_todos_artigos>, h); }
// These three read the record's Linha fields, not its document totals.
double UFAPI DescontoArtigo(int32_t h) { return guarded(ler<&Totais::LinhaDA>, h); }
double UFAPI DescontoCliente(int32_t h) { return guarded(ler<&Totais::LinhaDC>, h); }
double UFAPI DescontoFinanceiro(int32_t h) { return guarded(ler<&Totais::LinhaDF>, h); }
double UFAPI IncidenciaVendas(int32_t h) { return guarded(ler<sumlib::incidencia_vendas>, h); }
double UFAPI IncidenciaServicos(int32_t h) { return guarded(ler<sumlib::incidencia_servicos>, h); }

int16_t UFAPI ValoresTotaisDocumento(int32_t Apontador, void *Valores, char *CodigosIva) {
    return guarded(valores_documento, Apontador, Valores, CodigosIva);
}
int16_t UFAPI ValoresUltimaLinha(int32_t Apontador, void *Valores) {
    return guarded(valores_ultima_linha, Apontador, Valores);
}

/* ---- rounding, words, bar codes ---- */

double UFAPI arredonda(double Valor, int32_t Casas) { return guarded(frame::arredonda_a, Valor, low16(Casas)); }

// Unlike para_extenso, this export writes the words unrounded and for any amount. Texto needs
// kExtensoBuffer (256) bytes, and the answer is 1 even for a null Texto.
int32_t UFAPI extenso(double Valor, const char *DescMoedaInt, const char *DescMoedaDec, char *Texto) {
    guarded(sumlib::extenso, Valor, DescMoedaInt, DescMoedaDec, Texto);
    return 1;
}

// Not wrapped in guarded. Texto needs 17 bytes, and it gets the empty text for a code of neither
// 12 nor 13 characters.
void UFAPI EAN13(const char *Codigo, char *Texto) { sumlib::ean13(Codigo, Texto); }

// A digit or position out of range gives 33, the set-A character.
int32_t UFAPI EAN_Left(int32_t PrimeiroDigito, int32_t Posicao) { return sumlib::ean_left(PrimeiroDigito, Posicao); }

/* ---- the proxy functions that are exactly one of these ---- */

#include "sumlib_second_names.inc"
