/*
 * Implements the Windows side that loaded 32-bit DLLs see: kernel32 and msvcrt functions and data
 * objects written against the host, a fake TEB and PEB reached through %fs, and machine code
 * generated at run time for imports that are absent or counted. Import binding asks find_stub and
 * is_stub_dll, and falls back to abort_stub or wraps a target with counting_thunk;
 * import_call_counts later sums the counting records. ensure_thread_environment must succeed
 * before DLL code runs, because the TEB it maps holds the last error, the TlsAlloc slots and the
 * implicit TLS array that allocate_implicit_tls fills. All state is process-wide and meant for one
 * thread: only the thread that built the TEB may run DLL code, and only the arena and its records
 * sit behind a mutex. run_exit_functions calls what atexit and _onexit recorded, newest first,
 * through call32.
 */
#include "tools/pe32/win32_stubs.h"

#include <asm/ldt.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "tools/pe32/call32.h"
#include "tools/pe32/pe_image.h"

// DLL code calls these with the stack aligned to 4 bytes only, while this
// compiler assumes 16 at every function entry and may spill SSE registers
// with aligned moves: every entry point realigns.  Every one is noexcept
// too: an exception must never unwind through DLL frames, so running out
// of memory in a stub ends the process instead.
#define PE32_WINAPI __attribute__((stdcall, force_align_arg_pointer))
// msvcrt entries are cdecl, so the caller pops the arguments, while the stdcall kernel32 entries
// pop their own; giving a stub the wrong macro leaves the DLL's stack off by the argument bytes
// after every call.
#define PE32_CDECL __attribute__((cdecl, force_align_arg_pointer))

namespace pe32 {
namespace {

using BOOL = int32_t;
using DWORD = uint32_t;
using HANDLE = void *;

// Win32 error codes that the stubs store in the TEB's last-error word for GetLastError to hand
// back.
constexpr DWORD kErrorInvalidParameter = 87, kErrorModNotFound = 126, kErrorProcNotFound = 127,
                kErrorInvalidAddress = 487, kErrorNotEnoughMemory = 8;

// ---------------------------------------------------------------------------
// The fake TEB.  DLL code reaches it through %fs: the MinGW start-up code
// reads NT_TIB.Self (fs:0x18) and NT_TIB.StackBase to tell threads apart;
// implicit TLS goes through ThreadLocalStoragePointer.  The layout offsets
// are those of the 32-bit TEB.
// ---------------------------------------------------------------------------
constexpr uint32_t kTebExceptionList = 0x00, kTebStackBase = 0x04, kTebStackLimit = 0x08, kTebSelf = 0x18,
                   kTebProcessId = 0x20, kTebThreadId = 0x24, kTebTlsPointer = 0x2C, kTebPeb = 0x30,
                   kTebLastError = 0x34, kTebTlsSlots = 0xE10;
// The %fs segment limit is kTebBytes - 1, so every offset used through it must fit below 0x2000;
// the PEB lives in the extra page mapped just past this size.
constexpr uint32_t kTebBytes = 0x2000;
// 64 pointers from 0xE10 end at 0xF10, short of the implicit TLS array at 0x1000.
constexpr uint32_t kTlsSlots = 64;              // TlsAlloc's slots, as on Windows
// 64 pointers from 0x1000 end at 0x1100, inside the TEB mapping; TEB word 0x2C points at this
// array, so an image's implicit TLS finds its block by the index it was given.
constexpr uint32_t kImplicitTls = 64;           // images with a TLS directory
constexpr uint32_t kImplicitTlsArray = 0x1000;  // inside the TEB mapping, past the TEB proper
// Offsets into the 32-bit PEB; only these two fields are filled, the rest of the page stays zero.
constexpr uint32_t kPebBeingDebugged = 0x02, kPebProcessHeap = 0x18;

// Null until ensure_thread_environment succeeds; set_last_error, GetLastError and the implicit TLS
// helpers check it and do nothing, or report failure, before then.
uint8_t *g_teb = nullptr;
// The thread and process that own the TEB, compared on each ensure_thread_environment call to
// catch a forked child or a second thread.
pid_t g_teb_thread = 0;
pid_t g_teb_process = 0;
// Zero-initialised globals, so every slot starts free.
bool g_tls_slot_used[kTlsSlots];
bool g_implicit_tls_used[kImplicitTls];

// Reads or writes the 32-bit word at offset inside the TEB; g_teb must already be set.
uint32_t &teb_word(uint32_t offset) { return *reinterpret_cast<uint32_t *>(g_teb + offset); }
void **tls_slots() { return reinterpret_cast<void **>(g_teb + kTebTlsSlots); }
void **implicit_tls() { return reinterpret_cast<void **>(g_teb + kImplicitTlsArray); }

// Before the TEB exists the code is dropped, so GetLastError returns 0 then.
void set_last_error(DWORD code) {
    if (g_teb) teb_word(kTebLastError) = code;
}

// Pointers are 32 bits on i386, so the cast loses nothing there.
uint32_t u32(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Fake module handles for the DLLs the registry stands in for, and for the
// absent executable.  They point at zeroed memory, not at PE headers.
struct FakeModule {
    const char *dll;
    // The address of body is the HMODULE handed out; 64 zeroed bytes are what DLL code finds there
    // if it reads it.
    alignas(16) unsigned char body[64];
};
// The third entry stands for the executable and is reachable only through GetModuleHandle(NULL),
// since module_handle skips it by name.
FakeModule g_fake_modules[] = {{"kernel32.dll", {}}, {"msvcrt.dll", {}}, {"pe32run.exe", {}}};
FakeModule &g_fake_exe = g_fake_modules[2];

// ASCII-only: bytes 0x80 and above pass unchanged, whatever the host locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "C:\\x\\KERNEL32" -> "kernel32.dll", as LoadLibrary and GetModuleHandle
// complete a name without an extension.
std::string module_key(std::string_view name) {
    // Both separators count, so "a/b\\Foo.DLL" keeps only "Foo.DLL" before lowering to "foo.dll".
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    std::string key = lower(name);
    // Only a name with no dot anywhere gains ".dll": "msvcrt" becomes "msvcrt.dll", while "fx.lib"
    // stays as it is.
    if (key.find('.') == std::string::npos) key += ".dll";
    return key;
}

// Flushes before abort(), which ends the process without running destructors or flushing stdio.
[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "pe32: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// ---------------------------------------------------------------------------
// Generated code: abort stubs and counting thunks, in an executable arena.
// The arena stays writable and executable: thunks are made on demand while
// images load, and it holds no DLL code.
// ---------------------------------------------------------------------------
std::mutex g_arena_lock;
// The current 64 KiB chunk; earlier chunks are never unmapped, because stubs handed out from them
// stay bound in import tables.
uint8_t *g_arena = nullptr;
uint32_t g_arena_used = 0, g_arena_size = 0;

// Bump allocator; callers must hold g_arena_lock, as abort_stub and counting_thunk do.
uint8_t *arena_alloc(uint32_t bytes) {
    // Rounds to 16 bytes: a request of 24 takes 32, one of 16 takes 16.
    bytes = (bytes + 15) & ~15u;
    // When the chunk lacks room a fresh one is mapped and the old chunk's tail is abandoned;
    // requests here are at most 24 bytes, far below the chunk size.
    if (!g_arena || g_arena_used + bytes > g_arena_size) {
        const uint32_t size = 64 * 1024;
        void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Aborts rather than returning null, since abort_stub and counting_thunk return a bare
        // pointer with no error path.
        if (p == MAP_FAILED) fail("cannot map memory for import stubs");
        g_arena = static_cast<uint8_t *>(p);
        g_arena_used = 0;
        g_arena_size = size;
    }
    uint8_t *out = g_arena + g_arena_used;
    g_arena_used += bytes;
    return out;
}

void emit8(uint8_t *&p, uint8_t v) { *p++ = v; }
// memcpy writes the little-endian word without any alignment demand on p.
void emit32(uint8_t *&p, uint32_t v) {
    std::memcpy(p, &v, 4);
    p += 4;
}

// The stub pushes the label on top of the DLL's return address, so the
// caller's address arrives as a second argument.
[[noreturn]] PE32_CDECL void pe32_unimplemented_import(const char *label, uint32_t return_address) noexcept {
    // At entry the stack holds the stub's own return address, the label, then the DLL's return
    // address; cdecl reads the last two as the arguments. With the DLL's return address at
    // 0x10001234 in an image based at 0x10000000, the second line ends "+0x1234".
    std::fprintf(stderr, "pe32: unimplemented import %s\n", label);
    const void *caller = reinterpret_cast<const void *>(static_cast<uintptr_t>(return_address));
    if (const Image *image = image_containing(caller))
        std::fprintf(stderr, "pe32: (called from %s+0x%x)\n", image->name().c_str(),
                     return_address - u32(image->base()));
    std::fflush(stderr);
    std::abort();
}

// One per counting thunk; the thunk's code embeds the addresses of the record and of its target
// word, so a record must never move once made.
struct CountRecord {
    uint32_t target;  // the jump goes through this word
    uint32_t calls;
    std::string label;
};
// Deques rather than vectors: emplace_back on a deque never moves existing elements, so record
// addresses and label text baked into generated code stay valid.
std::deque<CountRecord> g_count_records;
std::deque<std::string> g_abort_labels;
// Memoises abort stubs by "dll!what", so every slot importing the same missing function shares one
// stub.
std::map<std::string, void *> g_abort_stubs;

// A plain increment with no atomics, relying on DLL code running on one thread.
PE32_CDECL void pe32_count_call(CountRecord *record) noexcept { ++record->calls; }

// ---------------------------------------------------------------------------
// KERNEL32.dll
// ---------------------------------------------------------------------------
DWORD PE32_WINAPI k32_GetLastError() noexcept { return g_teb ? teb_word(kTebLastError) : 0; }
// Writes nothing until the TEB exists.
void PE32_WINAPI k32_SetLastError(DWORD code) noexcept { set_last_error(code); }

// Returns the lowest free index and clears its slot, so a reused index reads null until set again.
DWORD PE32_WINAPI k32_TlsAlloc() noexcept {
    for (uint32_t i = 0; i < kTlsSlots; ++i)
        if (!g_tls_slot_used[i]) {
            g_tls_slot_used[i] = true;
            tls_slots()[i] = nullptr;
            return i;
        }
    set_last_error(kErrorNotEnoughMemory);
    // TLS_OUT_OF_INDEXES after all 64 slots are taken.
    return 0xFFFFFFFF;  // TLS_OUT_OF_INDEXES
}

// Rejects an index out of range or never allocated, so freeing twice fails the second time.
BOOL PE32_WINAPI k32_TlsFree(DWORD index) noexcept {
    if (index >= kTlsSlots || !g_tls_slot_used[index]) {
        set_last_error(kErrorInvalidParameter);
        return 0;
    }
    g_tls_slot_used[index] = false;
    tls_slots()[index] = nullptr;
    return 1;
}

// Checks only the range, not whether the index was allocated; an unallocated slot reads as null.
void *PE32_WINAPI k32_TlsGetValue(DWORD index) noexcept {
    if (index >= kTlsSlots) {
        set_last_error(kErrorInvalidParameter);
        return nullptr;
    }
    // Callers tell a stored null from a failure by the last error.
    set_last_error(0);
    return tls_slots()[index];
}

// Like TlsGetValue it checks only the range, and it leaves the last error untouched on success.
BOOL PE32_WINAPI k32_TlsSetValue(DWORD index, void *value) noexcept {
    if (index >= kTlsSlots) {
        set_last_error(kErrorInvalidParameter);
        return 0;
    }
    tls_slots()[index] = value;
    return 1;
}

// CRITICAL_SECTION as Windows lays it out; one thread, so owning is
// bookkeeping, and a section held by another thread cannot happen.
struct CriticalSection {
    void *debug_info;
    // Starts at -1 and rises by one per enter, so while held it is recursion_count - 1: one enter
    // gives 0, two nested enters give 1.
    int32_t lock_count;
    int32_t recursion_count;
    uint32_t owning_thread;
    void *lock_semaphore;
    uint32_t spin_count;
};
// The DLL allocates 24 bytes for a CRITICAL_SECTION, so any change to the fields would write past
// its object.
static_assert(sizeof(CriticalSection) == 24);

// The kernel thread id, also what ensure_thread_environment records as the TEB's owner.
uint32_t current_thread_id() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// Zeroes everything, then sets lock_count to -1, the free state.
void PE32_WINAPI k32_InitializeCriticalSection(CriticalSection *cs) noexcept {
    std::memset(cs, 0, sizeof *cs);
    cs->lock_count = -1;
}

// The spin count is stored but nothing here reads it back; success is always reported.
BOOL PE32_WINAPI k32_InitializeCriticalSectionAndSpinCount(CriticalSection *cs, DWORD spin) noexcept {
    k32_InitializeCriticalSection(cs);
    cs->spin_count = spin;
    return 1;
}

// Succeeds when the section is free or already ours, nesting by raising recursion_count; it fails
// only when another thread owns it.
BOOL PE32_WINAPI k32_TryEnterCriticalSection(CriticalSection *cs) noexcept {
    const uint32_t me = current_thread_id();
    if (cs->recursion_count > 0 && cs->owning_thread != me) return 0;
    cs->owning_thread = me;
    ++cs->recursion_count;
    ++cs->lock_count;
    return 1;
}

// Where Windows would block, this aborts: with one thread running DLL code, waiting could never
// end.
void PE32_WINAPI k32_EnterCriticalSection(CriticalSection *cs) noexcept {
    if (!k32_TryEnterCriticalSection(cs)) fail("EnterCriticalSection on a section another thread holds");
}

// Aborts on leaving a section that is not held or held by another thread; the owner is cleared
// once the last nested enter is undone.
void PE32_WINAPI k32_LeaveCriticalSection(CriticalSection *cs) noexcept {
    if (cs->recursion_count <= 0 || cs->owning_thread != current_thread_id())
        fail("LeaveCriticalSection on a section this thread does not hold");
    --cs->lock_count;
    if (--cs->recursion_count == 0) cs->owning_thread = 0;
}

// Leaves the section zeroed, not in the -1 free state, so it must be initialised again before
// reuse.
void PE32_WINAPI k32_DeleteCriticalSection(CriticalSection *cs) noexcept { std::memset(cs, 0, sizeof *cs); }

// MEMORY_BASIC_INFORMATION (32-bit).
struct MemoryBasicInformation {
    // The seven 32-bit fields in Windows order, 28 bytes, which is the length VirtualQuery checks
    // for and returns.
    uint32_t base_address, allocation_base, allocation_protect, region_size, state, protect, type;
};
// The Windows MEM_COMMIT, MEM_FREE, MEM_PRIVATE and MEM_IMAGE values.
constexpr uint32_t kMemCommit = 0x1000, kMemFree = 0x10000, kMemPrivate = 0x20000, kMemImage = 0x1000000;

// Outside loaded images the host's own map says what is there.
bool query_host_mapping(uint32_t address, MemoryBasicInformation &info) {
    // Re-reads /proc/self/maps on every query and stops at the first range holding the address.
    FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long lo, hi;
        char perms[8] = {};
        // "%7s" keeps the permissions within the 8-byte buffer; lines that do not parse are
        // skipped.
        if (std::sscanf(line, "%lx-%lx %7s", &lo, &hi, perms) != 3) continue;
        if (address < lo || address >= hi) continue;
        const bool r = perms[0] == 'r', w = perms[1] == 'w', x = perms[2] == 'x';
        // The base is rounded down to the page and region_size runs from there to the mapping's
        // end: address 0x08049123 in 0x08048000-0x0804c000 gives base 0x08049000 and size 0x3000.
        info.base_address = address & ~4095u;
        info.allocation_base = static_cast<uint32_t>(lo);
        info.region_size = static_cast<uint32_t>(hi) - info.base_address;
        info.state = kMemCommit;
        info.type = kMemPrivate;
        // Maps the host bits to PAGE_EXECUTE_READWRITE, PAGE_EXECUTE_READ, PAGE_READWRITE,
        // PAGE_READONLY or PAGE_NOACCESS, in that order of precedence.
        info.protect = x ? (w ? 0x40 : 0x20) : (w ? 0x04 : (r ? 0x02 : 0x01));
        info.allocation_protect = info.protect;
        found = true;
        break;
    }
    std::fclose(maps);
    return found;
}

// Fills one record and returns its size; a buffer shorter than 28 bytes fails with
// ERROR_INVALID_PARAMETER.
DWORD PE32_WINAPI k32_VirtualQuery(const void *address, MemoryBasicInformation *info, DWORD length) noexcept {
    if (length < sizeof *info) {
        set_last_error(kErrorInvalidParameter);
        return 0;
    }
    MemoryBasicInformation m{};
    if (const Image *image = image_containing(address)) {
        uint32_t protect = 0, bytes = 0;
        // The result is not checked: image_containing has already placed the address inside this
        // image.
        image->query_protection(address, protect, bytes);
        m.base_address = u32(address) & ~4095u;
        m.allocation_base = u32(image->base());
        m.allocation_protect = 0x80;  // PAGE_EXECUTE_WRITECOPY, as for any image
        m.region_size = bytes;
        m.state = kMemCommit;
        m.protect = protect;
        m.type = kMemImage;
    } else if (!query_host_mapping(u32(address), m)) {
        m.base_address = u32(address) & ~4095u;
        m.region_size = 4096;
        m.state = kMemFree;
        m.protect = 0x01;
    }
    *info = m;
    return sizeof m;
}

// Only pages of loaded images can change; any other address fails with ERROR_INVALID_ADDRESS, and
// a null old or a refused change with ERROR_INVALID_PARAMETER.
BOOL PE32_WINAPI k32_VirtualProtect(void *address, DWORD size, DWORD protect, DWORD *old) noexcept {
    Image *image = image_containing(address);
    uint32_t previous = 0;
    if (!image || !old || !image->change_protection(address, size, protect, previous)) {
        // Only image pages are tracked; DLL code has no business elsewhere.
        set_last_error(image ? kErrorInvalidParameter : kErrorInvalidAddress);
        return 0;
    }
    *old = previous;
    return 1;
}

// A loaded image is searched before the fake modules, so an image named "kernel32.dll" would take
// precedence over the fake one.
HANDLE module_handle(std::string_view name) {
    const std::string key = module_key(name);
    if (Image *image = find_loaded_image(key)) return image->base();
    for (FakeModule &m : g_fake_modules)
        if (key == m.dll && &m != &g_fake_exe) return &m;
    set_last_error(kErrorModNotFound);
    return nullptr;
}

HANDLE PE32_WINAPI k32_GetModuleHandleA(const char *name) noexcept {
    // A null name yields the fake executable's handle, which Windows returns for the calling
    // process's own module.
    return name ? module_handle(name) : static_cast<HANDLE>(&g_fake_exe);
}

HANDLE PE32_WINAPI k32_GetModuleHandleW(const uint16_t *name) noexcept {
    if (!name) return &g_fake_exe;
    std::string narrow;
    // Non-ASCII UTF-16 units become '?', which no module name here contains, so such a name is not
    // found.
    for (; *name; ++name) narrow += *name < 0x80 ? static_cast<char>(*name) : '?';
    return module_handle(narrow);
}

void *PE32_WINAPI k32_GetProcAddress(HANDLE module, const char *name) noexcept {
    // A pointer value below 0x10000 is an ordinal in its low word, following the Windows
    // convention for GetProcAddress.
    const bool by_ordinal = u32(name) < 0x10000;
    for (Image *image : loaded_images())
        if (image->base() == module) {
            std::string why;
            void *p = by_ordinal ? image->find_export(u32(name), why) : image->find_export(name, why);
            if (!p) set_last_error(kErrorProcNotFound);
            return p;
        }
    for (FakeModule &m : g_fake_modules)
        if (module == &m) {
            // Fake modules offer only the stub table's entries, found by name; an ordinal is never
            // resolved there.
            if (!by_ordinal)
                if (const StubInfo *stub = find_stub(m.dll, name)) return stub->address;
            // Real Windows may have the function: a path the DLL takes only
            // because this one is missing must not go unnoticed.
            if (by_ordinal)
                std::fprintf(stderr, "pe32: GetProcAddress(%s, #%u) -> NULL (not provided)\n", m.dll, u32(name));
            else
                std::fprintf(stderr, "pe32: GetProcAddress(%s, \"%s\") -> NULL (not provided)\n", m.dll, name);
            set_last_error(kErrorProcNotFound);
            return nullptr;
        }
    set_last_error(kErrorModNotFound);
    return nullptr;
}

void PE32_WINAPI k32_Sleep(DWORD ms) noexcept {
    // 1500 ms becomes {1, 500000000}; on EINTR nanosleep leaves the remaining time in ts and the
    // loop sleeps it out.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

DWORD PE32_WINAPI k32_GetCurrentThreadId() noexcept { return current_thread_id(); }
DWORD PE32_WINAPI k32_GetCurrentProcessId() noexcept { return static_cast<DWORD>(getpid()); }
// The pseudo-handles Windows returns.
HANDLE PE32_WINAPI k32_GetCurrentProcess() noexcept { return reinterpret_cast<HANDLE>(-1); }
// Pseudo-handles: DuplicateHandle below accepts these two values as sources.
HANDLE PE32_WINAPI k32_GetCurrentThread() noexcept { return reinterpret_cast<HANDLE>(-2); }

void PE32_WINAPI k32_GetSystemTimeAsFileTime(uint32_t *filetime) noexcept {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // 100 ns units since 1601-01-01.
    const uint64_t t = uint64_t(ts.tv_sec) * 10000000u + uint64_t(ts.tv_nsec) / 100 + 116444736000000000ull;
    // FILETIME is two 32-bit words, low first.
    filetime[0] = static_cast<uint32_t>(t);
    filetime[1] = static_cast<uint32_t>(t >> 32);
}

// Nanoseconds from CLOCK_MONOTONIC, the common base for the counters below.
uint64_t monotonic_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

BOOL PE32_WINAPI k32_QueryPerformanceCounter(int64_t *count) noexcept {
    *count = static_cast<int64_t>(monotonic_ns() / 100);
    return 1;
}
BOOL PE32_WINAPI k32_QueryPerformanceFrequency(int64_t *frequency) noexcept {
    *frequency = 10000000;
    return 1;
}
// Truncated to 32 bits, so it wraps after 2^32 ms, about 49.7 days, as the Windows call does.
DWORD PE32_WINAPI k32_GetTickCount() noexcept { return static_cast<DWORD>(monotonic_ns() / 1000000u); }
uint64_t PE32_WINAPI k32_GetTickCount64() noexcept { return monotonic_ns() / 1000000u; }
// Agrees with the BeingDebugged byte cleared in the PEB.
BOOL PE32_WINAPI k32_IsDebuggerPresent() noexcept { return 0; }

// Only stored and handed back; nothing in this file calls it.
void *g_unhandled_filter = nullptr;
void *PE32_WINAPI k32_SetUnhandledExceptionFilter(void *filter) noexcept {
    void *previous = g_unhandled_filter;
    g_unhandled_filter = filter;
    return previous;
}

// Handles: the thread library linked into the current DLLs creates an event
// and duplicates the thread's pseudo-handle while it sets up the one thread
// there is, and never waits on either.  So a handle is only a number here;
// waiting, signalling and closing are left to the abort stubs until
// something reaches them.
std::set<uint32_t> g_handles;
// Handles start at 0x1000 and step by 4; numbers are never reused.
uint32_t g_next_handle = 0x1000;
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(-1), kCurrentThread = reinterpret_cast<HANDLE>(-2);
constexpr DWORD kErrorInvalidHandle = 6;

// Nothing here erases from g_handles, so a handle stays valid for DuplicateHandle for the life of
// the process.
HANDLE new_handle() {
    const uint32_t h = g_next_handle;
    g_next_handle += 4;  // Windows handles are multiples of 4
    g_handles.insert(h);
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h));
}

// An unnamed event is only a fresh number; named events abort.
HANDLE PE32_WINAPI k32_CreateEventA(void *, BOOL, BOOL, const char *name) noexcept {
    if (name) fail("CreateEventA with a name: named objects are not supported");
    return new_handle();
}

// The source may be either pseudo-handle or a number from new_handle; the target always gets a
// fresh number, not the source's.
BOOL PE32_WINAPI k32_DuplicateHandle(HANDLE source_process, HANDLE source, HANDLE target_process, HANDLE *target, DWORD,
                                     BOOL, DWORD options) noexcept {
    if (source_process != kCurrentProcess || target_process != kCurrentProcess)
        fail("DuplicateHandle across processes");
    if (options & 1) fail("DuplicateHandle with DUPLICATE_CLOSE_SOURCE");
    if (source != kCurrentThread && source != kCurrentProcess && !g_handles.count(u32(source))) {
        set_last_error(kErrorInvalidHandle);
        return 0;
    }
    if (target) *target = new_handle();
    return 1;
}

int32_t PE32_WINAPI k32_GetThreadPriority(HANDLE) noexcept { return 0; }  // THREAD_PRIORITY_NORMAL

// Vectored handlers are recorded and never called: nothing here raises a
// Windows exception (RaiseException is not provided), and hardware faults
// end the call in call32 instead.
std::deque<void *> g_vectored_handlers;
void *PE32_WINAPI k32_AddVectoredExceptionHandler(DWORD, void *handler) noexcept {
    // The handle is the address of the deque element, which stays put as later handlers are added.
    return &g_vectored_handlers.emplace_back(handler);
}
// Returns 1 when the handle is found; the slot is nulled rather than erased, so earlier handles
// keep their addresses.
DWORD PE32_WINAPI k32_RemoveVectoredExceptionHandler(void *handle) noexcept {
    for (auto it = g_vectored_handlers.begin(); it != g_vectored_handlers.end(); ++it)
        if (&*it == handle) {
            *it = nullptr;  // the deque keeps other handles where they are
            return 1;
        }
    return 0;
}

// The Windows LMEM_MOVEABLE, LMEM_ZEROINIT and HEAP_ZERO_MEMORY flag values.
constexpr DWORD kLmemMoveable = 0x2, kLmemZeroInit = 0x40, kHeapZeroMemory = 0x8;
unsigned char g_process_heap;  // its address is the handle

// A zero-byte request gets one byte, so success always returns a distinct non-null pointer.
void *PE32_WINAPI k32_LocalAlloc(DWORD flags, DWORD bytes) noexcept {
    // A moveable block's handle is not its address; nothing here needs one.
    if (flags & kLmemMoveable) fail("LocalAlloc(LMEM_MOVEABLE) is not supported");
    void *p = (flags & kLmemZeroInit) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    if (!p) set_last_error(kErrorNotEnoughMemory);
    return p;
}
// Null is how LocalFree reports success.
void *PE32_WINAPI k32_LocalFree(void *p) noexcept {
    std::free(p);
    return nullptr;
}
HANDLE PE32_WINAPI k32_GetProcessHeap() noexcept { return &g_process_heap; }
// Aborts for any heap handle but the one GetProcessHeap returns; zero bytes are rounded up to one
// as in LocalAlloc.
void *PE32_WINAPI k32_HeapAlloc(HANDLE heap, DWORD flags, DWORD bytes) noexcept {
    if (heap != &g_process_heap) fail("HeapAlloc on a heap other than the process heap");
    return (flags & kHeapZeroMemory) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
}
BOOL PE32_WINAPI k32_HeapFree(HANDLE heap, DWORD, void *p) noexcept {
    if (heap != &g_process_heap) fail("HeapFree on a heap other than the process heap");
    std::free(p);
    return 1;
}

// ---------------------------------------------------------------------------
// msvcrt.dll
// ---------------------------------------------------------------------------
int g_msvcrt_errno = 0;
// Exported as data: the import slot receives this int's address, and 1 tells the DLL's CRT that
// characters are single bytes.
int g_mb_cur_max = 1;
// msvcrt's FILE is 32 bytes; DLL code names the standard streams as
// &_iob[0..2] and hands those addresses back.
struct MsvcrtFile {
    unsigned char bytes[32];
};
// Twenty 32-byte entries, so &_iob[n] is the stream address DLL code computes; only entries 1 and
// 2 are accepted by host_stream.
MsvcrtFile g_iob[20];

// Streams are told apart by address alone; stdin and every other entry abort.
FILE *host_stream(void *file) {
    if (file == &g_iob[1]) return stdout;
    if (file == &g_iob[2]) return stderr;
    fail("msvcrt stream function on a FILE other than stdout or stderr");
}

void *PE32_CDECL crt_malloc(uint32_t n) noexcept { return std::malloc(n); }
void *PE32_CDECL crt_calloc(uint32_t n, uint32_t size) noexcept { return std::calloc(n, size); }
void *PE32_CDECL crt_realloc(void *p, uint32_t n) noexcept { return std::realloc(p, n); }
void PE32_CDECL crt_free(void *p) noexcept { std::free(p); }
void *PE32_CDECL crt_memcpy(void *d, const void *s, uint32_t n) noexcept { return std::memcpy(d, s, n); }
void *PE32_CDECL crt_memmove(void *d, const void *s, uint32_t n) noexcept { return std::memmove(d, s, n); }
void *PE32_CDECL crt_memset(void *d, int c, uint32_t n) noexcept { return std::memset(d, c, n); }
int PE32_CDECL crt_memcmp(const void *a, const void *b, uint32_t n) noexcept { return std::memcmp(a, b, n); }
const void *PE32_CDECL crt_memchr(const void *p, int c, uint32_t n) noexcept { return std::memchr(p, c, n); }
// size_t is 32 bits for the DLL and for an i386 host alike, so lengths pass through unchanged.
uint32_t PE32_CDECL crt_strlen(const char *s) noexcept { return static_cast<uint32_t>(std::strlen(s)); }
char *PE32_CDECL crt_strcpy(char *d, const char *s) noexcept { return std::strcpy(d, s); }
char *PE32_CDECL crt_strcat(char *d, const char *s) noexcept { return std::strcat(d, s); }
int PE32_CDECL crt_strcmp(const char *a, const char *b) noexcept { return std::strcmp(a, b); }
int PE32_CDECL crt_strncmp(const char *a, const char *b, uint32_t n) noexcept { return std::strncmp(a, b, n); }
const char *PE32_CDECL crt_strchr(const char *s, int c) noexcept { return std::strchr(s, c); }
// A null pointer returns null rather than reaching strdup.
char *PE32_CDECL crt_strdup(const char *s) noexcept { return s ? strdup(s) : nullptr; }
// wchar_t is 16 bits on Windows.
uint32_t PE32_CDECL crt_wcslen(const uint16_t *s) noexcept {
    // Counts 16-bit units up to the first zero unit.
    uint32_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Every DLL gets this one int; nothing in this file writes it, so only DLL code stores through the
// returned pointer.
int *PE32_CDECL crt_errno() noexcept { return &g_msvcrt_errno; }

using Pvfv = void(__attribute__((cdecl)) *)();
// Runs the pointers from begin to end in order, skipping nulls, as the CRT's initialiser tables
// contain them.
void PE32_CDECL crt_initterm(Pvfv *begin, Pvfv *end) noexcept {
    for (; begin < end; ++begin)
        if (*begin) (*begin)();
}

// The code is printed in the R60xx form the CRT uses: 9 prints R6009.
void PE32_CDECL crt_amsg_exit(int code) noexcept {
    std::fprintf(stderr, "pe32: DLL code called _amsg_exit(%d) (runtime error R60%02d)\n", code, code);
    std::fflush(stderr);
    std::abort();
}

void PE32_CDECL crt_abort() noexcept { fail("DLL code called abort()"); }

// _lock/_unlock guard msvcrt's own tables; one thread needs no lock, but a
// mismatched pair is a bug worth stopping on.
int g_lock_depth[64];
// Counts nesting per lock number, so _unlock can tell a held lock from a mismatched call.
void PE32_CDECL crt_lock(int n) noexcept {
    if (n < 0 || n >= 64) fail("_lock with an unknown lock number");
    ++g_lock_depth[n];
}
void PE32_CDECL crt_unlock(int n) noexcept {
    if (n < 0 || n >= 64 || g_lock_depth[n] <= 0) fail("_unlock of a lock that is not held");
    --g_lock_depth[n];
}

// __dllonexit keeps a DLL's own table of exit functions: the DLL owns the
// block (it frees it with free() when it runs them at detach).
Pvfv PE32_CDECL crt_dllonexit(Pvfv fn, Pvfv **begin, Pvfv **end) noexcept {
    // Grows the DLL's table by one entry with realloc, which also handles a null *begin on the
    // first call: with two entries it reallocates to three and stores fn at index 2. When realloc
    // fails, null is returned and the table is left unchanged.
    const size_t used = static_cast<size_t>(*end - *begin);
    Pvfv *table = static_cast<Pvfv *>(std::realloc(*begin, (used + 1) * sizeof(Pvfv)));
    if (!table) return nullptr;
    table[used] = fn;
    *begin = table;
    *end = table + used + 1;
    return fn;
}

// Process-wide list filled by atexit and _onexit and emptied by run_exit_functions.
std::vector<Pvfv> g_exit_functions;
Pvfv PE32_CDECL crt_onexit(Pvfv fn) noexcept {
    g_exit_functions.push_back(fn);
    return fn;
}
// 0 reports success, as atexit does, while _onexit returns the function.
int PE32_CDECL crt_atexit(Pvfv fn) noexcept {
    g_exit_functions.push_back(fn);
    return 0;
}

// On i386 a va_list is a pointer to consecutive 4-byte stack slots, so the DLL's argument pointer
// is reused bitwise as the host's.
int PE32_CDECL crt_vfprintf(void *file, const char *format, char *args) noexcept {
    static_assert(sizeof(va_list) == sizeof(char *), "i386 va_list is a plain pointer on both sides");
    va_list ap;
    std::memcpy(&ap, &args, sizeof ap);
    return std::vfprintf(host_stream(file), format, ap);
}
// The DLL pushes the variadic arguments in the same i386 stack layout, so the host's va_start
// reads them directly.
int PE32_CDECL crt_fprintf(void *file, const char *format, ...) noexcept {
    va_list ap;
    va_start(ap, format);
    int n = std::vfprintf(host_stream(file), format, ap);
    va_end(ap);
    return n;
}
// Always writes to the host's stdout.
int PE32_CDECL crt_printf(const char *format, ...) noexcept {
    va_list ap;
    va_start(ap, format);
    int n = std::vprintf(format, ap);
    va_end(ap);
    return n;
}
int PE32_CDECL crt_fputs(const char *s, void *file) noexcept { return std::fputs(s, host_stream(file)); }
int PE32_CDECL crt_fputc(int c, void *file) noexcept { return std::fputc(c, host_stream(file)); }
uint32_t PE32_CDECL crt_fwrite(const void *p, uint32_t size, uint32_t n, void *file) noexcept {
    return static_cast<uint32_t>(std::fwrite(p, size, n, host_stream(file)));
}

// FN entries are functions; DATA entries point at the object itself, so the import slot receives
// the object's address.
#define FN(dll, name, fn) \
    StubInfo { dll, name, reinterpret_cast<void *>(&fn), false }
#define DATA(dll, name, object) \
    StubInfo { dll, name, static_cast<void *>(&object), true }

// find_stub scans this table linearly, so entry order has no effect on lookups.
const std::vector<StubInfo> g_stubs = {
    FN("kernel32.dll", "AddVectoredExceptionHandler", k32_AddVectoredExceptionHandler),
    FN("kernel32.dll", "CreateEventA", k32_CreateEventA),
    FN("kernel32.dll", "DeleteCriticalSection", k32_DeleteCriticalSection),
    FN("kernel32.dll", "DuplicateHandle", k32_DuplicateHandle),
    FN("kernel32.dll", "EnterCriticalSection", k32_EnterCriticalSection),
    FN("kernel32.dll", "GetCurrentProcess", k32_GetCurrentProcess),
    FN("kernel32.dll", "GetCurrentProcessId", k32_GetCurrentProcessId),
    FN("kernel32.dll", "GetCurrentThread", k32_GetCurrentThread),
    FN("kernel32.dll", "GetCurrentThreadId", k32_GetCurrentThreadId),
    FN("kernel32.dll", "GetLastError", k32_GetLastError),
    FN("kernel32.dll", "GetModuleHandleA", k32_GetModuleHandleA),
    FN("kernel32.dll", "GetModuleHandleW", k32_GetModuleHandleW),
    FN("kernel32.dll", "GetProcAddress", k32_GetProcAddress),
    FN("kernel32.dll", "GetProcessHeap", k32_GetProcessHeap),
    FN("kernel32.dll", "GetSystemTimeAsFileTime", k32_GetSystemTimeAsFileTime),
    FN("kernel32.dll", "GetThreadPriority", k32_GetThreadPriority),
    FN("kernel32.dll", "GetTickCount", k32_GetTickCount),
    FN("kernel32.dll", "GetTickCount64", k32_GetTickCount64),
    FN("kernel32.dll", "HeapAlloc", k32_HeapAlloc),
    FN("kernel32.dll", "HeapFree", k32_HeapFree),
    FN("kernel32.dll", "InitializeCriticalSection", k32_InitializeCriticalSection),
    FN("kernel32.dll", "InitializeCriticalSectionAndSpinCount", k32_InitializeCriticalSectionAndSpinCount),
    FN("kernel32.dll", "IsDebuggerPresent", k32_IsDebuggerPresent),
    FN("kernel32.dll", "LeaveCriticalSection", k32_LeaveCriticalSection),
    FN("kernel32.dll", "LocalAlloc", k32_LocalAlloc),
    FN("kernel32.dll", "LocalFree", k32_LocalFree),
    FN("kernel32.dll", "QueryPerformanceCounter", k32_QueryPerformanceCounter),
    FN("kernel32.dll", "QueryPerformanceFrequency", k32_QueryPerformanceFrequency),
    FN("kernel32.dll", "RemoveVectoredExceptionHandler", k32_RemoveVectoredExceptionHandler),
    FN("kernel32.dll", "SetLastError", k32_SetLastError),
    FN("kernel32.dll", "SetUnhandledExceptionFilter", k32_SetUnhandledExceptionFilter),
    FN("kernel32.dll", "Sleep", k32_Sleep),
    FN("kernel32.dll", "TlsAlloc", k32_TlsAlloc),
    FN("kernel32.dll", "TlsFree", k32_TlsFree),
    FN("kernel32.dll", "TlsGetValue", k32_TlsGetValue),
    FN("kernel32.dll", "TlsSetValue", k32_TlsSetValue),
    FN("kernel32.dll", "TryEnterCriticalSection", k32_TryEnterCriticalSection),
    FN("kernel32.dll", "VirtualProtect", k32_VirtualProtect),
    FN("kernel32.dll", "VirtualQuery", k32_VirtualQuery),

    DATA("msvcrt.dll", "__mb_cur_max", g_mb_cur_max),
    FN("msvcrt.dll", "__dllonexit", crt_dllonexit),
    FN("msvcrt.dll", "_amsg_exit", crt_amsg_exit),
    FN("msvcrt.dll", "_errno", crt_errno),
    FN("msvcrt.dll", "_initterm", crt_initterm),
    DATA("msvcrt.dll", "_iob", g_iob),
    FN("msvcrt.dll", "_lock", crt_lock),
    FN("msvcrt.dll", "_onexit", crt_onexit),
    FN("msvcrt.dll", "_strdup", crt_strdup),
    FN("msvcrt.dll", "_unlock", crt_unlock),
    FN("msvcrt.dll", "abort", crt_abort),
    FN("msvcrt.dll", "atexit", crt_atexit),
    FN("msvcrt.dll", "calloc", crt_calloc),
    FN("msvcrt.dll", "fprintf", crt_fprintf),
    FN("msvcrt.dll", "fputc", crt_fputc),
    FN("msvcrt.dll", "fputs", crt_fputs),
    FN("msvcrt.dll", "free", crt_free),
    FN("msvcrt.dll", "fwrite", crt_fwrite),
    FN("msvcrt.dll", "malloc", crt_malloc),
    FN("msvcrt.dll", "memchr", crt_memchr),
    FN("msvcrt.dll", "memcmp", crt_memcmp),
    FN("msvcrt.dll", "memcpy", crt_memcpy),
    FN("msvcrt.dll", "memmove", crt_memmove),
    FN("msvcrt.dll", "memset", crt_memset),
    FN("msvcrt.dll", "printf", crt_printf),
    FN("msvcrt.dll", "realloc", crt_realloc),
    FN("msvcrt.dll", "strcat", crt_strcat),
    FN("msvcrt.dll", "strchr", crt_strchr),
    FN("msvcrt.dll", "strcmp", crt_strcmp),
    FN("msvcrt.dll", "strcpy", crt_strcpy),
    FN("msvcrt.dll", "strlen", crt_strlen),
    FN("msvcrt.dll", "strncmp", crt_strncmp),
    FN("msvcrt.dll", "vfprintf", crt_vfprintf),
    FN("msvcrt.dll", "wcslen", crt_wcslen),
};

#undef FN
#undef DATA

}  // namespace

// Read-only; the table lives for the whole process, so returned pointers stay valid.
const std::vector<StubInfo> &stub_table() { return g_stubs; }

// The DLL name is normalised with module_key, but the function name must match exactly, case
// included.
const StubInfo *find_stub(std::string_view dll, std::string_view name) {
    const std::string key = module_key(dll);
    for (const StubInfo &stub : g_stubs)
        if (key == stub.dll && name == stub.name) return &stub;
    return nullptr;
}

// Only these two names count; the fake executable and other DLLs do not.
bool is_stub_dll(std::string_view dll) {
    const std::string key = module_key(dll);
    return key == "kernel32.dll" || key == "msvcrt.dll";
}

// Returns the existing stub for a label already seen; each stub pushes the address of text kept in
// g_abort_labels, which is never cleared.
void *abort_stub(std::string_view dll, std::string_view what) {
    std::lock_guard<std::mutex> hold(g_arena_lock);
    std::string label = std::string(dll) + "!" + std::string(what);
    auto it = g_abort_stubs.find(label);
    if (it != g_abort_stubs.end()) return it->second;
    const char *text = g_abort_labels.emplace_back(label).c_str();
    // The code below is 13 bytes, so the 16 requested hold it with room to spare.
    uint8_t *code = arena_alloc(16), *p = code;
    emit8(p, 0x68);  // push $label
    emit32(p, u32(text));
    emit8(p, 0xB8);  // mov $pe32_unimplemented_import, %eax
    emit32(p, u32(reinterpret_cast<void *>(&pe32_unimplemented_import)));
    emit8(p, 0xFF);  // call *%eax
    emit8(p, 0xD0);
    emit8(p, 0xCC);  // int3: the call does not return
    g_abort_stubs.emplace(std::move(label), code);
    return code;
}

// Not memoised: each call makes a new record and thunk, and import_call_counts adds records that
// share a label. After pe32_count_call returns, the add pops the pushed record, so the jump
// reaches the target with the DLL's own stack and return address, for stdcall and cdecl targets
// alike. The 21 bytes of code take 32 of the arena after rounding.
void *counting_thunk(std::string_view label, void *target) {
    std::lock_guard<std::mutex> hold(g_arena_lock);
    CountRecord &record = g_count_records.emplace_back(CountRecord{u32(target), 0, std::string(label)});
    uint8_t *code = arena_alloc(24), *p = code;
    emit8(p, 0x68);  // push $record
    emit32(p, u32(&record));
    emit8(p, 0xB8);  // mov $pe32_count_call, %eax
    emit32(p, u32(reinterpret_cast<void *>(&pe32_count_call)));
    emit8(p, 0xFF);  // call *%eax
    emit8(p, 0xD0);
    emit8(p, 0x83);  // add $4, %esp
    emit8(p, 0xC4);
    emit8(p, 0x04);
    emit8(p, 0xFF);  // jmp *record.target
    emit8(p, 0x25);
    emit32(p, u32(&record.target));
    return code;
}

// Summed by label, so several thunks for one import give one line; the map returns labels in
// sorted order.
std::vector<ImportCount> import_call_counts() {
    std::lock_guard<std::mutex> hold(g_arena_lock);
    std::map<std::string, uint32_t> sums;
    for (const CountRecord &record : g_count_records) sums[record.label] += record.calls;
    std::vector<ImportCount> out;
    for (auto &[label, calls] : sums) out.push_back(ImportCount{label, calls});
    return out;
}

// Creates the TEB on the first call; later calls only check the thread, after refreshing the ids
// in a forked child.
bool ensure_thread_environment(std::string &error) {
    const pid_t me = static_cast<pid_t>(syscall(SYS_gettid));
    // A fork keeps g_teb but changes getpid(), which is how a child is recognised here.
    if (g_teb && g_teb_process != getpid()) {
        // A forked child: the LDT, %fs and the TEB came along; only the ids
        // are new.
        g_teb_process = getpid();
        g_teb_thread = me;
        teb_word(kTebProcessId) = static_cast<uint32_t>(g_teb_process);
        teb_word(kTebThreadId) = static_cast<uint32_t>(me);
    }
    if (g_teb) {
        if (g_teb_thread != me) {
            error = "DLL code may only run on the thread that first ran it";
            return false;
        }
        return true;
    }
    // One extra page past the TEB holds the PEB.
    void *teb = mmap(nullptr, kTebBytes + 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (teb == MAP_FAILED) {
        error = "cannot map the TEB";
        return false;
    }
    uint8_t *t = static_cast<uint8_t *>(teb);
    uint8_t *peb = t + kTebBytes;
    // An LDT entry rather than a GDT TLS slot: glibc already holds one of the
    // three of those for %gs.
    user_desc desc{};
    // Entry 0 of this process's LDT; the selector below must name the same index.
    desc.entry_number = 0;
    desc.base_addr = u32(t);
    desc.limit = kTebBytes - 1;
    desc.seg_32bit = 1;
    desc.contents = 0;  // data, expand up
    desc.read_exec_only = 0;
    desc.limit_in_pages = 0;
    desc.seg_not_present = 0;
    desc.useable = 1;
    // Function 1 of modify_ldt writes the entry described by desc.
    if (syscall(SYS_modify_ldt, 1, &desc, sizeof desc) != 0) {
        error = std::string("modify_ldt: ") + std::strerror(errno);
        munmap(teb, kTebBytes + 4096);
        return false;
    }
    g_teb = t;
    g_teb_thread = me;
    g_teb_process = getpid();
    teb_word(kTebExceptionList) = 0xFFFFFFFF;  // end of the SEH chain
    teb_word(kTebSelf) = u32(t);
    teb_word(kTebProcessId) = static_cast<uint32_t>(getpid());
    teb_word(kTebThreadId) = static_cast<uint32_t>(me);
    // Implicit TLS reads this pointer to find the array at 0x1000.
    teb_word(kTebTlsPointer) = u32(t + kImplicitTlsArray);
    teb_word(kTebPeb) = u32(peb);
    *reinterpret_cast<uint32_t *>(peb + kPebProcessHeap) = u32(&g_process_heap);
    peb[kPebBeingDebugged] = 0;
    // Index 0 shifted into bits 3 and up, 4 selects the LDT, 3 is the requested privilege:
    // selector value 7.
    const uint16_t selector = (0 << 3) | 4 | 3;  // LDT, ring 3
    // From here fs:0x18 reads the Self word, so DLL code sees this mapping as its TEB.
    asm volatile("movw %0, %%fs" : : "r"(selector));
    return true;
}

// Records the stack bounds DLL code reads from the TEB; does nothing before the TEB exists.
void set_teb_stack(const void *limit, const void *base) {
    if (!g_teb) return;
    teb_word(kTebStackLimit) = u32(limit);
    teb_word(kTebStackBase) = u32(base);
}

// Takes the lowest free index and stores the block there; -1 when there is no TEB or all 64 are in
// use.
int allocate_implicit_tls(void *block) {
    if (!g_teb) return -1;
    for (uint32_t i = 0; i < kImplicitTls; ++i)
        if (!g_implicit_tls_used[i]) {
            g_implicit_tls_used[i] = true;
            implicit_tls()[i] = block;
            return static_cast<int>(i);
        }
    return -1;
}

void release_implicit_tls(int index) {
    // An index out of range, including the -1 from a failed allocation, is ignored.
    if (!g_teb || index < 0 || index >= static_cast<int>(kImplicitTls)) return;
    g_implicit_tls_used[index] = false;
    implicit_tls()[index] = nullptr;
}

// Runs the recorded functions newest first; a failure is appended to error, joined by "; ", and
// the remaining functions still run.
bool run_exit_functions(std::string &error) {
    bool ok = true;
    // Each function is popped before it runs, so one that registers another through atexit gets
    // that one run too before the loop ends.
    while (!g_exit_functions.empty()) {
        Pvfv fn = g_exit_functions.back();
        g_exit_functions.pop_back();
        if (!fn) continue;
        Result32 r;
        Env32 env;
        if (!call32(reinterpret_cast<void *>(fn), nullptr, 0, env, 4, r)) {
            error += (error.empty() ? "" : "; ") + r.error;
            ok = false;
            continue;
        }
        for (const std::string &fault : call_faults(r, env, 0, false)) {
            error += (error.empty() ? "exit function: " : "; ") + fault;
            ok = false;
        }
    }
    return ok;
}

}  // namespace pe32
