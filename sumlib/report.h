/*
 * sumlib's report functions, declared for the table in tables.cpp.
 * Functions exported by name are declared with UF_EXPORT; the others live in
 * namespace sumlib and are reachable only through the table.
 */
#ifndef SUMLIB_REPORT_H
#define SUMLIB_REPORT_H

#include <cstdint>

#include "frame/uf_config.h"

/* ---- rounding ---- */
UF_EXPORT int32_t UF_STDCALL CRWArredonda(void *block);

/* ---- totals ---- */
UF_EXPORT int32_t UF_STDCALL CRWAlocaTotais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWInicializaTotais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWLibertaTotais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWInsereLinha(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCalculaTotais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalMercServ(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDescontos(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalPortes(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalOutrosServ(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIva(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalAcertos(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDA(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDC(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDF(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTaxa1(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTaxa2(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTaxa3(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTaxa4(void *block);
UF_EXPORT int32_t UF_STDCALL CRWIncidencia1(void *block);
UF_EXPORT int32_t UF_STDCALL CRWIncidencia2(void *block);
UF_EXPORT int32_t UF_STDCALL CRWIncidencia3(void *block);
UF_EXPORT int32_t UF_STDCALL CRWIncidencia4(void *block);
UF_EXPORT int32_t UF_STDCALL CRWValorIva1(void *block);
UF_EXPORT int32_t UF_STDCALL CRWValorIva2(void *block);
UF_EXPORT int32_t UF_STDCALL CRWValorIva3(void *block);
UF_EXPORT int32_t UF_STDCALL CRWValorIva4(void *block);
UF_EXPORT int32_t UF_STDCALL CRWMovimentoTipoArtigo1(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalAPagar(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaMerc(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaServ(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaPortes(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaOutrosServ(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDespesasAdicionais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalDiferencasCalculos(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaDespesasAdicionais(void *block);
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaDiferencasCalculos(void *block);
UF_EXPORT int32_t UF_STDCALL CRWPrecoLiquido(void *block);
UF_EXPORT int32_t UF_STDCALL CRWMercServ(void *block);
UF_EXPORT int32_t UF_STDCALL CRWDA(void *block);
UF_EXPORT int32_t UF_STDCALL CRWDC(void *block);
UF_EXPORT int32_t UF_STDCALL CRWDF(void *block);
UF_EXPORT int32_t UF_STDCALL CRWIVA(void *block);
namespace sumlib {
int32_t UF_STDCALL CRWInsereLinhaDoc(void *block);
int32_t UF_STDCALL CRWTotalAdiantamentos(void *block);
int32_t UF_STDCALL CRWTotalIvaAdiantamentos(void *block);
}  // namespace sumlib

/* ---- text and bar codes ---- */
UF_EXPORT int32_t UF_STDCALL CRWParaTexto(void *block);
UF_EXPORT int32_t UF_STDCALL CRWParaExtenso(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCodBarrasEAN13(void *block);

#endif
