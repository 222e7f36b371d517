/*
 * The nine report-engine entry points, identical in every library.  They
 * hold no state: the tables are constant data, and nothing in these
 * libraries belongs to a print job (totals records and currency settings
 * outlive it).  On Windows, the DLL's own entry point too.
 */
#include "frame/frame.h"
#include "frame/threads.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace frame {
const char *const kErrorTable[1] = {"no error"};
}

int32_t UFAPI UFInitialize(void) { return 0; }

int32_t UFAPI UFTerminate(void) { return 0; }

int32_t UFAPI UFGetVersion(void) { return frame::kVersion; }

const UFTableHeader *UFAPI UFGetFunctionDefStrings(void) { return frame::kLibraryTables.definitions; }

const UFTableHeader *UFAPI UFGetFunctionTemplates(void) { return frame::kLibraryTables.templates; }

const UFTableHeader *UFAPI UFGetFunctionExamples(void) { return frame::kLibraryTables.examples; }

void UFAPI UFStartJob(uint32_t /*job*/) {}

void UFAPI UFEndJob(uint32_t /*job*/) {}

/* The error table has one entry; any other index gets it too rather than a
   read past the table. */
const char *UFAPI UFErrorRecovery(const UFErrorRecord *record, uint32_t /*unused*/) {
    uint16_t index;
    std::memcpy(&index, reinterpret_cast<const unsigned char *>(record) + 2, sizeof index);
    return frame::kErrorTable[index < std::size(frame::kErrorTable) ? index : 0];
}

#if defined(_WIN32)
/* The DLL's entry point itself: the libraries need no C runtime start-up
   (no object of theirs is constructed at load, nothing runs at exit).  A
   thread's block goes with the thread.  When the host unloads the library
   (no reserved argument) it can reach none of its records or texts any
   more, so everything is given back; when the process ends, nothing is:
   the host may still release a record or read a text from its own exit
   handlers. */
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_THREAD_DETACH) {
        frame::release_thread_block();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        frame::release_everything();
    }
    return TRUE;
}
#endif
