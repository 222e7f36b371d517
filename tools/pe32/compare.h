/*
 * The comparison of a 32-bit DLL with the i386 Linux build of its source
 * (pe32run compare).
 */
#ifndef PE32_COMPARE_H
#define PE32_COMPARE_H

#include <cstdint>
#include <string>

namespace pe32 {

struct CompareOptions {
    std::string dll;             // sumlib.dll, monlib.dll or fxlib.dll
    std::string so;              // the same library built for i386 Linux
    long calls = 100000;         // in the default environment, the probes' included
    long calls_hostile = 20000;  // in each of the others, the probes' but their sweeps included
    bool hostile = true;
    uint64_t seed = 0x5EED5EED5EED5EEDull;
    bool force_relocation = false;
    std::string maps;  // where to note the DLL's place, for scan-x87
};

/* 0 when nothing differs and every export and row was called; 1 when
   something did; 2 when the libraries could not be loaded. */
int compare(const CompareOptions &options);

}  // namespace pe32

#endif
