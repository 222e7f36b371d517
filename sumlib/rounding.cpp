/*
 * sumlib's rounding exports: arredonda (variant A) for the host
 * application, its proxy twin, and the report function CRWArredonda.
 */
#include "frame/frame.h"
#include "frame/rounding.h"
#include "sumlib/report.h"

UF_EXPORT double UF_STDCALL arredonda(double value, int32_t decimals) {
    return frame::arredonda_a(value, frame::low16(decimals));
}

UF_EXPORT double UF_STDCALL CRUFLPROXY_Arredonda(double value, int32_t decimals) {
    return frame::arredonda_a(value, frame::low16(decimals));
}

UF_EXPORT int32_t UF_STDCALL CRWArredonda(void *block) {
    return frame::report<frame::Amount, frame::Short>(block, frame::arredonda_a);
}
