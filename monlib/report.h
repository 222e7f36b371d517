/*
 * The report functions that only monlib's table reaches; those also
 * exported by name are declared in monlib.h.
 */
#ifndef MONLIB_REPORT_H
#define MONLIB_REPORT_H

#include <cstdint>

#include "uf_engine.h"

namespace monlib {
int32_t UFAPI CRWConverteMTrbMBase(void *block);
int32_t UFAPI CRWNomeMoedaAlt(void *block);
int32_t UFAPI CRWCasasDecimaisMBase(void *block);
int32_t UFAPI CRWCasasDecimaisMTrab(void *block);
int32_t UFAPI CRWCasasDecimaisMAlt(void *block);
}  // namespace monlib

#endif
