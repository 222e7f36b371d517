/* The three built libraries under the floating-point environments hosts
   leave behind: every export and every table row, over the probes and
   random documents, set-ups and conversions, gives the same bits as in
   the default environment, hands the caller's environment back and traps
   nowhere (an unmasked exception would end this test with SIGFPE). */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tools/calls/calls.h"
#include "tools/calls/sequence.h"

namespace {

using testfiles::fresh_copy;

std::vector<calls::FpEnv> environments() {
    std::vector<calls::FpEnv> all = calls::hostile_mxcsr();
#if defined(__i386__)
    // Not the 24-bit precision: qemu-i386 rounds a loaded double to it,
    // which hardware does not; the DLL runner covers it.
    for (const calls::FpEnv &e : calls::hostile_x87())
        if (e.x87_cw != 0x007F) all.push_back(e);
#endif
    return all;
}

/* The probes' sweeps (every turn of every rounding, documents of every
   line type): a few seconds natively, minutes under qemu-i386 in each of
   its environments; there the DLL runner puts them, in its default one. */
#if defined(__i386__)
constexpr bool kSweeps = false;
#else
constexpr bool kSweeps = true;
#endif

void compare(const std::string &path) {
    const calls::Catalogue *c = calls::catalogue_for(path);
    ASSERT_NE(c, nullptr);
    std::string error;
    for (const calls::FpEnv &env : environments()) {
        SCOPED_TRACE(env.name);
        // Fresh copies on both sides: the settings outlive a script.
        auto left = calls::native_side(fresh_copy(path, "hostile"), env, error);
        ASSERT_NE(left, nullptr) << error;
        auto right = calls::native_side(fresh_copy(path, "default"), calls::FpEnv{}, error);
        ASSERT_NE(right, nullptr) << error;
        calls::Tally tally;
        int shown = 0;
        calls::run_sequence(
            *c, 0x9E3779B97F4A7C15ull, 20000, kSweeps, *left, *right, tally, [&](const calls::Difference &d) {
                if (++shown <= 5)
                    ADD_FAILURE() << d.call << "\n  " << env.name << ": " << d.left << "\n  default: " << d.right;
            });
        EXPECT_EQ(tally.differences, 0);
        const auto missing = calls::not_called(*c, left->rows(), tally);
        EXPECT_TRUE(missing.empty()) << missing.size() << " never called, the first " << missing.front();
    }
}

TEST(Environment, SumlibGivesTheSameBitsEverywhere) { compare(SUMLIB_PATH); }
TEST(Environment, MonlibGivesTheSameBitsEverywhere) { compare(MONLIB_PATH); }
TEST(Environment, FxlibGivesTheSameBitsEverywhere) { compare(FXLIB_PATH); }

}  // namespace
