/*
 * A comparison side in its own child process: it loads one copy of the
 * library, puts the call sequence (tools/calls/sequence.h) to it from the
 * script it is told, notes every call before making it and sends each
 * script's results once it has run (records.h).  It knows nothing of the
 * parent that compares.
 */
#ifndef UFHOST_COMPARE_CHILD_H
#define UFHOST_COMPARE_CHILD_H

#include <string>
#include <vector>

namespace ufhost {

/* "--compare-side FILE --library L --seed S --from K --cases N [--all]
   --pipe P --board B", as the comparison starts it; the exit status. */
int compare_side(const std::vector<std::string> &args);

}  // namespace ufhost

#endif
