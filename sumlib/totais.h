/*
 * The totals engine: one totals record per sales document, its VAT brackets
 * (one per distinct rate), line insertion, the calculation and the values
 * read back.  Plain C++ values only, and the host application's two value
 * records of the public header; handles and engine Numbers belong to the
 * edges.
 */
#ifndef SUMLIB_TOTAIS_H
#define SUMLIB_TOTAIS_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sumlib.h"

namespace sumlib {

/* Article types 10 to 29 index every per-type array: 10 to 19 goods at 0 to
   9, 20 to 29 services at 10 to 19. */
constexpr int32_t kPrimeiroTipoArtigo = SUMLIB_MERCADORIA;
constexpr int kTiposArtigo = SUMLIB_ACERTO - SUMLIB_MERCADORIA;
constexpr int kPrimeiroServico = SUMLIB_SERVICO - SUMLIB_MERCADORIA;
constexpr std::size_t kCodIva = 8;  // 7 characters and the terminator

using PorTipo = double[kTiposArtigo];

struct EscalaoIva {
    double Taxa;
    char CodIva[kCodIva];
    PorTipo IvaTipo;
    double IvaPortes;
    double IvaOutrosServ;
    PorTipo LiquidoTipo;
    double LiquidoPortes;
    double LiquidoOutrosServ;
    PorTipo DFTipo;
    PorTipo DescontoTipo;  // only [0] (goods) and [10] (services) are posted
    double LiquidoDespesasAdicionais;
    double IvaDespesasAdicionais;
    double LiquidoDiferencasCalculos;
    double IvaDiferencasCalculos;
    double LiquidoAdiantamentos;
    double IvaAdiantamentos;
    EscalaoIva *Seguinte;  // next in list order, null in the last
    EscalaoIva *Anterior;  // only so a bracket can be linked in front of another
    // The search tree over the rates that compare (all but NaN).
    EscalaoIva *Menores;
    EscalaoIva *Maiores;
    int32_t Altura;
};

/*
 * The bracket list: every query counts brackets from the head, in the order
 * the walk over the list would have built it.  Beside it the brackets whose
 * rate compares (all but NaN) form a balanced search tree, so the bracket of
 * a line is found, and a new one placed, in logarithmic time whatever order
 * the rates arrive in: in list order those rates are always ascending, and
 * the walk stops at the first of them that is not below the line's rate.
 *
 * All zero is the empty list: a record is made by zeroing memory.
 */
class Escaloes {
public:
    Escaloes() = default;
    ~Escaloes() { liberta(); }
    Escaloes(const Escaloes &) = delete;
    Escaloes &operator=(const Escaloes &) = delete;

    const EscalaoIva *primeiro() const { return cabeca_; }
    EscalaoIva *primeiro() { return cabeca_; }
    /* Bracket n counted from the head (1 is the head), or null. */
    const EscalaoIva *escalao(int n) const;
    std::size_t quantos() const { return quantos_; }

    /* The bracket of this rate, created where the walk would put it when no
       bracket equals the rate; a NaN rate equals none.  Null, and nothing
       changed, only when no memory can be had. */
    EscalaoIva *de(double taxa, const char *cod_iva);
    /* Frees every bracket: the list is empty again. */
    void liberta();

private:
    void liga_antes(EscalaoIva *novo, EscalaoIva *depois);

    EscalaoIva *cabeca_ = nullptr;
    EscalaoIva *cauda_ = nullptr;
    EscalaoIva *raiz_ = nullptr;
    std::size_t quantos_ = 0;
};

/* The totals record, in parts so that initialisation can clear each part at
   once; the fields keep their names. */
struct Spread {  // the spreadsheet-control library is never loaded: all 0
    uint32_t BibliotecaSpread;
    uint32_t SpreadGetTextProc;
    uint32_t SpreadSetTextProc;
};

struct Condicoes {
    double DC;
    double DF;
    int32_t RegIva;
    int32_t TipoDesc;
    int32_t ArredValores;
    int32_t ArredIva;
};

struct UltimaLinha {
    double LinhaMercServ;
    double LinhaDA;
    double LinhaDC;
    double LinhaDF;
    double LinhaPrecoLiquido;
    double LinhaIva;
};

struct Acumulados {
    PorTipo MercServTipo;
    double TotalDA;
    double TotalDC;
    double TotalDF;
    double TotalDescontos;
    double TotalPortes;
    double TotalOutrosServ;
    double TotalAcertos;
    double TotalDescontosLinhas;
    double TotalIva;
    PorTipo TotalIvaTipo;
    double TotalIvaPortes;
    double TotalIvaOutrosServ;
    double LinhaDespesasAdicionais;
    double TotalDespesasAdicionais;
    double TotalIVADespesasAdicionais;
    double TotalDiferencasCalculos;
    double TotalIvaDiferencasCalculos;
    double TotalAdiantamentos;
    double TotalIVAAdiantamentos;
    double TotalAPagar;
};

/* Totais{} is the record as allocated: every field 0, no bracket. */
struct Totais : Spread, Condicoes, UltimaLinha, Acumulados {
    Escaloes ListaTaxas;
    int32_t UltimaNumLinha;
};

struct Linha {
    int32_t TipoLinha;
    double Iva;
    double PrUnit;
    double DescArt;
    double Qnt;
    const char *CodIva;  // null reads as empty
    double DespesasAdicionais;
};

/* ---- lifecycle, insertion, calculation ---- */

/* RegIva, TipoDesc, ArredValores and ArredIva keep the signed value of their
   low 16 bits. */
void inicializa(Totais &t, double dc, double df, int32_t reg_iva, int32_t tipo_desc, int32_t arred_valores,
                int32_t arred_iva);
double calcula_desconto_total(double desc_art1, double desc_art2, double desc_art3);
/* False, and the record as it was, only when the line's bracket cannot be
   had; a line of no known type changes nothing and counts as gone in. */
bool insere_linha(Totais &t, const Linha &linha);
/* The report engine's and the proxy layer's line: three cascading
   discounts and no VAT code. */
struct LinhaRelatorio {
    int32_t TipoLinha;
    double Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt, DespesasAdicionais;
};
bool insere_linha(Totais &t, const LinhaRelatorio &linha);
/* The report engine's numbered insertion counts a line only when its number
   is above the last one taken, and none once that one is above 1000 (read
   unsigned), so a formula evaluated again does not count its line twice.
   The number is taken only when the line went in.  False when nothing was
   done. */
bool insere_linha_numerada(Totais &t, int32_t num_linha, const LinhaRelatorio &linha);
void calcula(Totais &t);

/* ---- values read ---- */

double soma(const PorTipo &valores);  // in index order from 0.0
double total_merc_serv(const Totais &t);
double total_iva_todos_artigos(const Totais &t);
std::optional<double> total_iva_artigos(const Totais &t, int32_t tipo);

double iva_escalao(const EscalaoIva &e);
double incidencia_escalao(const EscalaoIva &e);
/* Value of article index i after commercial discounts, before the financial
   one, without VAT when prices include it. */
double movimento_tipo(const Totais &t, const EscalaoIva &e, int i);
/* Of article type `tipo` in the first bracket; none without a bracket or for
   a type that is no article type. */
std::optional<double> movimento_tipo_artigo1(const Totais &t, int32_t tipo);
/* Movements of the goods (or the services) of the first bracket, summed. */
std::optional<double> incidencia_vendas(const Totais &t);
std::optional<double> incidencia_servicos(const Totais &t);

/* The host application's two value records, as its public header lays
   them out: the document's (the first double is left as the caller put it)
   and the last line's. */
void valores_documento(const Totais &t, SumlibValoresDocumento &v);
SumlibValoresUltimaLinha valores_ultima_linha(const Totais &t);

}  // namespace sumlib

#endif
