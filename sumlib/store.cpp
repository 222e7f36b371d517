#include "sumlib/store.h"

#include <atomic>
#include <mutex>
#include <new>

namespace sumlib::store {
namespace {

constexpr int kBitsSlot = 16;
constexpr uint32_t kMascaraSlot = (1u << kBitsSlot) - 1;
constexpr uint32_t kSlots = 1u << kBitsSlot;
static_assert(kSlots == kCapacidade);
constexpr uint32_t kGeracoes = 0x7FFF;  // 1 to 32767: every handle is positive and not 0
constexpr uint32_t kPorBloco = 256;
constexpr uint32_t kBlocos = kSlots / kPorBloco;

/* A released slot waits behind this many others before it is used again,
   so its generation comes round (and a stale handle could match) only after
   some 30 million allocations, not after 32767. */
constexpr uint32_t kQuarentena = 1024;
constexpr uint32_t kNenhum = kSlots;

struct Slot {
    std::atomic<int32_t> handle{0};  // the live handle, 0 while free
    std::atomic<Totais *> registo{nullptr};
    uint16_t geracao = 0;  // guarded by the lock
};

struct Bloco {
    Slot slots[kPorBloco];
};

class Armazem {
public:
    Armazem() = default;
    ~Armazem() {
        for (auto &b : blocos_) {
            Bloco *bloco = b.load(std::memory_order_relaxed);
            if (bloco == nullptr) continue;
            for (Slot &s : bloco->slots) delete s.registo.load(std::memory_order_relaxed);
            delete bloco;
        }
    }

    int32_t aloca() {
        auto *registo = new (std::nothrow) Totais{};
        if (registo == nullptr) return 0;
        std::lock_guard<std::mutex> lock(mutex_);
        const uint32_t n = slot_livre();
        if (n == kNenhum) {
            delete registo;
            return 0;
        }
        Slot &s = blocos_[n / kPorBloco].load(std::memory_order_relaxed)->slots[n % kPorBloco];
        s.geracao = static_cast<uint16_t>(s.geracao % kGeracoes + 1);
        const auto handle = static_cast<int32_t>(uint32_t{s.geracao} << kBitsSlot | n);
        s.registo.store(registo, std::memory_order_relaxed);
        s.handle.store(handle, std::memory_order_release);
        return handle;
    }

    Totais *procura(int32_t handle) const {
        const Slot *s = slot(handle);
        if (s == nullptr || s->handle.load(std::memory_order_acquire) != handle) return nullptr;
        return s->registo.load(std::memory_order_relaxed);
    }

    bool liberta(int32_t handle) {
        Totais *registo = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Slot *s = slot(handle);
            if (s == nullptr || s->handle.load(std::memory_order_relaxed) != handle) return false;
            s->handle.store(0, std::memory_order_release);
            registo = s->registo.exchange(nullptr, std::memory_order_relaxed);
            livres_[(inicio_ + quantos_livres_) % kSlots] = static_cast<uint16_t>(handle & kMascaraSlot);
            ++quantos_livres_;
        }
        delete registo;
        return true;
    }

private:
    Slot *slot(int32_t handle) const {
        if (handle <= 0) return nullptr;
        const uint32_t n = static_cast<uint32_t>(handle) & kMascaraSlot;
        Bloco *b = blocos_[n / kPorBloco].load(std::memory_order_acquire);
        return b != nullptr ? &b->slots[n % kPorBloco] : nullptr;
    }

    /* Under the lock: a released slot once enough wait, else a new one, else
       any released one. */
    uint32_t slot_livre() {
        if (quantos_livres_ > kQuarentena || (criados_ == kSlots && quantos_livres_ > 0)) {
            const uint32_t n = livres_[inicio_];
            inicio_ = (inicio_ + 1) % kSlots;
            --quantos_livres_;
            return n;
        }
        if (criados_ == kSlots) return kNenhum;
        const uint32_t n = criados_;
        if (n % kPorBloco == 0) {
            auto *b = new (std::nothrow) Bloco;
            if (b == nullptr) return kNenhum;
            blocos_[n / kPorBloco].store(b, std::memory_order_release);
        }
        ++criados_;
        return n;
    }

    std::mutex mutex_;
    std::atomic<Bloco *> blocos_[kBlocos] = {};
    uint32_t criados_ = 0;
    uint16_t livres_[kSlots];  // released slots, oldest first, from inicio_; written before read
    uint32_t inicio_ = 0;
    uint32_t quantos_livres_ = 0;
};

/* Made on first use: no other initialiser of the library can run before
   it, and no platform needs a constant-initialised mutex. */
Armazem &armazem() {
    static Armazem a;
    return a;
}

}  // namespace

int32_t aloca() { return armazem().aloca(); }
Totais *procura(int32_t handle) { return armazem().procura(handle); }
bool liberta(int32_t handle) { return armazem().liberta(handle); }

}  // namespace sumlib::store
