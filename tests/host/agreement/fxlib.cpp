/* Compiles only while include/fxlib.h declares every function it shares
   with fxlib's own declarations with the same type. */
#include "fxlib.h"
#include "fxlib/exports.h"
