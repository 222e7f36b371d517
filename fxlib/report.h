/*
 * The report functions that only fxlib's table reaches; those also
 * exported by name are declared in fxlib.h.
 */
#ifndef FXLIB_REPORT_H
#define FXLIB_REPORT_H

#include <cstdint>

#include "uf_engine.h"

namespace fxlib {
int32_t UFAPI CRWNomeDivisaBase(void *block);
int32_t UFAPI CRWNomeDivisaAlt(void *block);
int32_t UFAPI CRWCasasDecimaisMBase(void *block);
int32_t UFAPI CRWCasasDecimaisMTrab(void *block);
int32_t UFAPI CRWCasasDecimaisMAlt(void *block);
}  // namespace fxlib

#endif
