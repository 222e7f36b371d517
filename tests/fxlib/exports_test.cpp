/* fxlib's export list against the rules of the export ordinals and against
   the signatures of the functions it names. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "fxlib.h"
#include "fxlib/report.h"
#include "tests/support/exports.h"

namespace {

struct Export {
    std::string name, group;
    int bytes;
};

/* The plain exports of the settings and conversions are the core group.
   A proxy that is exactly a plain export names it as its function. */
std::vector<Export> read_exports() {
    std::vector<Export> out;
    for (const exports::Entry &e : exports::kFxlib) {
        if (e.function != e.name) {
            EXPECT_EQ("CRUFLPROXY_" + std::string(e.function), e.name);
        }
        out.push_back({std::string(e.name), e.ordinal <= 29 ? "core" : "other", e.bytes});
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

TEST(Exports, OtherExports) {
    int proxies = 0, reports = 0, entry_points = 0;
    for (const Export &e : read_exports()) {
        if (e.group != "other") continue;
        proxies += e.name.rfind("CRUFLPROXY_", 0) == 0;
        reports += e.name.rfind("CRW", 0) == 0;
        entry_points += e.name.rfind("UF", 0) == 0;
    }
    EXPECT_EQ(proxies, 20);
    EXPECT_EQ(reports, 15);
    EXPECT_EQ(entry_points, 9);
    EXPECT_EQ(read_exports().size(), 29u + 20 + 15 + 9);
}

/* What a 32-bit stdcall callee removes: every argument in 4-byte slots,
   a double in two. */
template <class T>
constexpr int slot() {
    return std::is_same_v<T, double> ? 8 : 4;
}
template <class R, class... A>
constexpr int stdcall_bytes(R(UFAPI *)(A...)) {
    return (0 + ... + slot<A>());
}

#define SIZE(f) {#f, stdcall_bytes(&f)}
const std::map<std::string, int> kSignatures = {
    SIZE(InicializaDivisas), SIZE(InicializaDivisasStk), SIZE(SetCambioHistorico), SIZE(SetDivisaVisualizacao),
    SIZE(TrocaDivisaVisualizacao), SIZE(NumCasasDecimais), SIZE(CasasDecimaisPrecUnitMBase),
    SIZE(CasasDecimaisPrecUnitMAlt), SIZE(CasasDecimaisPrecUnitMTrab), SIZE(TransfMOrigMBase),
    SIZE(TransfMOrigMBaseCmbAct), SIZE(TransfMOrigMAlt), SIZE(TransfMOrigMTrb), SIZE(TransfMOrigMTrbCmbAct),
    SIZE(TransfMOrigMStk), SIZE(TransfMOrigMEsp), SIZE(TransfMBaseMAlt), SIZE(TransfMBaseMAltCmbAct),
    SIZE(TransfMBaseMEsp), SIZE(TransfMBaseMTrb), SIZE(TransfMBaseMTrbCmbAct), SIZE(TransfMAltMBase),
    SIZE(TransfMMAltMBaseCmbAct), SIZE(TransfMAltMTrb), SIZE(TransfMTrbMBase), SIZE(TransfMTrbMAlt),
    SIZE(TransfMStkMTrb), SIZE(TransfMStkMTrbCmbAct), SIZE(SeleccionaValorMTrb),
    SIZE(CRUFLPROXY_TransfMOrigMTrb), SIZE(CRUFLPROXY_TransfMOrigMTrbCmbAct), SIZE(CRUFLPROXY_TransfMOrigMBase),
    SIZE(CRUFLPROXY_TransfMOrigMAlt), SIZE(CRUFLPROXY_TransfMOrigMEsp), SIZE(CRUFLPROXY_TransfMBaseMTrb),
    SIZE(CRUFLPROXY_TransfMBaseMTrbCmbAct), SIZE(CRUFLPROXY_TransfMBaseMEsp), SIZE(CRUFLPROXY_TransfMBaseMAlt),
    SIZE(CRUFLPROXY_TransfMStkMTrb), SIZE(CRUFLPROXY_TransfMStkMTrbCmbAct), SIZE(CRUFLPROXY_SeleccionaValorMTrb),
    SIZE(CRUFLPROXY_CasasDecimaisMBase), SIZE(CRUFLPROXY_CasasDecimaisMTrab), SIZE(CRUFLPROXY_CasasDecimaisMAlt),
    SIZE(CRUFLPROXY_CasasDecimaisPrecUnitMBase), SIZE(CRUFLPROXY_NomeDivisaTrb),
    SIZE(CRUFLPROXY_NomeDivisaTrbSimples), SIZE(CRUFLPROXY_NomeDivisaBase), SIZE(CRUFLPROXY_NomeDivisaAlt),
    SIZE(CRWTransfMOrigMTrb), SIZE(CRWTransfMOrigMTrbCmbAct), SIZE(CRWTransfMOrigMBase), SIZE(CRWTransfMBaseMTrb),
    SIZE(CRWTransfMBaseMTrbCmbAct), SIZE(CRWTransfMBaseMEsp), SIZE(CRWTransfMOrigMAlt), SIZE(CRWTransfMBaseMAlt),
    SIZE(CRWTransfMStkMTrb), SIZE(CRWTransfMStkMTrbCmbAct), SIZE(CRWTransfMOrigMEsp), SIZE(CRWNomeDivisaTrb),
    SIZE(CRWNomeDivisaTrbSimples), SIZE(CRWCasasDecimaisPrecUnitMBase), SIZE(CRWSeleccionaValorMTrb),
};
#undef SIZE

TEST(Exports, ArgumentBytesMatchTheSignatures) {
    std::size_t matched = 0;
    for (const Export &e : read_exports()) {
        if (e.name.rfind("UF", 0) == 0) continue;  // the frame's entry points
        const auto it = kSignatures.find(e.name);
        ASSERT_NE(it, kSignatures.end()) << e.name << " is listed but not declared";
        EXPECT_EQ(e.bytes, it->second) << e.name;
        ++matched;
    }
    EXPECT_EQ(matched, kSignatures.size()) << "a declared export is missing from the list";
}

}  // namespace
