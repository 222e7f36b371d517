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

/* ---- text and bar codes ---- */
UF_EXPORT int32_t UF_STDCALL CRWParaTexto(void *block);
UF_EXPORT int32_t UF_STDCALL CRWParaExtenso(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCodBarrasEAN13(void *block);

#endif
