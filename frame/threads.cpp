#include "frame/threads.h"

#include <atomic>

#include "frame/memory.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

namespace frame {
namespace {

#if defined(_WIN32)

/* TLS_OUT_OF_INDEXES until the first thread that needs a slot makes one. */
std::atomic<DWORD> g_slot{TLS_OUT_OF_INDEXES};

DWORD slot() {
    DWORD s = g_slot.load(std::memory_order_acquire);
    if (s != TLS_OUT_OF_INDEXES) return s;
    const DWORD mine = TlsAlloc();
    if (mine == TLS_OUT_OF_INDEXES) return mine;
    if (g_slot.compare_exchange_strong(s, mine, std::memory_order_acq_rel)) return mine;
    TlsFree(mine);  // another thread made one first
    return s;
}

void *get(DWORD s) { return TlsGetValue(s); }
bool set(DWORD s, void *block) { return TlsSetValue(s, block) != 0; }
constexpr DWORD kNoSlot = TLS_OUT_OF_INDEXES;

#else

/* A key is a small number; kNoKey marks "not made yet". */
constexpr unsigned kNoKey = ~0u;
std::atomic<unsigned> g_key{kNoKey};

void free_block(void *block) { release(block); }

unsigned slot() {
    unsigned k = g_key.load(std::memory_order_acquire);
    if (k != kNoKey) return k;
    pthread_key_t mine;
    if (pthread_key_create(&mine, free_block) != 0) return kNoKey;
    const auto m = static_cast<unsigned>(mine);
    if (g_key.compare_exchange_strong(k, m, std::memory_order_acq_rel)) return m;
    pthread_key_delete(mine);
    return k;
}

void *get(unsigned s) { return pthread_getspecific(static_cast<pthread_key_t>(s)); }
bool set(unsigned s, void *block) { return pthread_setspecific(static_cast<pthread_key_t>(s), block) == 0; }
constexpr unsigned kNoSlot = kNoKey;

#endif

}  // namespace

#if defined(_WIN32)
void yield_thread() { Sleep(0); }
#else
void yield_thread() { sched_yield(); }
#endif

void *thread_block(std::size_t size) {
    const auto s = slot();
    if (s == kNoSlot) return nullptr;
    if (void *block = get(s)) return block;
    void *block = allocate(size);
    if (block == nullptr) return nullptr;
    if (!set(s, block)) {
        release(block);
        return nullptr;
    }
    return block;
}

}  // namespace frame

#if defined(_WIN32)
/* The DLL's entry point itself: the libraries need no C runtime start-up
   (no object of theirs is constructed at load, nothing runs at exit).  A
   thread's block goes with the thread.  Nothing is freed when the process
   ends or the library is unloaded: the host may still hold a text. */
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_THREAD_DETACH) {
        const DWORD s = frame::g_slot.load(std::memory_order_acquire);
        if (s != TLS_OUT_OF_INDEXES) frame::release(TlsGetValue(s));
    }
    return TRUE;
}
#endif
