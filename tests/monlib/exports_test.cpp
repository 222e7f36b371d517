/* monlib's export list against the ordinals the host application and the
   proxy layer link by: the plain exports of the settings and conversions
   from 1 in ASCII order of their names, then the others. */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/exports.h"

namespace {

// Checks the ordinals stored in the list directly against the expected table, without deriving
// them from a sort. Callers bind to these numbers, so existing names must keep their ordinals when
// the table is edited.
TEST(MonlibExports, OrdinalsFollowFromTheList) {
    // InicializaMoedasExt2 sorts right after InicializaMoedasExt by name, but it sits at 68
    // because it is not one of the first 31.
    const std::map<std::string, int> expected = {
        {"CasasDecimaisPrecUnitMAlt", 1},
        {"CasasDecimaisPrecUnitMBase", 2},
        {"CasasDecimaisPrecUnitMTrab", 3},
        {"ConverteIvaMAltMBase", 4},
        {"ConverteIvaMAltMTrb", 5},
        {"ConverteIvaMBaseMAlt", 6},
        {"ConverteIvaMBaseMEsp", 7},
        {"ConverteIvaMBaseMTrb", 8},
        {"ConverteIvaMOrigMAlt", 9},
        {"ConverteIvaMOrigMBase", 10},
        {"ConverteIvaMOrigMTrb", 11},
        {"ConverteIvaMTrbMAlt", 12},
        {"ConverteIvaMTrbMBase", 13},
        {"ConverteMAltMBase", 14},
        {"ConverteMAltMTrb", 15},
        {"ConverteMBaseMAlt", 16},
        {"ConverteMBaseMEsp", 17},
        {"ConverteMBaseMTrb", 18},
        {"ConverteMBaseMTrbPrecUnit", 19},
        {"ConverteMOrigMAlt", 20},
        {"ConverteMOrigMBase", 21},
        {"ConverteMOrigMBasePrecUnit", 22},
        {"ConverteMOrigMEsp", 23},
        {"ConverteMOrigMTrb", 24},
        {"ConverteMOrigMTrbPrecUnit", 25},
        {"ConverteMTrbMAlt", 26},
        {"ConverteMTrbMBase", 27},
        {"InicializaMoedas", 28},
        {"InicializaMoedasExt", 29},
        {"SetMoedaVisualizacao", 30},
        {"TrocaMoedaVisualizacao", 31},
        {"CRUFLPROXY_CasasDecimaisPrecUnitMAlt", 32},
        {"CRUFLPROXY_CasasDecimaisPrecUnitMTrab", 33},
        {"CRUFLPROXY_ConverteIvaMBaseMAlt", 34},
        {"CRUFLPROXY_ConverteIvaMBaseMTrb", 35},
        {"CRUFLPROXY_ConverteIvaMOrigMTrb", 36},
        {"CRUFLPROXY_ConverteMAltMBase", 37},
        {"CRUFLPROXY_ConverteMBaseMAlt", 38},
        {"CRUFLPROXY_ConverteMBaseMEsp", 39},
        {"CRUFLPROXY_ConverteMBaseMTrb", 40},
        {"CRUFLPROXY_ConverteMBaseMTrbPrecUnit", 41},
        {"CRUFLPROXY_ConverteMOrigMAlt", 42},
        {"CRUFLPROXY_ConverteMOrigMBase", 43},
        {"CRUFLPROXY_ConverteMOrigMEsp", 44},
        {"CRUFLPROXY_ConverteMOrigMTrb", 45},
        {"CRUFLPROXY_NomeMoedaAlt", 46},
        {"CRUFLPROXY_NomeMoedaBase", 47},
        {"CRUFLPROXY_NomeMoedaTrb", 48},
        {"CRUFLPROXY_NomeMoedaTrbSimples", 49},
        {"CRWCasasDecimaisPrecUnitMAlt", 50},
        {"CRWCasasDecimaisPrecUnitMBase", 51},
        {"CRWCasasDecimaisPrecUnitMTrab", 52},
        {"CRWConverteIvaMBaseMAlt", 53},
        {"CRWConverteIvaMBaseMTrb", 54},
        {"CRWConverteIvaMOrigMTrb", 55},
        {"CRWConverteMAltMBase", 56},
        {"CRWConverteMBaseMAlt", 57},
        {"CRWConverteMBaseMEsp", 58},
        {"CRWConverteMBaseMTrb", 59},
        {"CRWConverteMBaseMTrbPrecUnit", 60},
        {"CRWConverteMOrigMAlt", 61},
        {"CRWConverteMOrigMBase", 62},
        {"CRWConverteMOrigMEsp", 63},
        {"CRWConverteMOrigMTrb", 64},
        {"CRWNomeMoedaBase", 65},
        {"CRWNomeMoedaTrb", 66},
        {"CRWNomeMoedaTrbSimples", 67},
        {"InicializaMoedasExt2", 68},
    };
    std::map<std::string, int> actual;
    // The map is keyed by name, so a name listed twice would have only its last ordinal compared.
    for (const exports::Entry &e : exports::kMonlib) actual[std::string(e.name)] = e.ordinal;
    // Only the 68 expected names are looked up, and extra rows in the list pass unchecked here.
    for (const auto &[name, ordinal] : expected) {
        const auto it = actual.find(name);
        // Stops at the first expected name that is absent from the list.
        ASSERT_NE(it, actual.end()) << name << " is not in the list";
        // The name is streamed into the message, so a failure names the export whose ordinal
        // moved.
        EXPECT_EQ(it->second, ordinal) << name;
    }
}

}  // namespace
