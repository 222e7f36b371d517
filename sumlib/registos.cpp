/*
 * The store of totals records.
 *
 * Why it is built so:
 *  - Handles come from a counter that only moves forward through the
 *    positive 32-bit range (skipping values whose low 16 bits are 0) and
 *    wraps after some two billion.  A released handle therefore comes back
 *    only after the counter has gone all the way round, whatever the number
 *    of live records: at least 2^30 allocations later.
 *  - A handle's record stands in a table at the handle's low bits, beside
 *    the handle itself: finding a record is one load and one compare, with
 *    no lock, and a stale or unknown handle finds another handle there, or
 *    none.  The counter passes over values whose place is taken, and the
 *    table doubles before a quarter of it is in use, so an allocation
 *    passes over one place in three at most and a full round of the
 *    counter still takes three quarters of two billion allocations.
 *  - A table that was outgrown stays allocated, and reachable, while the
 *    library is loaded: a reader may still be looking into it, and a host
 *    may release its records from its own exit handlers.  Nothing here runs
 *    at exit.
 *  - When the host unloads the library it can reach no record any more:
 *    then every live record, its brackets and every table are freed.
 *  - Allocating and releasing take a spin lock: they are rare, short, and
 *    must not bring a threads runtime into the DLLs.
 */
#include "sumlib/registos.h"

#include <atomic>
#include <new>

#include "frame/memory.h"
#include "frame/spin_lock.h"
#include "frame/threads.h"

namespace sumlib::registos {
namespace {

constexpr uint32_t kMaiorHandle = 0x7FFFFFFF;
constexpr uint32_t kMascaraBaixa = 0xFFFF;
constexpr uint32_t kLugaresIniciais = 64;

/* One place of the table: written under the lock, read by anyone with
   atomic loads (the handle with acquire, so the record stored before it is
   seen). */
struct Lugar {
    int32_t handle;  // 0 while free
    Totais *registo;
};

/* A table: this header, then mascara + 1 places. */
struct Tabela {
    uint32_t mascara;
    Tabela *anterior;  // the table this one outgrew, kept
    Lugar &operator[](uint32_t h) { return reinterpret_cast<Lugar *>(this + 1)[h & mascara]; }
};
static_assert(sizeof(Tabela) % alignof(Lugar) == 0);

Tabela *nova_tabela(uint32_t lugares, Tabela *anterior) {
    void *memoria = frame::allocate(sizeof(Tabela) + std::size_t{lugares} * sizeof(Lugar));
    if (memoria == nullptr) return nullptr;
    auto *t = new (memoria) Tabela{lugares - 1, anterior};
    for (uint32_t i = 0; i < lugares; ++i) new (&(*t)[i]) Lugar{};
    return t;
}

int32_t handle_de(Lugar &l) { return std::atomic_ref<int32_t>(l.handle).load(std::memory_order_acquire); }
Totais *registo_de(Lugar &l) { return std::atomic_ref<Totais *>(l.registo).load(std::memory_order_relaxed); }
void guarda(Lugar &l, int32_t handle, Totais *registo) {
    std::atomic_ref<Totais *>(l.registo).store(registo, std::memory_order_relaxed);
    std::atomic_ref<int32_t>(l.handle).store(handle, std::memory_order_release);
}

constinit frame::SpinLock g_lock;
constinit std::atomic<Tabela *> g_tabela{nullptr};
constinit uint32_t g_proximo = 1;  // under the lock, as the rest
constinit uint32_t g_vivos = 0;

uint32_t seguinte(uint32_t h) {
    h = h >= kMaiorHandle ? 1 : h + 1;
    return (h & kMascaraBaixa) == 0 ? h + 1 : h;
}

/* Under the lock: a table with room for one more record, grown when a
   quarter of it would be in use.  When memory for a larger one cannot be
   had, the table may fill to half before allocation fails. */
Tabela *tabela_com_lugar() {
    Tabela *t = g_tabela.load(std::memory_order_relaxed);
    const uint64_t precisos = uint64_t{g_vivos} + 1;
    if (t != nullptr && precisos * 4 <= uint64_t{t->mascara} + 1) return t;
    const uint32_t lugares = t == nullptr ? kLugaresIniciais : (t->mascara + 1) * 2;
    Tabela *maior = t == nullptr || lugares <= (kMaiorHandle + 1u) ? nova_tabela(lugares, t) : nullptr;
    if (maior == nullptr) return t != nullptr && precisos * 2 <= uint64_t{t->mascara} + 1 ? t : nullptr;
    if (t != nullptr) {
        for (uint32_t i = 0; i <= t->mascara; ++i) {
            Lugar &l = (*t)[i];
            if (l.handle != 0) guarda((*maior)[static_cast<uint32_t>(l.handle)], l.handle, l.registo);
        }
    }
    g_tabela.store(maior, std::memory_order_release);
    return maior;
}

/* A record and its brackets, given back. */
void destroi(Totais *registo) {
    registo->~Totais();  // and its brackets
    frame::release(registo);
}

}  // namespace

int32_t aloca() {
    void *memoria = frame::allocate(sizeof(Totais));
    if (memoria == nullptr) return 0;
    auto *registo = new (memoria) Totais{};
    frame::Locked lock(g_lock);
    Tabela *t = tabela_com_lugar();
    if (t == nullptr) {
        destroi(registo);
        return 0;
    }
    uint32_t h = g_proximo;
    while ((*t)[h].handle != 0) h = seguinte(h);
    g_proximo = seguinte(h);
    guarda((*t)[h], static_cast<int32_t>(h), registo);
    ++g_vivos;
    return static_cast<int32_t>(h);
}

Totais *procura(int32_t handle) {
    if (handle <= 0) return nullptr;
    Tabela *t = g_tabela.load(std::memory_order_acquire);
    if (t == nullptr) return nullptr;
    Lugar &l = (*t)[static_cast<uint32_t>(handle)];
    return handle_de(l) == handle ? registo_de(l) : nullptr;
}

bool liberta(int32_t handle) {
    Totais *registo = nullptr;
    {
        frame::Locked lock(g_lock);
        Tabela *t = g_tabela.load(std::memory_order_relaxed);
        if (handle <= 0 || t == nullptr) return false;
        Lugar &l = (*t)[static_cast<uint32_t>(handle)];
        if (l.handle != handle) return false;
        registo = l.registo;
        guarda(l, 0, nullptr);
        --g_vivos;
    }
    destroi(registo);
    return true;
}

std::size_t vivos() {
    frame::Locked lock(g_lock);
    return g_vivos;
}

std::size_t capacidade() {
    const Tabela *t = g_tabela.load(std::memory_order_acquire);
    return t != nullptr ? std::size_t{t->mascara} + 1 : 0;
}

void liberta_tudo() {
    frame::Locked lock(g_lock);
    Tabela *t = g_tabela.load(std::memory_order_relaxed);
    if (t != nullptr) {
        for (uint32_t i = 0; i <= t->mascara; ++i) {
            Lugar &l = (*t)[i];
            if (l.handle == 0) continue;
            destroi(l.registo);
            guarda(l, 0, nullptr);
        }
    }
    while (t != nullptr) {
        Tabela *anterior = t->anterior;
        frame::release(t);
        t = anterior;
    }
    g_tabela.store(nullptr, std::memory_order_release);
    g_vivos = 0;
}

uint32_t proximo() {
    frame::Locked lock(g_lock);
    return g_proximo;
}

void salta_para(uint32_t handle) {
    frame::Locked lock(g_lock);
    g_proximo = handle >= 1 && handle <= kMaiorHandle && (handle & kMascaraBaixa) != 0 ? handle : 1;
}

}  // namespace sumlib::registos

/* The library's state is its store of records. */
void frame::release_library_state() { sumlib::registos::liberta_tudo(); }
