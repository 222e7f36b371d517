/*
 * The KERNEL32.dll and msvcrt.dll functions that loaded DLLs import, written
 * for a single-threaded i386 Linux host, and the fake thread environment
 * block (TEB) that %fs points at while DLL code runs.
 *
 * Only what the DLLs' start-up and report functions reach is implemented.
 * Every other import still binds: to a stub made for it that prints
 * "pe32: unimplemented import DLL!Name" and aborts, so nothing the registry
 * lacks can ever return quietly.
 */
#ifndef PE32_WIN32_STUBS_H
#define PE32_WIN32_STUBS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pe32 {

struct StubInfo {
    const char *dll;  // lower case: "kernel32.dll", "msvcrt.dll"
    const char *name;
    void *address;  // the function, or the object of a data import
    bool data;      // a variable (msvcrt's _iob, __mb_cur_max), not a function
};

/* Every implemented import. */
const std::vector<StubInfo> &stub_table();
/* The implemented DLL!name, or nullptr.  DLL names compare case-insensitively. */
const StubInfo *find_stub(std::string_view dll, std::string_view name);
/* Whether dll is one the registry stands in for (so GetModuleHandle finds it). */
bool is_stub_dll(std::string_view dll);

/* A function that reports "pe32: unimplemented import <dll>!<what>" and
   aborts; one per label, kept for the life of the process. */
void *abort_stub(std::string_view dll, std::string_view what);

/* A thunk that counts its calls and jumps to target; label names it in
   import_call_counts(). */
void *counting_thunk(std::string_view label, void *target);
struct ImportCount {
    std::string label;
    uint32_t calls;
};
std::vector<ImportCount> import_call_counts();

/* Points %fs at a fake TEB for the calling thread (once), so DLL code can
   read its NT_TIB self pointer, last error, TLS slots and implicit TLS. */
bool ensure_thread_environment(std::string &error);
/* NT_TIB StackBase/StackLimit: the stack DLL code runs on. */
void set_teb_stack(const void *limit, const void *base);

/* Implicit TLS (IMAGE_TLS_DIRECTORY): indices into the array at TEB+0x2C. */
int allocate_implicit_tls(void *block);  // -1 when none is free
void release_implicit_tls(int index);

/* Functions that DLLs registered for process exit with msvcrt's atexit or
   _onexit, newest first, each through call32; run once.  False when one
   broke the calling convention or trapped. */
bool run_exit_functions(std::string &error);

}  // namespace pe32

#endif
