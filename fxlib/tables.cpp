/*
 * fxlib's function table: the one list of its report functions, in the
 * order the report engine shows them.  Definition strings, templates and
 * examples are the engine's data and keep every blank.
 */
#include <array>

#include "frame/frame.h"

namespace {
constexpr std::array<frame::Row, 0> kRows{};
}  // namespace

FRAME_TABLES(kRows)

namespace frame {
void job_start(uint32_t) {}
void job_end(uint32_t) {}
}  // namespace frame
