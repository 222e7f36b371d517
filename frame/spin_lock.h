/*
 * A lock for the rare moments two threads change shared state at once (a
 * totals record allocated or released).  Held for a few instructions, so a
 * waiter spins a little and then sleeps, which lets a holder of any
 * priority run; an atomic rather than a mutex, so no threads runtime comes
 * along into the DLLs.
 */
#ifndef FRAME_SPIN_LOCK_H
#define FRAME_SPIN_LOCK_H

#include <atomic>

#include "frame/threads.h"

namespace frame {

class SpinLock {
public:
    /* Tries before a waiter sleeps: a holder is done in far fewer. */
    static constexpr unsigned kSpins = 64;

    void lock() {
        for (unsigned spins = 0; locked_.exchange(true, std::memory_order_acquire); ++spins) {
            while (locked_.load(std::memory_order_relaxed)) {
                if (spins++ > kSpins) sleep_thread();
            }
        }
    }
    void unlock() { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

/* Holds a SpinLock for the life of a scope. */
class Locked {
public:
    explicit Locked(SpinLock &l) : lock_(l) { lock_.lock(); }
    ~Locked() { lock_.unlock(); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    SpinLock &lock_;
};

}  // namespace frame

#endif
