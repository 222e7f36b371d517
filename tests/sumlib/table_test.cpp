/* sumlib's whole function table as the engine sees it: 49 rows in their
   order, each row's function exported by its name exactly when the row
   says so. */
#include <gtest/gtest.h>

#include <string>

#include "frame/frame.h"
#include "tests/support/engine.h"

namespace {

// Expected row names in table order, first row first. The first test pairs them with the engine's
// rows by position, so inserting or moving a name shifts every later index, including the rows[45]
// check below.
const char *const kOrder[] = {
    "CRWAlocaTotais", "CRWInicializaTotais", "CRWLibertaTotais", "CRWInsereLinha", "CRWInsereLinhaDoc",
    "CRWCalculaTotais", "CRWTotalMercServ", "CRWTotalDescontos", "CRWTotalPortes", "CRWTotalOutrosServ",
    "CRWTotalIva", "CRWTotalAcertos", "CRWTotalDA", "CRWTotalDC", "CRWTotalDF", "CRWTaxa1", "CRWTaxa2",
    "CRWTaxa3", "CRWTaxa4", "CRWIncidencia1", "CRWIncidencia2", "CRWIncidencia3", "CRWIncidencia4",
    "CRWValorIva1", "CRWValorIva2", "CRWValorIva3", "CRWValorIva4", "CRWMovimentoTipoArtigo1",
    "CRWTotalAPagar", "CRWTotalIvaMerc", "CRWTotalIvaServ", "CRWTotalIvaPortes", "CRWTotalIvaOutrosServ",
    "CRWTotalDespesasAdicionais", "CRWTotalDiferencasCalculos", "CRWTotalIvaDespesasAdicionais",
    "CRWTotalIvaDiferencasCalculos", "CRWTotalAdiantamentos", "CRWTotalIvaAdiantamentos", "CRWPrecoLiquido",
    "CRWMercServ", "CRWDA", "CRWDC", "CRWDF", "CRWIVA", "CRWArredonda", "CRWParaTexto", "CRWParaExtenso",
    "CRWCodBarrasEAN13",
};

TEST(SumlibTable, FortyNineRowsInTheirOrder) {
    testengine::Library lib(SUMLIB_PATH);
    const auto rows = lib.rows();
    // ASSERT rather than EXPECT, so a size mismatch stops the test before the loop can index past
    // kOrder.
    ASSERT_EQ(rows.size(), std::size(kOrder));
    // The message gives the one-based row number, the numbering used in this file's comments.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, kOrder[i]) << "row " << i + 1;

    // Index 45 is the 46th row, CRWArredonda. Its three texts must match exactly, down to the
    // padding in the definition, the "!" in the template and the leading tab of the example.
    const auto &arredonda = rows[45];
    EXPECT_EQ(arredonda.definition, "Number CRWArredonda       ( Number, Number )");
    EXPECT_EQ(arredonda.templ, "CRWArredonda( !,  )");
    EXPECT_EQ(arredonda.example, "\tCRWArredonda ( Valor, Decimais )");
}

/* Only rows 5, 38 and 39 are reachable through the table alone. */
TEST(SumlibTable, ExportedByNameExactlyWhereTheRowSays) {
    testengine::Library lib(SUMLIB_PATH);
    const auto rows = lib.rows();
    // Row i of the engine's list is paired with row i of frame::kLibraryTables below, so both must
    // have the same length and order.
    ASSERT_EQ(rows.size(), frame::kLibraryTables.count);
    int hidden = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const frame::Row &row = frame::kLibraryTables.rows[i];
        const std::string name = rows[i].name;
        // A symbol is found by the row's own name exactly when the row is marked exported.
        void *symbol = lib.symbol(name.c_str());
        EXPECT_EQ(symbol != nullptr, row.exported) << name;
        if (symbol != nullptr) {
            // A name must resolve to the very function the row points at, not merely to some
            // function.
            EXPECT_EQ(symbol, reinterpret_cast<void *>(rows[i].function)) << name;
        }
        // The bool adds 1 for each row that is not exported.
        hidden += !row.exported;
    }
    // Together with the three checks below, the count pins the hidden rows to indices 4, 37 and
    // 38: CRWInsereLinhaDoc, CRWTotalAdiantamentos and CRWTotalIvaAdiantamentos.
    EXPECT_EQ(hidden, 3);
    EXPECT_FALSE(frame::kLibraryTables.rows[4].exported);
    EXPECT_FALSE(frame::kLibraryTables.rows[37].exported);
    EXPECT_FALSE(frame::kLibraryTables.rows[38].exported);
}

}  // namespace
