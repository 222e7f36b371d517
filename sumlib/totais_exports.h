/*
 * The totals engine's plain exports (for the host application) and proxy
 * functions (for the proxy layer).  Handles are 32-bit integers, amounts
 * doubles; nothing is scaled.
 */
#ifndef SUMLIB_TOTAIS_EXPORTS_H
#define SUMLIB_TOTAIS_EXPORTS_H

#include <cstdint>

#include "frame/uf_config.h"

/* ---- plain exports ---- */
UF_EXPORT int32_t UF_STDCALL AlocaTotais(void);
/* Returns 1 for any handle. */
UF_EXPORT int32_t UF_STDCALL InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva,
                                              int32_t TipoDesc, int32_t ArredValores, int32_t ArredIva);
/* Returns liberta_totais's result unchanged. */
UF_EXPORT int32_t UF_STDCALL LibertaTotais(int32_t Apontador);
/* Takes one discount and a VAT code; its proxy twin takes three discounts and no code. */
UF_EXPORT int32_t UF_STDCALL InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit,
                                         double DescArt, double Qnt, const char *CodIva,
                                         double DespesasAdicionais);
/* Needs no handle and reads no record. */
UF_EXPORT double UF_STDCALL CalculaDescontoTotal(double DescArt1, double DescArt2, double DescArt3);
/* Returns 0 for any handle. */
UF_EXPORT int32_t UF_STDCALL CalculaTotais(int32_t Apontador);

/* From here down to IncidenciaServicos each reader takes a handle and returns one double taken
   from the record or computed from it. */
UF_EXPORT double UF_STDCALL TotalAPagar(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalAcertos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalAdiantamentos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDA(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDC(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDF(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDescontos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDespesasAdicionais(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalDiferencasCalculos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIVAAdiantamentos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIVADespesasAdicionais(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIva(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIvaDiferencasCalculos(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIvaOutrosServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalIvaPortes(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalOutrosServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL TotalPortes(int32_t Apontador);
/* This one and the next two read the last line's values (LinhaDA, LinhaDC, LinhaDF), not the
   document totals of the same letters. */
UF_EXPORT double UF_STDCALL DescontoArtigo(int32_t Apontador);
UF_EXPORT double UF_STDCALL DescontoCliente(int32_t Apontador);
UF_EXPORT double UF_STDCALL DescontoFinanceiro(int32_t Apontador);
/* TipoLinha is passed on to total_iva_artigos as it is. */
UF_EXPORT double UF_STDCALL TotalIvaArtigos(int32_t Apontador, int32_t TipoLinha);
UF_EXPORT double UF_STDCALL TotalIvaTodosArtigos(int32_t Apontador);
/* Computed by total_merc_serv, not read from a stored field. */
UF_EXPORT double UF_STDCALL TotalMercServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL IncidenciaVendas(int32_t Apontador);
UF_EXPORT double UF_STDCALL IncidenciaServicos(int32_t Apontador);
/* The document values record (216 bytes) and the VAT code block (four
   3-byte slots). */
UF_EXPORT int16_t UF_STDCALL ValoresTotaisDocumento(int32_t Apontador, void *Valores, char *CodigosIva);
/* The last-line values record (56 bytes). */
UF_EXPORT int16_t UF_STDCALL ValoresUltimaLinha(int32_t Apontador, void *Valores);

/* ---- proxy functions ---- */
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_AlocaTotais(void);
/* Forwards to InicializaTotais and so also returns 1 for any handle. */
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva,
                                                         int32_t TipoDesc, int32_t ArredValores, int32_t ArredIva);
/* Takes three separate discounts and no VAT code, unlike InsereLinha; returns 0. */
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit,
                                                    double DescArt1, double DescArt2, double DescArt3, double Qnt,
                                                    double DespesasAdicionais);
/* Forwards to CalculaTotais and returns its 0. */
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_CalculaTotais(int32_t Apontador);
/* Returns liberta_totais's result unchanged, like LibertaTotais. */
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_LibertaTotais(int32_t Apontador);

/* This group reads the last line inserted: merchandise value, the three discounts, net price and
   VAT. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_MercServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_DA(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_DC(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_DF(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_PrecoLiquido(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_IVA(int32_t Apontador);

/* Document totals; the same fields the plain exports of the same names read. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalAPagar(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalAcertos(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDA(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDC(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDF(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDescontos(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDespesasAdicionais(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDiferencasCalculos(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIVADespesasAdicionais(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIva(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaDiferencasCalculos(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalOutrosServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalPortes(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalMercServ(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaPortes(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaOutrosServ(int32_t Apontador);
/* This one and the next ignore the handle and always return 0.0. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaMerc(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaServ(int32_t Apontador);

/* Taxa, Incidencia and ValorIva 1 to 4 read the bracket with that 1-based number through
   ler_escalao. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa1(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa2(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa3(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa4(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia1(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia2(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia3(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia4(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva1(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva2(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva3(int32_t Apontador);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva4(int32_t Apontador);
/* TipoLinha outside 10 to 29 gives -1. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_MovimentoTipoArtigo1(int32_t Apontador, int32_t TipoLinha);

#endif
