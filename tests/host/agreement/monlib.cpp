/* Compiles only while include/monlib.h declares every function it shares
   with monlib's own declarations with the same type. */
#include "monlib.h"
#include "monlib/exports.h"
