/*
 * monlib's arredonda: rounding variant B, exported for the host
 * application.
 */
#include "frame/frame.h"
#include "frame/rounding.h"

UF_EXPORT double UF_STDCALL arredonda(double value, int32_t decimals) {
    return frame::arredonda_b(value, frame::low16(decimals));
}
