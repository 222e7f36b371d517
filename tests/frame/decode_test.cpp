/*
 * Checks how the frame decodes engine arguments and runs report functions built with
 * frame::report. decode_integer and low16 are tested on their own. echo and text_result are called
 * through testengine::call, which builds a parameter block from the arguments and pre-fills the
 * result slot, so a test can see that an error left the slot as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "frame/frame.h"
#include "tests/support/engine.h"

namespace {

using testengine::B;
using testengine::N;
using testengine::S;

// Each number is an engine Number, 100 times its value: 250 stands for 2.5 and gives 2, -99 stands
// for -0.99 and gives 0, and 214748364700 is INT32_MAX times 100.
TEST(Decode, IntegerTruncatesTowardZero) {
    const struct {
        double number;
        int32_t value;
    } cases[] = {
        {250, 2},
        {-250, -2},
        {99, 0},
        {-99, 0},
        {0, 0},
        {-0.0, 0},
        {214748364700.0, 2147483647},
        {-214748364800.0, INT32_MIN},
        // Out of range and NaN: what the x86 truncating conversion gives.
        {214748364800.0, INT32_MIN},
        {-214748364900.0, INT32_MIN},
        {1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
    };
    for (const auto &c : cases) EXPECT_EQ(frame::decode_integer(c.number), c.value) << c.number;
}

// low16 keeps the low 16 bits as a signed value: 65535 is 0xFFFF and so -1, 65537 wraps to 1, and
// INT32_MIN has all its low bits clear.
TEST(Decode, LowSixteenBitsSigned) {
    EXPECT_EQ(frame::low16(65536), 0);
    EXPECT_EQ(frame::low16(65535), -1);
    EXPECT_EQ(frame::low16(65537), 1);
    EXPECT_EQ(frame::low16(-2), -2);
    EXPECT_EQ(frame::low16(INT32_MIN), 0);
}

/* A report function of each parameter kind, built through the frame. */
int32_t UFAPI echo(void *block) {
    return frame::report<frame::Amount, frame::Integer, frame::Short, frame::Boolean, frame::String>(
        block, [](double a, int32_t i, int16_t s, int16_t b, const char *t) {
            return a + i + s + b + static_cast<double>(std::strlen(t));
        });
}

TEST(Course, DecodesEveryKind) {
    // N(-250) stands for -2.5, which the Integer parameter truncates to -2; N(6553700) stands for
    // 65537, which the Short parameter cuts to its low 16 bits.
    const auto r = testengine::call(echo, {N(150), N(-250), N(6553700), B(-1), S("abc")});
    EXPECT_EQ(r.error, 0);
    // 1.5 + (-2) + low16(65537) = 1 + (-1) + 3
    EXPECT_EQ(r.number, (1.5 - 2 + 1 - 1 + 3) * 100.0);
}

TEST(Course, MissingParameterLeavesSlotUntouched) {
    std::vector<testengine::Arg> args = {N(150), N(-250), N(100), B(1), S("x")};
    // keep runs from 0 to 4, so every block shorter than the five parameters echo reads is tried,
    // the empty one included.
    for (std::size_t keep = 0; keep < args.size(); ++keep) {
        const std::vector<testengine::Arg> shorter(args.begin(), args.begin() + keep);
        const auto r = testengine::call(echo, shorter);
        EXPECT_EQ(r.error, frame::kMissingParameter) << keep;
        EXPECT_TRUE(r.untouched) << keep;
    }
}

TEST(Course, ExtraParametersAreIgnored) {
    const auto r = testengine::call(echo, {N(100), N(100), N(100), B(0), S(""), N(5), S("more")});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 300.0);
}

int32_t UFAPI text_result(void *block) {
    return frame::report<frame::String>(block, [](const char *t) {
        frame::TextBuffer<16> out;
        std::snprintf(out.text, sizeof out.text, "<%s>", t);
        return out;
    });
}

TEST(Course, StringResultIsCopiedWithTerminator) {
    const auto r = testengine::call(text_result, {S("ab")}, true);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.text, "<ab>");
    const auto missing = testengine::call(text_result, {}, true);
    EXPECT_EQ(missing.error, 6);
    EXPECT_TRUE(missing.untouched);
}

}  // namespace
