/*
 * What a comparison is asked to do (ufhost --compare OLD NEW ...): the
 * driver, its sides and its report all read it.
 */
#ifndef UFHOST_COMPARE_OPTIONS_H
#define UFHOST_COMPARE_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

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
    bool quick = false;     // the probes of single cases, not their sweeps, and kQuickCases scripts
};

/* A quick comparison's random scripts, unless --cases says otherwise. */
constexpr long kQuickCases = 50;

/* The options after "--compare"; false and a message for bad usage. */
bool parse_compare_options(const std::vector<std::string> &args, CompareOptions &options, std::string &error);

}  // namespace ufhost

#endif
