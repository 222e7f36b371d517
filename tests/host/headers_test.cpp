/* The public headers against each library's export list: every plain,
   proxy and named report export is declared, nothing else is, and every
   declaration takes as many argument bytes as the export list says the
   32-bit stdcall export removes. */
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "tests/host/declared.h"
#include "tests/support/exports.h"

namespace {

/* Declared name (a decorated export by its function's name) -> argument
   bytes, from the export list. */
std::map<std::string, int> export_list(std::span<const exports::Entry> list) {
    std::map<std::string, int> out;
    for (const exports::Entry &e : list) out[std::string(e.elf)] = e.bytes;
    return out;
}

std::map<std::string, int> declared(const std::vector<hosttest::Declared> &list) {
    std::map<std::string, int> out;
    for (const auto &d : list) {
        EXPECT_TRUE(out.emplace(d.name, d.bytes).second) << d.name << " declared twice";
    }
    return out;
}

void expect_same(const std::string &lib, std::span<const exports::Entry> entries,
                 const std::vector<hosttest::Declared> &list) {
    const auto exports = export_list(entries);
    const auto decls = declared(list);
    ASSERT_FALSE(exports.empty()) << lib;
    for (const auto &[name, bytes] : exports) {
        const auto it = decls.find(name);
        if (it == decls.end()) {
            ADD_FAILURE() << lib << " exports " << name << ", which its headers do not declare";
            continue;
        }
        EXPECT_EQ(it->second, bytes) << lib << ": " << name << " argument bytes";
    }
    for (const auto &[name, bytes] : decls)
        EXPECT_TRUE(exports.count(name)) << "include/" << lib << ".h declares " << name << ", which " << lib
                                         << " does not export";
}

TEST(Headers, SumlibDeclaresExactlyItsExports) { expect_same("sumlib", exports::kSumlib, hosttest::declared_sumlib()); }
TEST(Headers, MonlibDeclaresExactlyItsExports) { expect_same("monlib", exports::kMonlib, hosttest::declared_monlib()); }
TEST(Headers, FxlibDeclaresExactlyItsExports) { expect_same("fxlib", exports::kFxlib, hosttest::declared_fxlib()); }

/* The records at the byte offsets the libraries read and write. */
TEST(Headers, EngineRecordsKeepTheirOffsets) {
    EXPECT_EQ(offsetof(UFTableHeader, first), 2u);
    EXPECT_EQ(offsetof(UFParameterBlock, result), std::size_t{UF_BLOCK_RESULT});
    EXPECT_EQ(offsetof(UFParameterBlock, first), std::size_t{UF_BLOCK_FIRST_ELEMENT});
    EXPECT_EQ(offsetof(UFParameterElement, next), std::size_t{UF_ELEMENT_NEXT});
    EXPECT_EQ(offsetof(UFParameterElement, value), std::size_t{UF_ELEMENT_VALUE});
    EXPECT_EQ(offsetof(UFErrorRecord, error_index), 2u);
    EXPECT_EQ(sizeof(UFDefinitionRow), 3 * sizeof(void *));
}

}  // namespace
