/*
 * The watch over a comparison side's answers: a side that gives none for
 * longer than the limit is stopped, and the comparison goes on.
 *
 * One watcher thread looks once a second; nothing is signalled per read.
 * It is the system's own thread, lock and timed wait (on Windows
 * CreateThread, a critical section and WaitForSingleObject with its
 * time-out; elsewhere POSIX threads), not the C++ threads runtime, so that
 * ufhost.exe needs nothing newer than the Windows the old libraries run on.
 */
#ifndef UFHOST_COMPARE_WATCH_H
#define UFHOST_COMPARE_WATCH_H

#include <cstddef>
#include <memory>

#include "tools/ufhost/process.h"

namespace ufhost {

class Watchdog {
public:
    /* seconds 0: no limit, and no thread. */
    explicit Watchdog(long seconds);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    /* child.read(), and whether the child was stopped meanwhile. */
    std::size_t read(Child &child, char *buffer, std::size_t size, bool &stopped);
    long limit() const { return limit_; }

private:
    struct Watch;
    long limit_;
    std::unique_ptr<Watch> watch_;
};

}  // namespace ufhost

#endif
