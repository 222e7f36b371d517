/*
 * ufhost --compare OLD NEW: the check before one library file replaces
 * another.  Both copies get the same calls (tools/calls: first the probes
 * at every threshold and special case, then scripts of random calls; every
 * plain and proxy export, every table row, whole totals documents, set-ups
 * and conversions, texts), each copy in a child
 * process of its own (process.h) that notes every call before making it
 * and sends each script's results once it has run (records.h).  The parent
 * compares the two streams result by result, reports each difference with
 * the call and both results, and a crash of either side with the call that
 * caused it; then both sides start again at the next script and the
 * comparison goes on.
 */
#ifndef UFHOST_COMPARE_H
#define UFHOST_COMPARE_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/calls/calls.h"

namespace ufhost {

struct CompareOptions {
    std::string old_file, new_file;
    std::string library;  // the catalogue's library; from the file names when empty
    long cases = 1000;    // random scripts, after the probes
    uint64_t seed = 1;
    bool all = false;       // also the inputs the old libraries are known to misbehave on
    long show = 50;         // differences shown in full; the rest are counted
    long timeout = 60;      // seconds one script may take before its side is stopped; 0: no limit
    bool progress = false;  // a progress line on standard error
};

/* The options after "--compare"; false and a message for bad usage. */
bool parse_compare_options(const std::vector<std::string> &args, CompareOptions &options, std::string &error);

/* Runs the comparison and reports on out.  0 when nothing differed and
   nothing crashed, 1 when something did, 2 when a file cannot be loaded or
   the two are not the same library. */
int compare_libraries(const CompareOptions &options, std::ostream &out, std::ostream &err);

/* The side process: "--compare-side FILE --library L --seed S --from K
   --cases N [--all] --pipe P", as compare_libraries starts it. */
int compare_side(const std::vector<std::string> &args);

/* How many scripts of probes (tools/calls/probes.h) come before the random
   scripts. */
long probe_count(const calls::Catalogue &c, bool cautious);

/* Script k of a comparison: the probes first, then the random scripts.
   Each random script draws from a random source of its own, so a side
   started again at script k puts what it would have put. */
void script_of(const calls::Catalogue &c, uint64_t seed, long k, bool cautious, calls::Script &out);

}  // namespace ufhost

#endif
