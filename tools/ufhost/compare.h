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

#include <iosfwd>

#include "tools/ufhost/compare_options.h"
#include "tools/ufhost/compare_result.h"

namespace ufhost {

/* Runs the comparison: what it found (compare_result.h), its status
   among them.  Messages of its own (a file that cannot be loaded, a
   progress line when options.progress) go to err. */
Comparison compare(const CompareOptions &options, std::ostream &err);

/* compare(), then print_report() on out; the status.  0 when nothing
   differed and nothing crashed, 1 when something did, 2 when a file cannot
   be loaded or the two are not the same library. */
int compare_libraries(const CompareOptions &options, std::ostream &out, std::ostream &err);

}  // namespace ufhost

#endif
