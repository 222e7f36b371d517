/*
 * The one call sequence every comparison puts: first the probes (fixed
 * scripts, each trying one case, probes.h), then scripts of random calls
 * from a seed.  Script k is computed alone, from the seed and k, so a side
 * started again at k puts what it would have put; ufhost --compare, the
 * 32-bit DLL runner and the hostile-environment test all put it.
 */
#ifndef CALLS_SEQUENCE_H
#define CALLS_SEQUENCE_H

#include <cstdint>

#include "tools/calls/calls.h"

namespace calls {

/* How many scripts of probes come before the random scripts; cautious
   ones leave out the probes of inputs the old libraries are known to
   misbehave on; without `sweeps`, the probes of single cases alone. */
long probe_count(const Catalogue &c, bool cautious, bool sweeps = true);

/* Script k: probe k, then random script k - probe_count. */
void script_of(const Catalogue &c, uint64_t seed, long k, bool cautious, bool sweeps, Script &out);

/* What script k tries: the probe's name, or null for a random script. */
const char *probe_name(const Catalogue &c, long k, bool cautious, bool sweeps = true);

/* The sequence put to two sides in this process, script by script from
   the first probe: every probe (but the sweeps of many scripts, unless
   `sweeps`), then random scripts until at least `calls` calls were made in
   all; not cautious, every input there is. */
void run_sequence(const Catalogue &c, uint64_t seed, long calls, bool sweeps, Side &left, Side &right, Tally &tally,
                  const std::function<void(const Difference &)> &report);

}  // namespace calls

#endif
