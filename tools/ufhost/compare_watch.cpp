#include "tools/ufhost/compare_watch.h"

#include <algorithm>
#include <cstdint>

namespace ufhost {

std::size_t Watchdog::read(Child &child, char *buffer, std::size_t size, bool &stopped) {
    if (limit_ <= 0) return child.read(buffer, size);
    // Beyond 46 days the milliseconds would not fit: no side waits that.
    const auto ms = static_cast<uint32_t>(std::min(limit_, 4000000L)) * 1000u;
    bool late = false;
    const std::size_t got = child.read(buffer, size, ms, late);
    if (late) {
        child.kill();
        stopped = true;
    }
    return got;
}

}  // namespace ufhost
