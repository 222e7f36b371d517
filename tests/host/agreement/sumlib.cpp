/* Compiles only while include/sumlib.h declares every function it shares
   with sumlib's own declarations with the same type: C++ refuses two
   declarations of one C function that differ. */
#include "sumlib.h"
#include "sumlib/report.h"
#include "sumlib/totais_exports.h"
