/*
 * sumlib.h - document totals, amounts in words and EAN-13 text: the plain
 * exports for the host application, the proxy exports and the report
 * functions that sumlib also exports by name.
 *
 * Amounts are doubles in the document's currency, percentages plain
 * numbers (5 means 5 %).  Integer arguments travel in 32-bit slots; where
 * only their low 16 bits count, as a signed number, the comment says so.
 * Texts are zero-terminated Windows-1252.
 *
 * A totals record is reached through its handle (Apontador), a 32-bit value
 * of which 0 means "no record".  It may be allocated through one path
 * (plain, proxy or report function) and used through another.
 *
 * Codes: a name in square brackets, [TipoLinha], is a table of codes of the
 * function reference for report designers (referencia-funcoes.html, in the
 * doc/ folder of the Windows packages and share/doc/uflibs/ on Linux),
 * where each code is described once.  The reference also describes every
 * report function below, by its name, with worked examples.
 */
#ifndef SUMLIB_H
#define SUMLIB_H

#include "uf_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Line types (TipoLinha): which totals a line adds to, [TipoLinha].  Any
   other value makes InsereLinha ignore the line. */
enum {
    SUMLIB_MERCADORIA = 10,           /* 10 to 19: goods */
    SUMLIB_SERVICO = 20,              /* 20 to 29: services */
    SUMLIB_ACERTO = 30,               /* 30 to 39: adjustments, no VAT */
    SUMLIB_DESCONTO_MERCADORIAS = 40, /* goods discount line */
    SUMLIB_DESCONTO_SERVICOS = 41,    /* service discount line */
    SUMLIB_PORTES = 50,               /* shipping */
    SUMLIB_OUTROS_SERVICOS = 51,      /* 51 to 59: other services */
    SUMLIB_DESPESAS_ADICIONAIS = 70,  /* additional expenses */
    SUMLIB_DIFERENCAS_CALCULO = 80,   /* calculation differences */
    SUMLIB_ADIANTAMENTO = 90          /* advances */
};

/* Filled by ValoresTotaisDocumento: 216 bytes of doubles. */
typedef struct SumlibValoresDocumento {
    double NaoEscrito; /* left as the caller put it */
    double ValorMercServ;
    double IvaMercServ;
    double TotalIvaPortes;
    double TotalIvaOutrosServ;
    double ValorDespesasAdicionais;
    double TotalIVADespesasAdicionais;
    double ValorDiferencasCalculos;
    double TotalIvaDiferencasCalculos;
    double Reservado[8]; /* set to 0 */
    double TotalAPagar;
    double ValorPortes;
    double ValorOutrosServ;
    double TotalDF;
    double TotalAcertos;
    double TotalAdiantamentos;
    double TotalIVAAdiantamentos;
    double TotalDA;
    double TotalDC;
    double TotalDescontos;
} SumlibValoresDocumento;

/* Filled by ValoresUltimaLinha: 56 bytes of doubles. */
typedef struct SumlibValoresUltimaLinha {
    double ValorLinhaMercServ;
    double LinhaDA;
    double LinhaDC;
    double LinhaDF;
    double ValorLinhaPrecoLiquido;
    double LinhaDespesasAdicionais;
    double LinhaIva;
} SumlibValoresUltimaLinha;

/* The VAT code block of ValoresTotaisDocumento: four 3-byte slots, each a
   zero-terminated code of up to 2 characters [CodIva]. */
#define SUMLIB_CODIGOS_IVA_SIZE 12

/* ---- totals record ---- */

/* A new record; its handle, never 0 while records can be had. */
UFEXTERN int32_t UFAPI AlocaTotais(void);
/* Starts an empty document in the record (lines, brackets and totals
   cleared).  DC, DF: the customer and the financial discount, percent (5 is
   5 %).  RegIva: the VAT regime, 0 prices exclude VAT, 1 they include it
   [RegIva].  TipoDesc: kept, read by nothing [TipoDesc].  ArredValores,
   ArredIva: decimals of line values and discounts, and of VAT [Arred].
   RegIva, TipoDesc, ArredValores and ArredIva: low 16 bits, signed.
   Returns 1. */
UFEXTERN int32_t UFAPI InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva, int32_t TipoDesc,
                                        int32_t ArredValores, int32_t ArredIva);
/* Frees the record and its brackets; 0 when it was freed, and for the
   handle 0.  The handle is dead afterwards. */
UFEXTERN int32_t UFAPI LibertaTotais(int32_t Apontador);
/* Adds one line; returns 0.  TipoLinha: the line type [TipoLinha]; another
   value leaves the record as it was.  Iva: the VAT rate, percent; each rate
   makes a bracket.  PrUnit: the unit price, VAT included or not by the
   record's RegIva.  DescArt: the article discount, percent.  Qnt: the
   quantity.  CodIva: the bracket's VAT code when the line opens one, at
   most 7 characters kept [CodIva]; null reads as empty.
   DespesasAdicionais: the line's additional-expense amount, added to the
   amount to pay as it is (article lines, types 10 to 29, only). */
UFEXTERN int32_t UFAPI InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit, double DescArt,
                                   double Qnt, const char *CodIva, double DespesasAdicionais);
/* Three cascading article discounts, percent, as one percentage rounded to
   3 decimals: 10, 10 and 10 give 27.1. */
UFEXTERN double UFAPI CalculaDescontoTotal(double DescArt1, double DescArt2, double DescArt3);
/* Works out VAT, discounts and the amount to pay; returns 0.  Until it runs
   the VAT totals, TotalDescontos and TotalAPagar are those of the last
   calculation; the other totals are current after every line. */
UFEXTERN int32_t UFAPI CalculaTotais(int32_t Apontador);

/* ---- totals: each -1.0 for the handle 0 ----
 * Each reads what the report function of the same name reads (CRWTotalIva
 * for TotalIva); the reference describes it. */

UFEXTERN double UFAPI TotalAPagar(int32_t Apontador);
UFEXTERN double UFAPI TotalAcertos(int32_t Apontador);
UFEXTERN double UFAPI TotalAdiantamentos(int32_t Apontador);
UFEXTERN double UFAPI TotalDA(int32_t Apontador);
UFEXTERN double UFAPI TotalDC(int32_t Apontador);
UFEXTERN double UFAPI TotalDF(int32_t Apontador);
UFEXTERN double UFAPI TotalDescontos(int32_t Apontador);
UFEXTERN double UFAPI TotalDespesasAdicionais(int32_t Apontador);
UFEXTERN double UFAPI TotalDiferencasCalculos(int32_t Apontador);
UFEXTERN double UFAPI TotalIVAAdiantamentos(int32_t Apontador);
UFEXTERN double UFAPI TotalIVADespesasAdicionais(int32_t Apontador);
UFEXTERN double UFAPI TotalIva(int32_t Apontador);
UFEXTERN double UFAPI TotalIvaDiferencasCalculos(int32_t Apontador);
UFEXTERN double UFAPI TotalIvaOutrosServ(int32_t Apontador);
UFEXTERN double UFAPI TotalIvaPortes(int32_t Apontador);
UFEXTERN double UFAPI TotalOutrosServ(int32_t Apontador);
UFEXTERN double UFAPI TotalPortes(int32_t Apontador);
UFEXTERN double UFAPI TotalMercServ(int32_t Apontador);
/* VAT of one article type, TipoLinha 10 to 29 [TipoLinha]; -1.0 for
   another. */
UFEXTERN double UFAPI TotalIvaArtigos(int32_t Apontador, int32_t TipoLinha);
UFEXTERN double UFAPI TotalIvaTodosArtigos(int32_t Apontador);
/* The last line's discount values (not the percentages). */
UFEXTERN double UFAPI DescontoArtigo(int32_t Apontador);
UFEXTERN double UFAPI DescontoCliente(int32_t Apontador);
UFEXTERN double UFAPI DescontoFinanceiro(int32_t Apontador);
/* Taxable movement of goods, of services, in the lowest VAT bracket; -1.0
   when there is no bracket. */
UFEXTERN double UFAPI IncidenciaVendas(int32_t Apontador);
UFEXTERN double UFAPI IncidenciaServicos(int32_t Apontador);
/* Fill the caller's records; 1 when filled, 0 for the handle 0.  Valores
   points to a SumlibValoresDocumento, CodigosIva to
   SUMLIB_CODIGOS_IVA_SIZE bytes. */
UFEXTERN int16_t UFAPI ValoresTotaisDocumento(int32_t Apontador, void *Valores, char *CodigosIva);
/* Valores points to a SumlibValoresUltimaLinha. */
UFEXTERN int16_t UFAPI ValoresUltimaLinha(int32_t Apontador, void *Valores);

/* ---- rounding, words, bar codes ---- */

/* Half away from zero to Casas decimals (low 16 bits, signed; negative
   rounds to tens, hundreds...) [Arred]. */
UFEXTERN double UFAPI arredonda(double Valor, int32_t Casas);
/* The amount in words into Texto (at least 256 bytes): at most 255
   characters, the currency names shortened when they would make it
   longer.  DescMoedaInt, DescMoedaDec: the currency names of the integer
   part and of the cents, used as given ("Um euros." for 1).  Returns 1.
   Not rounded, not range-checked: see CRUFLPROXY_ParaExtenso.  Windows
   names it _extenso@20 as well. */
UFEXTERN int32_t UFAPI extenso(double Valor, const char *DescMoedaInt, const char *DescMoedaDec, char *Texto);
/* The 16-character EAN-13 font text of a 12- or 13-digit code into Texto
   (at least 17 bytes): at most 16 characters, the empty text for other
   lengths.  The check digit of 12 digits is computed, the 13th taken as
   it is.  Windows names it _EAN13@8. */
UFEXTERN void UFAPI EAN13(const char *Codigo, char *Texto);
/* 33 ('!') when the first digit gives number set A at Posicao (2 to 7),
   else 107 ('k').  Windows names it _EAN_Left@8. */
UFEXTERN int32_t UFAPI EAN_Left(int32_t PrimeiroDigito, int32_t Posicao);

/* ---- proxy functions: plain values, no factor 100 ----
 * Each does what the plain export or the report function of its name does;
 * where codes come in, the tables above name them. */

/* As arredonda. */
UFEXTERN double UFAPI CRUFLPROXY_Arredonda(double Valor, int32_t Casas);
/* Rounded to cents; the empty text unless 0 < amount <= 999999999999.99;
   at most 255 characters, as extenso.  The text stays valid until this
   thread's next call. */
UFEXTERN const char *UFAPI CRUFLPROXY_ParaExtenso(double Valor, const char *DescMoedaInt, const char *DescMoedaDec);
/* As EAN13: at most 16 characters.  The text stays valid until this
   thread's next call. */
UFEXTERN const char *UFAPI CRUFLPROXY_CodBarrasEAN13(const char *CodigoBarras);

/* As AlocaTotais, InicializaTotais, CalculaTotais and LibertaTotais; the
   insertion as InsereLinha given CalculaDescontoTotal(DescArt1, DescArt2,
   DescArt3) and an empty VAT code. */
UFEXTERN int32_t UFAPI CRUFLPROXY_AlocaTotais(void);
UFEXTERN int32_t UFAPI CRUFLPROXY_InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva,
                                                   int32_t TipoDesc, int32_t ArredValores, int32_t ArredIva);
UFEXTERN int32_t UFAPI CRUFLPROXY_InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit,
                                              double DescArt1, double DescArt2, double DescArt3, double Qnt,
                                              double DespesasAdicionais);
UFEXTERN int32_t UFAPI CRUFLPROXY_CalculaTotais(int32_t Apontador);
UFEXTERN int32_t UFAPI CRUFLPROXY_LibertaTotais(int32_t Apontador);

/* The last line: its gross value, discount values, net value and VAT. */
UFEXTERN double UFAPI CRUFLPROXY_MercServ(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_DA(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_DC(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_DF(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_PrecoLiquido(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_IVA(int32_t Apontador);

/* Document totals. */
UFEXTERN double UFAPI CRUFLPROXY_TotalAPagar(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalAcertos(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDA(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDC(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDF(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDescontos(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDespesasAdicionais(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalDiferencasCalculos(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIVADespesasAdicionais(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIva(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIvaDiferencasCalculos(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalOutrosServ(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalPortes(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalMercServ(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIvaPortes(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIvaOutrosServ(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIvaMerc(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_TotalIvaServ(int32_t Apontador);

/* VAT brackets, 1 the lowest rate; -1.0 when there are fewer brackets. */
UFEXTERN double UFAPI CRUFLPROXY_Taxa1(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Taxa2(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Taxa3(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Taxa4(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Incidencia1(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Incidencia2(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Incidencia3(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_Incidencia4(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_ValorIva1(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_ValorIva2(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_ValorIva3(int32_t Apontador);
UFEXTERN double UFAPI CRUFLPROXY_ValorIva4(int32_t Apontador);
/* The movement of article type TipoLinha (10 to 29 [TipoLinha]) in
   bracket 1; -1.0 without a bracket or for another type. */
UFEXTERN double UFAPI CRUFLPROXY_MovimentoTipoArtigo1(int32_t Apontador, int32_t TipoLinha);

/* ---- report functions exported by name (block: a UFParameterBlock) ----
 * The table of UFGetFunctionDefStrings lists these and CRWInsereLinhaDoc,
 * CRWTotalAdiantamentos and CRWTotalIvaAdiantamentos, which it alone
 * reaches.  Their parameters, codes and results: the reference, by the
 * same names.  CRWInsereLinha takes nine Numbers, the ninth the additional
 * expenses, though its template and example show eight. */

UFEXTERN int32_t UFAPI CRWAlocaTotais(void *block);
UFEXTERN int32_t UFAPI CRWInicializaTotais(void *block);
UFEXTERN int32_t UFAPI CRWLibertaTotais(void *block);
UFEXTERN int32_t UFAPI CRWInsereLinha(void *block);
UFEXTERN int32_t UFAPI CRWCalculaTotais(void *block);
UFEXTERN int32_t UFAPI CRWTotalMercServ(void *block);
UFEXTERN int32_t UFAPI CRWTotalDescontos(void *block);
UFEXTERN int32_t UFAPI CRWTotalPortes(void *block);
UFEXTERN int32_t UFAPI CRWTotalOutrosServ(void *block);
UFEXTERN int32_t UFAPI CRWTotalIva(void *block);
UFEXTERN int32_t UFAPI CRWTotalAcertos(void *block);
UFEXTERN int32_t UFAPI CRWTotalDA(void *block);
UFEXTERN int32_t UFAPI CRWTotalDC(void *block);
UFEXTERN int32_t UFAPI CRWTotalDF(void *block);
UFEXTERN int32_t UFAPI CRWTaxa1(void *block);
UFEXTERN int32_t UFAPI CRWTaxa2(void *block);
UFEXTERN int32_t UFAPI CRWTaxa3(void *block);
UFEXTERN int32_t UFAPI CRWTaxa4(void *block);
UFEXTERN int32_t UFAPI CRWIncidencia1(void *block);
UFEXTERN int32_t UFAPI CRWIncidencia2(void *block);
UFEXTERN int32_t UFAPI CRWIncidencia3(void *block);
UFEXTERN int32_t UFAPI CRWIncidencia4(void *block);
UFEXTERN int32_t UFAPI CRWValorIva1(void *block);
UFEXTERN int32_t UFAPI CRWValorIva2(void *block);
UFEXTERN int32_t UFAPI CRWValorIva3(void *block);
UFEXTERN int32_t UFAPI CRWValorIva4(void *block);
UFEXTERN int32_t UFAPI CRWMovimentoTipoArtigo1(void *block);
UFEXTERN int32_t UFAPI CRWTotalAPagar(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaMerc(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaServ(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaPortes(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaOutrosServ(void *block);
UFEXTERN int32_t UFAPI CRWTotalDespesasAdicionais(void *block);
UFEXTERN int32_t UFAPI CRWTotalDiferencasCalculos(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaDespesasAdicionais(void *block);
UFEXTERN int32_t UFAPI CRWTotalIvaDiferencasCalculos(void *block);
UFEXTERN int32_t UFAPI CRWPrecoLiquido(void *block);
UFEXTERN int32_t UFAPI CRWMercServ(void *block);
UFEXTERN int32_t UFAPI CRWDA(void *block);
UFEXTERN int32_t UFAPI CRWDC(void *block);
UFEXTERN int32_t UFAPI CRWDF(void *block);
UFEXTERN int32_t UFAPI CRWIVA(void *block);
UFEXTERN int32_t UFAPI CRWArredonda(void *block);
/* String: a whole number in digits, at most 10 characters. */
UFEXTERN int32_t UFAPI CRWParaTexto(void *block);
/* String: the amount in words, at most 255 characters. */
UFEXTERN int32_t UFAPI CRWParaExtenso(void *block);
/* String: the EAN-13 font text, at most 16 characters. */
UFEXTERN int32_t UFAPI CRWCodBarrasEAN13(void *block);

#ifdef __cplusplus
}
#endif

#endif
