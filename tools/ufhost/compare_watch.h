/*
 * The watch over a comparison side's answers: a side that gives none for
 * longer than the limit is stopped, and the comparison goes on.
 *
 * Each read of a side's pipe waits for its first byte with the limit as its
 * time-out (Child::read), so the watch needs no thread of its own.  A
 * second thread in the parent is what the emulated 32-bit Wine loader
 * cannot bear: a signal to one thread of a process with two can leave it
 * speaking to Wine's server as the other (qemu-i386 keeps one thread
 * descriptor for the whole process), after which the parent waits for
 * good.  The last call a crashed side noted is on its board
 * (process.h), read after the side has ended, whoever stopped it.
 */
#ifndef UFHOST_COMPARE_WATCH_H
#define UFHOST_COMPARE_WATCH_H

#include <cstddef>

#include "tools/ufhost/process.h"

namespace ufhost {

class Watchdog {
public:
    /* seconds 0: no limit. */
    explicit Watchdog(long seconds) : limit_(seconds) {}

    /* child.read(), and whether the child was stopped meanwhile. */
    std::size_t read(Child &child, char *buffer, std::size_t size, bool &stopped);
    long limit() const { return limit_; }

private:
    long limit_;
};

}  // namespace ufhost

#endif
