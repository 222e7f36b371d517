/* The three built libraries, loaded and read as the report engine does. */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine.h"

namespace {

using testengine::Library;

// Paths to the three built libraries, given by the build as macros.
const char *const kLibraries[] = {SUMLIB_PATH, MONLIB_PATH, FXLIB_PATH};

using IntFn = int32_t(UFAPI *)(void);
using JobFn = void(UFAPI *)(uint32_t);
using RecoveryFn = const char *(UFAPI *)(const void *, uint32_t);

TEST(Libraries, EntryPointsAnswerAsTheEngineExpects) {
    for (const char *path : kLibraries) {
        SCOPED_TRACE(path);
        Library lib(path);
        // UFInitialize and UFTerminate answer 0 and UFGetVersion answers 256; the job calls return
        // nothing, so the test only checks that they return.
        EXPECT_EQ(lib.function<IntFn>("UFInitialize")(), 0);
        EXPECT_EQ(lib.function<IntFn>("UFTerminate")(), 0);
        EXPECT_EQ(lib.function<IntFn>("UFGetVersion")(), 256);
        lib.function<JobFn>("UFStartJob")(12345);
        lib.function<JobFn>("UFEndJob")(12345);

        // Only bytes 2 and 3 change between the three calls; whatever index they form, 0, 6 or
        // 0xFFFF, UFErrorRecovery answers the same text.
        unsigned char record[8] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        const auto recovery = lib.function<RecoveryFn>("UFErrorRecovery");
        EXPECT_STREQ(recovery(record, 0), "no error");
        record[2] = 6;  // an index past the one-entry table
        EXPECT_STREQ(recovery(record, 0), "no error");
        record[2] = 0xFF, record[3] = 0xFF;
        EXPECT_STREQ(recovery(record, 0), "no error");
    }
}

// The three tables run in parallel: row n of the definitions pairs with entry n of the templates
// and the examples, and all three must end at the same index, where the definition is null.
TEST(Libraries, TablesHaveTagSixAndMatchingLengths) {
    for (const char *path : kLibraries) {
        SCOPED_TRACE(path);
        Library lib(path);
        EXPECT_EQ(lib.definitions()->tag, 6);
        EXPECT_EQ(lib.templates()->tag, 6);
        EXPECT_EQ(lib.examples()->tag, 6);

        const auto *defs = static_cast<const UFDefinitionRow *>(lib.definitions()->first);
        const auto *tmpl = static_cast<const char *const *>(lib.templates()->first);
        const auto *ex = static_cast<const char *const *>(lib.examples()->first);
        std::size_t n = 0;
        // The ASSERTs on the template and example entries stop the loop before it reads past a
        // shorter table.
        while (defs[n].definition != nullptr) {
            EXPECT_NE(defs[n].function, nullptr) << n;
            EXPECT_EQ(defs[n].reserved, nullptr) << n;
            ASSERT_NE(tmpl[n], nullptr) << n;
            ASSERT_NE(ex[n], nullptr) << n;
            EXPECT_EQ(ex[n][0], '\t') << n;
            ++n;
        }
        EXPECT_EQ(defs[n].function, nullptr);
        EXPECT_EQ(defs[n].reserved, nullptr);
        EXPECT_EQ(tmpl[n], nullptr);
        EXPECT_EQ(ex[n], nullptr);
    }
}

TEST(Libraries, ArredondaThroughTheTable) {
    Library lib(SUMLIB_PATH);
    using testengine::N;
    // N(250) is 2.5 and N(0) asks for zero decimals, giving 3, stored as 300; in the next call
    // N(250) as decimals decodes to 2, and sumlib rounds 1.005 down to 1.0.
    auto r = lib.call("CRWArredonda", {N(250), N(0)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 300.0);
    r = lib.call("CRWArredonda", {N(1.005 * 100), N(250)});  // decimals 2.5 -> 2
    EXPECT_EQ(r.number, 1.0 * 100.0);
    r = lib.call("CRWArredonda", {N(250)});
    EXPECT_EQ(r.error, 6);
    EXPECT_TRUE(r.untouched);
}

TEST(Libraries, ArredondaVariantPerLibrary) {
    using Round = double(UFAPI *)(double, int32_t);
    Library sum(SUMLIB_PATH), mon(MONLIB_PATH), fx(FXLIB_PATH);
    const auto a = sum.function<Round>("arredonda");
    const auto b = mon.function<Round>("arredonda");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fx.symbol("arredonda"), nullptr);  // fxlib rounds inside only
    // sumlib's arredonda leaves 1.005 at 1.0 and monlib's gives 1.01, as the two variants do in
    // the rounding tests; 0xFFFE reads as -2, so 1234.5678 is rounded to hundreds.
    EXPECT_EQ(a(1.005, 2), 1.0);
    EXPECT_EQ(b(1.005, 2), 1.01);
    EXPECT_EQ(a(2.5, 65536), 3.0);  // only the low 16 bits count
    EXPECT_EQ(b(1234.5678, 0xFFFE), 1200.0);
    EXPECT_EQ(sum.function<Round>("CRUFLPROXY_Arredonda")(2.4995, 0), 2.0);
}

}  // namespace
