/*
 * The report functions that only sumlib's table reaches; those also
 * exported by name are declared in sumlib.h.
 */
#ifndef SUMLIB_REPORT_H
#define SUMLIB_REPORT_H

#include <cstdint>

#include "uf_engine.h"

namespace sumlib {
int32_t UFAPI CRWInsereLinhaDoc(void *block);
int32_t UFAPI CRWTotalAdiantamentos(void *block);
int32_t UFAPI CRWTotalIvaAdiantamentos(void *block);
}  // namespace sumlib

#endif
