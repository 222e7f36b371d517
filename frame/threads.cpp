#include "frame/threads.h"

#include <atomic>

#include "frame/memory.h"
#include "frame/spin_lock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

namespace frame {
namespace {

/* What stands before each thread's block: its place in the list of live
   blocks.  The block starts kHeader bytes further on, as aligned as the
   allocator's memory (no alignment is asked of that beyond what it gives). */
struct Header {
    Header *previous;
    Header *next;
};
constexpr std::size_t kHeader = 16;
static_assert(sizeof(Header) <= kHeader);

void *block_of(Header *h) { return reinterpret_cast<char *>(h) + kHeader; }
Header *header_of(void *block) { return reinterpret_cast<Header *>(static_cast<char *>(block) - kHeader); }

constinit SpinLock g_blocks_lock;
constinit Header *g_blocks = nullptr;

void *make_block(std::size_t size) {
    auto *h = static_cast<Header *>(allocate(kHeader + size));
    if (h == nullptr) return nullptr;
    Locked lock(g_blocks_lock);
    h->next = g_blocks;
    if (g_blocks != nullptr) g_blocks->previous = h;
    g_blocks = h;
    return block_of(h);
}

void free_block(void *block) {
    if (block == nullptr) return;
    Header *h = header_of(block);
    {
        Locked lock(g_blocks_lock);
        if (h->previous != nullptr) h->previous->next = h->next;
        if (h->next != nullptr) h->next->previous = h->previous;
        if (g_blocks == h) g_blocks = h->next;
    }
    release(h);
}

void free_every_block() {
    Locked lock(g_blocks_lock);
    for (Header *h = g_blocks; h != nullptr;) {
        Header *next = h->next;
        release(h);
        h = next;
    }
    g_blocks = nullptr;
}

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
void free_slot() {
    const DWORD s = g_slot.exchange(TLS_OUT_OF_INDEXES, std::memory_order_acq_rel);
    if (s != TLS_OUT_OF_INDEXES) TlsFree(s);
}
constexpr DWORD kNoSlot = TLS_OUT_OF_INDEXES;

#else

/* A key is a small number; kNoKey marks "not made yet". */
constexpr unsigned kNoKey = ~0u;
std::atomic<unsigned> g_key{kNoKey};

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
/* Deleting the key runs no destructor: the blocks are freed from the list. */
void free_slot() {
    const unsigned k = g_key.exchange(kNoKey, std::memory_order_acq_rel);
    if (k != kNoKey) pthread_key_delete(static_cast<pthread_key_t>(k));
}
constexpr unsigned kNoSlot = kNoKey;

#endif

}  // namespace

#if defined(_WIN32)
void sleep_thread() { Sleep(1); }
#else
void sleep_thread() {
    const timespec a_millisecond{0, 1000000};
    nanosleep(&a_millisecond, nullptr);
}
#endif

void *thread_block(std::size_t size) {
    const auto s = slot();
    if (s == kNoSlot) return nullptr;
    if (void *block = get(s)) return block;
    void *block = make_block(size);
    if (block == nullptr) return nullptr;
    if (!set(s, block)) {
        free_block(block);
        return nullptr;
    }
    return block;
}

std::size_t thread_blocks() {
    Locked lock(g_blocks_lock);
    std::size_t n = 0;
    for (const Header *h = g_blocks; h != nullptr; h = h->next) ++n;
    return n;
}

void release_everything() {
    release_library_state();
    free_slot();
    free_every_block();
}

#if defined(_WIN32)
void release_thread_block() {
    const DWORD s = g_slot.load(std::memory_order_acquire);
    if (s != kNoSlot) free_block(get(s));
}
#endif

}  // namespace frame
