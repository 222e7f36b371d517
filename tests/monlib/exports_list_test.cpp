/* monlib's export list against the ordinals the host application and the
   proxy layer link by, and against the argument lists the code declares. */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "monlib.h"
#include "monlib/report.h"
#include "tests/support/exports.h"

namespace {

// One row of the export list holds the export's name, "core" or "other" by its listed ordinal, and
// the byte count of its arguments as the list records it.
struct Line {
    std::string name, group;
    int bytes;
};

/* The plain exports of the settings and conversions are the core group. */
std::vector<Line> read_exports() {
    std::vector<Line> out;
    for (const exports::Entry &e : exports::kMonlib)
        out.push_back({std::string(e.name), e.ordinal <= 31 ? "core" : "other", e.bytes});
    return out;
}

/* Core exports from 1 in ASCII order of their names, then the others. */
std::map<std::string, int> ordinals(std::vector<Line> lines) {
    // Core rows sort ahead of all others. Within a group, names compare byte by byte, so
    // CRUFLPROXY_ names come before CRW ones because 'U' is below 'W'. InicializaMoedasExt2 is not
    // core, and 'I' follows 'C', so it lands last at 68.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if ((a.group == "core") != (b.group == "core")) return a.group == "core";
        return a.name < b.name;  // std::string compares bytes: ASCII order
    });
    std::map<std::string, int> out;
    int n = 0;
    // Ordinals run from 1 with no gaps in sorted order; a name listed twice keeps the later number
    // and leaves its earlier one unused.
    for (const Line &l : lines) out[l.name] = ++n;
    return out;
}

// Only the names in the expected table are checked, and a listed name absent from the table is not
// checked by this test.
TEST(MonlibExports, OrdinalsFollowFromTheList) {
    const std::map<std::string, int> expected = {
        {"CasasDecimaisPrecUnitMAlt", 1}, {"CasasDecimaisPrecUnitMBase", 2}, {"CasasDecimaisPrecUnitMTrab", 3},
        {"ConverteIvaMAltMBase", 4}, {"ConverteIvaMAltMTrb", 5}, {"ConverteIvaMBaseMAlt", 6},
        {"ConverteIvaMBaseMEsp", 7}, {"ConverteIvaMBaseMTrb", 8}, {"ConverteIvaMOrigMAlt", 9},
        {"ConverteIvaMOrigMBase", 10}, {"ConverteIvaMOrigMTrb", 11}, {"ConverteIvaMTrbMAlt", 12},
        {"ConverteIvaMTrbMBase", 13}, {"ConverteMAltMBase", 14}, {"ConverteMAltMTrb", 15},
        {"ConverteMBaseMAlt", 16}, {"ConverteMBaseMEsp", 17}, {"ConverteMBaseMTrb", 18},
        {"ConverteMBaseMTrbPrecUnit", 19}, {"ConverteMOrigMAlt", 20}, {"ConverteMOrigMBase", 21},
        {"ConverteMOrigMBasePrecUnit", 22}, {"ConverteMOrigMEsp", 23}, {"ConverteMOrigMTrb", 24},
        {"ConverteMOrigMTrbPrecUnit", 25}, {"ConverteMTrbMAlt", 26}, {"ConverteMTrbMBase", 27},
        {"InicializaMoedas", 28}, {"InicializaMoedasExt", 29}, {"SetMoedaVisualizacao", 30},
        {"TrocaMoedaVisualizacao", 31},
        {"CRUFLPROXY_CasasDecimaisPrecUnitMAlt", 32}, {"CRUFLPROXY_CasasDecimaisPrecUnitMTrab", 33},
        {"CRUFLPROXY_ConverteIvaMBaseMAlt", 34}, {"CRUFLPROXY_ConverteIvaMBaseMTrb", 35},
        {"CRUFLPROXY_ConverteIvaMOrigMTrb", 36}, {"CRUFLPROXY_ConverteMAltMBase", 37},
        {"CRUFLPROXY_ConverteMBaseMAlt", 38}, {"CRUFLPROXY_ConverteMBaseMEsp", 39},
        {"CRUFLPROXY_ConverteMBaseMTrb", 40}, {"CRUFLPROXY_ConverteMBaseMTrbPrecUnit", 41},
        {"CRUFLPROXY_ConverteMOrigMAlt", 42}, {"CRUFLPROXY_ConverteMOrigMBase", 43},
        {"CRUFLPROXY_ConverteMOrigMEsp", 44}, {"CRUFLPROXY_ConverteMOrigMTrb", 45},
        {"CRUFLPROXY_NomeMoedaAlt", 46}, {"CRUFLPROXY_NomeMoedaBase", 47}, {"CRUFLPROXY_NomeMoedaTrb", 48},
        {"CRUFLPROXY_NomeMoedaTrbSimples", 49},
        {"CRWCasasDecimaisPrecUnitMAlt", 50}, {"CRWCasasDecimaisPrecUnitMBase", 51},
        {"CRWCasasDecimaisPrecUnitMTrab", 52}, {"CRWConverteIvaMBaseMAlt", 53}, {"CRWConverteIvaMBaseMTrb", 54},
        {"CRWConverteIvaMOrigMTrb", 55}, {"CRWConverteMAltMBase", 56}, {"CRWConverteMBaseMAlt", 57},
        {"CRWConverteMBaseMEsp", 58}, {"CRWConverteMBaseMTrb", 59}, {"CRWConverteMBaseMTrbPrecUnit", 60},
        {"CRWConverteMOrigMAlt", 61}, {"CRWConverteMOrigMBase", 62}, {"CRWConverteMOrigMEsp", 63},
        {"CRWConverteMOrigMTrb", 64}, {"CRWNomeMoedaBase", 65}, {"CRWNomeMoedaTrb", 66},
        {"CRWNomeMoedaTrbSimples", 67}, {"InicializaMoedasExt2", 68},
    };
    const auto lines = read_exports();
    // The 31 core rows must match the 31 names numbered 1 to 31 in the table.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l.group == "core"; }), 31);
    const auto actual = ordinals(lines);
    for (const auto &[name, ordinal] : expected) {
        const auto it = actual.find(name);
        // ASSERT stops the test at the first missing name instead of reporting every later one.
        ASSERT_NE(it, actual.end()) << name << " is not in the list";
        EXPECT_EQ(it->second, ordinal) << name;
    }
}

// Pairs the stringized function name with the byte count argument_bytes gives for that
// declaration.
#define BYTES(f) {#f, exports::argument_bytes(f)}

TEST(MonlibExports, ArgumentBytesMatchTheDeclarations) {
    // Besides the exports numbered in the first test, the map holds the UF entry points and
    // arredonda, which the list must also carry.
    const std::map<std::string, std::size_t> declared = {
        BYTES(UFInitialize), BYTES(UFTerminate), BYTES(UFGetVersion), BYTES(UFGetFunctionDefStrings),
        BYTES(UFGetFunctionTemplates), BYTES(UFGetFunctionExamples), BYTES(UFStartJob), BYTES(UFEndJob),
        BYTES(UFErrorRecovery), BYTES(arredonda),
        BYTES(InicializaMoedas), BYTES(InicializaMoedasExt), BYTES(InicializaMoedasExt2),
        BYTES(SetMoedaVisualizacao), BYTES(TrocaMoedaVisualizacao), BYTES(CasasDecimaisPrecUnitMAlt),
        BYTES(CasasDecimaisPrecUnitMBase), BYTES(CasasDecimaisPrecUnitMTrab),
        BYTES(ConverteMOrigMEsp), BYTES(ConverteMOrigMBase), BYTES(ConverteMOrigMBasePrecUnit),
        BYTES(ConverteMOrigMAlt), BYTES(ConverteMOrigMTrb), BYTES(ConverteMOrigMTrbPrecUnit),
        BYTES(ConverteMBaseMEsp), BYTES(ConverteMBaseMAlt), BYTES(ConverteMBaseMTrb),
        BYTES(ConverteMBaseMTrbPrecUnit), BYTES(ConverteMAltMBase), BYTES(ConverteMAltMTrb),
        BYTES(ConverteMTrbMBase), BYTES(ConverteMTrbMAlt), BYTES(ConverteIvaMOrigMBase),
        BYTES(ConverteIvaMOrigMAlt), BYTES(ConverteIvaMOrigMTrb), BYTES(ConverteIvaMBaseMEsp),
        BYTES(ConverteIvaMBaseMAlt), BYTES(ConverteIvaMBaseMTrb), BYTES(ConverteIvaMAltMBase),
        BYTES(ConverteIvaMAltMTrb), BYTES(ConverteIvaMTrbMBase), BYTES(ConverteIvaMTrbMAlt),
        BYTES(CRUFLPROXY_CasasDecimaisPrecUnitMAlt), BYTES(CRUFLPROXY_CasasDecimaisPrecUnitMTrab),
        BYTES(CRUFLPROXY_ConverteIvaMBaseMAlt), BYTES(CRUFLPROXY_ConverteIvaMBaseMTrb),
        BYTES(CRUFLPROXY_ConverteIvaMOrigMTrb), BYTES(CRUFLPROXY_ConverteMAltMBase),
        BYTES(CRUFLPROXY_ConverteMBaseMAlt), BYTES(CRUFLPROXY_ConverteMBaseMEsp),
        BYTES(CRUFLPROXY_ConverteMBaseMTrb), BYTES(CRUFLPROXY_ConverteMBaseMTrbPrecUnit),
        BYTES(CRUFLPROXY_ConverteMOrigMAlt), BYTES(CRUFLPROXY_ConverteMOrigMBase),
        BYTES(CRUFLPROXY_ConverteMOrigMEsp), BYTES(CRUFLPROXY_ConverteMOrigMTrb), BYTES(CRUFLPROXY_NomeMoedaAlt),
        BYTES(CRUFLPROXY_NomeMoedaBase), BYTES(CRUFLPROXY_NomeMoedaTrb), BYTES(CRUFLPROXY_NomeMoedaTrbSimples),
        BYTES(CRWConverteMOrigMTrb), BYTES(CRWConverteMOrigMBase), BYTES(CRWConverteMBaseMTrb),
        BYTES(CRWConverteMBaseMEsp), BYTES(CRWConverteMOrigMAlt), BYTES(CRWConverteMAltMBase),
        BYTES(CRWConverteMBaseMAlt), BYTES(CRWConverteIvaMOrigMTrb), BYTES(CRWConverteIvaMBaseMTrb),
        BYTES(CRWConverteIvaMBaseMAlt), BYTES(CRWConverteMOrigMEsp), BYTES(CRWConverteMBaseMTrbPrecUnit),
        BYTES(CRWNomeMoedaTrb), BYTES(CRWNomeMoedaTrbSimples), BYTES(CRWNomeMoedaBase),
        BYTES(CRWCasasDecimaisPrecUnitMBase), BYTES(CRWCasasDecimaisPrecUnitMTrab),
        BYTES(CRWCasasDecimaisPrecUnitMAlt),
    };
    const auto lines = read_exports();
    // With equal sizes and each listed name found in the map, the list and the declarations name
    // the same set, as long as no name is listed twice.
    EXPECT_EQ(lines.size(), declared.size());
    for (const Line &l : lines) {
        const auto it = declared.find(l.name);
        // ASSERT ends the test at the first listed name the declarations lack.
        ASSERT_NE(it, declared.end()) << l.name << " is listed but not declared";
        // The listed byte count must equal the one derived from the declaration, so changing a
        // function's parameters without updating the list fails here.
        EXPECT_EQ(static_cast<std::size_t>(l.bytes), it->second) << l.name;
    }
}

}  // namespace
