#include "tools/ufhost/compare_watch.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

#include <algorithm>
#include <cstdint>

namespace ufhost {

#if defined(_WIN32)

/* The thread, its lock and the event that ends it. */
class Thread {
public:
    Thread() { InitializeCriticalSection(&lock_); }
    ~Thread() { DeleteCriticalSection(&lock_); }
    bool start(void (*run)(void *), void *arg) {
        run_ = run;
        arg_ = arg;
        quit_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (quit_ == nullptr) return false;
        thread_ = CreateThread(nullptr, 0, &Thread::enter, this, 0, nullptr);
        return thread_ != nullptr;
    }
    void stop() {
        if (thread_ != nullptr) {
            SetEvent(quit_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        if (quit_ != nullptr) CloseHandle(quit_);
    }
    /* Waits a second; false once stop() was called. */
    bool tick() { return WaitForSingleObject(quit_, 1000) == WAIT_TIMEOUT; }
    void lock() { EnterCriticalSection(&lock_); }
    void unlock() { LeaveCriticalSection(&lock_); }
    /* Milliseconds of a clock that wraps after 49 days; differences stay
       right across the wrap. */
    static uint32_t now() { return GetTickCount(); }

private:
    static DWORD WINAPI enter(void *self) {
        auto *t = static_cast<Thread *>(self);
        t->run_(t->arg_);
        return 0;
    }
    CRITICAL_SECTION lock_;
    HANDLE quit_ = nullptr, thread_ = nullptr;
    void (*run_)(void *) = nullptr;
    void *arg_ = nullptr;
};

#else

class Thread {
public:
    bool start(void (*run)(void *), void *arg) {
        run_ = run;
        arg_ = arg;
        started_ = pthread_create(&thread_, nullptr, &Thread::enter, this) == 0;
        return started_;
    }
    void stop() {
        lock();
        quit_ = true;
        pthread_cond_signal(&wake_);
        unlock();
        if (started_) pthread_join(thread_, nullptr);
    }
    bool tick() {
        timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 1;
        lock();
        if (!quit_) pthread_cond_timedwait(&wake_, &lock_, &until);
        const bool go_on = !quit_;
        unlock();
        return go_on;
    }
    void lock() { pthread_mutex_lock(&lock_); }
    void unlock() { pthread_mutex_unlock(&lock_); }
    static uint32_t now() {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
    }

private:
    static void *enter(void *self) {
        auto *t = static_cast<Thread *>(self);
        t->run_(t->arg_);
        return nullptr;
    }
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake_ = PTHREAD_COND_INITIALIZER;
    pthread_t thread_{};
    bool started_ = false, quit_ = false;
    void (*run_)(void *) = nullptr;
    void *arg_ = nullptr;
};

#endif

/* The side being read, since when, and whether the watcher stopped it;
   each touched only under the thread's lock. */
struct Watchdog::Watch {
    Thread thread;
    uint32_t limit_ms = 0;
    Child *reading = nullptr;
    uint32_t since = 0;
    bool fired = false;

    static void run(void *self) {
        auto *w = static_cast<Watch *>(self);
        while (w->thread.tick()) {
            w->thread.lock();
            if (w->reading != nullptr && Thread::now() - w->since >= w->limit_ms) {
                w->reading->kill();
                w->reading = nullptr;
                w->fired = true;
            }
            w->thread.unlock();
        }
    }
};

Watchdog::Watchdog(long seconds) : limit_(seconds) {
    if (limit_ <= 0) return;
    watch_ = std::make_unique<Watch>();
    // Beyond 46 days the clock's milliseconds would wrap: no side waits that.
    watch_->limit_ms = static_cast<uint32_t>(std::min(limit_, 4000000L)) * 1000u;
    if (!watch_->thread.start(&Watch::run, watch_.get())) limit_ = 0;  // no thread: no limit
}

Watchdog::~Watchdog() {
    if (watch_ != nullptr) watch_->thread.stop();
}

std::size_t Watchdog::read(Child &child, char *buffer, std::size_t size, bool &stopped) {
    if (limit_ <= 0) return child.read(buffer, size);
    Watch &w = *watch_;
    w.thread.lock();
    w.reading = &child;
    w.since = Thread::now();
    w.thread.unlock();
    const std::size_t got = child.read(buffer, size);
    w.thread.lock();
    w.reading = nullptr;
    if (w.fired) stopped = true;
    w.fired = false;
    w.thread.unlock();
    return got;
}

}  // namespace ufhost
