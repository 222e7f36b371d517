/*
 * The nine report-engine entry points, identical in every library.  They
 * hold no state: the tables are constant data and the job hooks are the
 * library's own.
 */
#include "frame/frame.h"

namespace frame {
const char *const kErrorTable[1] = {"no error"};
}

UF_EXPORT int32_t UF_STDCALL UFInitialize(void) { return 0; }

UF_EXPORT int32_t UF_STDCALL UFTerminate(void) { return 0; }

UF_EXPORT int32_t UF_STDCALL UFGetVersion(void) { return frame::kVersion; }

UF_EXPORT const frame::TableHeader *UF_STDCALL UFGetFunctionDefStrings(void) {
    return frame::kLibraryTables.definitions;
}

UF_EXPORT const frame::TableHeader *UF_STDCALL UFGetFunctionTemplates(void) {
    return frame::kLibraryTables.templates;
}

UF_EXPORT const frame::TableHeader *UF_STDCALL UFGetFunctionExamples(void) {
    return frame::kLibraryTables.examples;
}

UF_EXPORT void UF_STDCALL UFStartJob(uint32_t value) { frame::job_start(value); }

UF_EXPORT void UF_STDCALL UFEndJob(uint32_t value) { frame::job_end(value); }

/* The error table has one entry; any other index gets it too rather than a
   read past the table. */
UF_EXPORT const char *UF_STDCALL UFErrorRecovery(const void *record, uint32_t /*unused*/) {
    uint16_t index;
    std::memcpy(&index, static_cast<const unsigned char *>(record) + 2, sizeof index);
    return frame::kErrorTable[index < std::size(frame::kErrorTable) ? index : 0];
}
