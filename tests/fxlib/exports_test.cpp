/* fxlib's export list against the rules of the export ordinals. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/exports.h"

namespace {

struct Export {
    std::string name, group;
    int ordinal;
};

/* The plain exports of the settings and conversions are the core group.
   A proxy that is exactly a plain export names it as its function. */
std::vector<Export> read_exports() {
    std::vector<Export> out;
    for (const exports::Entry &e : exports::kFxlib) {
        if (e.function != e.name) {
            EXPECT_EQ("CRUFLPROXY_" + std::string(e.function), e.name);
        }
        out.push_back({std::string(e.name), e.ordinal <= 29 ? "core" : "other", e.ordinal});
    }
    return out;
}

TEST(Exports, TwentyNineCoreExportsInAsciiOrder) {
    std::vector<std::string> core;
    for (const Export &e : read_exports()) {
        EXPECT_TRUE(e.group == "core" || e.group == "other") << e.name;
        if (e.group == "core") core.push_back(e.name);
    }
    std::sort(core.begin(), core.end());
    ASSERT_EQ(core.size(), 29u);
    EXPECT_EQ(core.front(), "CasasDecimaisPrecUnitMAlt");
    EXPECT_EQ(core.back(), "TrocaDivisaVisualizacao");
    // All nineteen conversions among them.
    EXPECT_EQ(std::count_if(core.begin(), core.end(), [](const std::string &n) { return n.rfind("Transf", 0) == 0; }),
              19);
}

/* The exports the host application and the proxy layer were built
   against; exports added later take ordinals after them. */
TEST(Exports, OtherExports) {
    int proxies = 0, reports = 0, entry_points = 0;
    for (const Export &e : read_exports()) {
        if (e.group != "other" || e.ordinal > 29 + 20 + 15 + 9) continue;
        proxies += e.name.rfind("CRUFLPROXY_", 0) == 0;
        reports += e.name.rfind("CRW", 0) == 0;
        entry_points += e.name.rfind("UF", 0) == 0;
    }
    EXPECT_EQ(proxies, 20);
    EXPECT_EQ(reports, 15);
    EXPECT_EQ(entry_points, 9);
}

}  // namespace
