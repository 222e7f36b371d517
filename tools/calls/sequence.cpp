/*
 * Numbers a comparison's scripts: first the probe scripts that probe_scripts makes once per
 * catalogue and flags, then random scripts. Each random script's seed is derived from the run seed
 * and its index alone, so script_of can rebuild any script without the ones before it.
 * run_sequence plays the whole sequence against two sides.
 */
#include "tools/calls/sequence.h"

#include "tools/calls/probes.h"

namespace calls {
namespace {

// Scrambles a 64-bit value so that nearby inputs, such as consecutive k, give unrelated outputs.
uint64_t splitmix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

long probe_count(const Catalogue &c, bool cautious, bool sweeps) {
    return static_cast<long>(probe_scripts(c, cautious, sweeps).size());
}

void script_of(const Catalogue &c, uint64_t seed, long k, bool cautious, bool sweeps, Script &out) {
    const std::vector<ProbeScript> &probes = probe_scripts(c, cautious, sweeps);
    if (k < static_cast<long>(probes.size())) {
        out = probes[static_cast<std::size_t>(k)].script;
        return;
    }
    // Rebases k so that 0 is the first random script.
    k -= static_cast<long>(probes.size());
    uint64_t random = splitmix64(seed ^ splitmix64(static_cast<uint64_t>(k)));
    if (random == 0) random = 1;  // the one state xorshift never leaves
    c.script(random, cautious, out);
}

const char *probe_name(const Catalogue &c, long k, bool cautious, bool sweeps) {
    const std::vector<ProbeScript> &probes = probe_scripts(c, cautious, sweeps);
    return k >= 0 && k < static_cast<long>(probes.size()) ? probes[static_cast<std::size_t>(k)].name : nullptr;
}

void run_sequence(const Catalogue &c, uint64_t seed, long calls, bool sweeps, Side &left, Side &right, Tally &tally,
                  const std::function<void(const Difference &)> &report) {
    for (const ProbeScript &p : probe_scripts(c, false, sweeps)) run(c, p.script, left, right, tally, report);
    Script script;
    // Random indices start past the full probe list, sweeps included, matching script_of called
    // with sweeps true below; the loop stops once the tally reaches `calls`.
    for (long k = probe_count(c, false); tally.calls < calls; ++k) {
        script_of(c, seed, k, false, true, script);
        run(c, script, left, right, tally, report);
    }
}

}  // namespace calls
