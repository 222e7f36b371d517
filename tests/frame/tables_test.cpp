/* The function tables of the three built libraries as the engine reads
   them, each held to its export list: a row's report function is exported
   by its name exactly when the list names it, as the very function of the
   row.  The rows the engine's users know keep their order and their texts
   byte for byte; a row added later needs nothing here. */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/engine.h"
#include "tests/support/exports.h"

namespace {

// Pairs a library's path with its export list; the tests below count only the list's names that
// begin with CRW as report functions, so the library's other exports need no row.
struct Library {
    const char *path;
    std::span<const exports::Entry> list;
};
// One entry per built library; each test constructs its own testengine::Library from these paths.
const Library kLibraries[] = {
    {SUMLIB_PATH, exports::kSumlib},
    {MONLIB_PATH, exports::kMonlib},
    {FXLIB_PATH, exports::kFxlib},
};

// Each row of each library must parse and must name a function that no other row of that library
// names. Its template must start with the name and an opening parenthesis, and its example with a
// tab and the name. The export check runs both ways: a row's name is exported exactly when the
// list has it, and then the exported symbol is the very function the table points to.
TEST(Tables, EveryRowIsWellFormedAndExportedExactlyWhereTheListSays) {
    for (const Library &l : kLibraries) {
        SCOPED_TRACE(l.path);
        testengine::Library lib(l.path);
        // listed holds the CRW names of the export list; names holds the row names already seen in
        // the table, so that a repeat can be caught.
        std::set<std::string> listed, names;
        // Names without the CRW prefix are left out, so exports that are not report functions are
        // not expected to have a row.
        for (const exports::Entry &e : l.list)
            if (e.name.starts_with("CRW")) listed.insert(std::string(e.name));
        // Counts the rows whose names are exported, to compare with the list once every row has
        // been seen.
        std::size_t exported = 0;
        for (const testengine::Row &row : lib.rows()) {
            SCOPED_TRACE(row.definition);
            // ASSERT rather than EXPECT, because the name and texts read below mean nothing for a
            // row whose definition could not be understood.
            ASSERT_TRUE(row.understood);
            // set::insert returns false in its second member when the name is already present, so
            // each repeated row name fails here once.
            EXPECT_TRUE(names.insert(row.name).second) << "two rows for " << row.name;
            // rfind from position 0 can only match at the start, so it returns 0 exactly when the
            // template begins with the name and "(", and npos otherwise; the blanks that many
            // definitions put after the name must not appear in the templates.
            EXPECT_EQ(row.templ.rfind(row.name + "(", 0), 0u);
            // The example only has to begin with a tab and the name; the blanks that follow the
            // name in many examples, as kTexts shows, are allowed.
            EXPECT_EQ(row.example.rfind("\t" + row.name, 0), 0u);
            // symbol gives null for a name the library does not export.
            void *symbol = lib.symbol(row.name.c_str());
            // Both directions at once: an exported row name must be in the list, and a listed name
            // that has a row must be exported.
            EXPECT_EQ(symbol != nullptr, listed.count(row.name) == 1);
            if (symbol != nullptr) {
                // The addresses must match, so a call through the table and a call through the
                // export reach the same code.
                EXPECT_EQ(symbol, reinterpret_cast<void *>(row.function));
                ++exported;
            }
        }
        // Row names are unique and every exported row is listed, so exported falls short of
        // listed.size() only when some listed CRW name has no row at all.
        EXPECT_EQ(exported, listed.size()) << "a report function in the list has no row";
    }
}

// Names for which a library has a row but no export; the engine can still reach them through the
// table's function pointers.
struct Unexported {
    const char *path;
    std::initializer_list<const char *> names;  // reachable through the table alone
};
// A name can appear under more than one library, as CRWCasasDecimaisMBase does for monlib and
// fxlib; each library is loaded and searched on its own.
const Unexported kUnexported[] = {
    {SUMLIB_PATH, {"CRWInsereLinhaDoc", "CRWTotalAdiantamentos", "CRWTotalIvaAdiantamentos"}},
    {MONLIB_PATH,
     {"CRWConverteMTrbMBase", "CRWNomeMoedaAlt", "CRWCasasDecimaisMBase", "CRWCasasDecimaisMTrab",
      "CRWCasasDecimaisMAlt"}},
    {FXLIB_PATH,
     {"CRWNomeDivisaBase", "CRWNomeDivisaAlt", "CRWCasasDecimaisMBase", "CRWCasasDecimaisMTrab",
      "CRWCasasDecimaisMAlt"}},
};

// One known row: the library it belongs to and its definition, template and example exactly as the
// table must give them.
struct Texts {
    const char *path;
    const char *definition, *templ, *example;
};
/* The texts of the rows the engine's users know, blanks and all, in the
   order of each library's table; rows added later follow them. */
// clang-format off
const Texts kTexts[] = {
    {SUMLIB_PATH, "Number CRWAlocaTotais ( )", "CRWAlocaTotais()!", "\tCRWAlocaTotais ()"},
    {SUMLIB_PATH, "Number CRWInicializaTotais ( Number, Number, Number, Number, Number, Number, Number )", "CRWInicializaTotais( !, , , , , , )", "\tCRWInicializaTotais ( Apontador, DC, DF, RegIva, TipoDesc, ArredValores, ArredIva )"},
    {SUMLIB_PATH, "Number CRWLibertaTotais ( Number )", "CRWLibertaTotais( ! )", "\tCRWLibertaTotais ( Apontador )"},
    {SUMLIB_PATH, "Number CRWInsereLinha ( Number, Number, Number, Number, Number, Number, Number, Number, Number )", "CRWInsereLinha( !, , , , , , , )", "\tCRWInsereLinha ( Apontador, TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt )"},
    {SUMLIB_PATH, "Number CRWInsereLinhaDoc ( Number, Number, Number, Number, Number, Number, Number, Number, Number, Number )", "CRWInsereLinhaDoc( !, , , , , , , , )", "\tCRWInsereLinhaDoc ( Apontador, TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt, NumLinha )"},
    {SUMLIB_PATH, "Number CRWCalculaTotais ( Number )", "CRWCalculaTotais( ! )", "\tCRWCalculaTotais ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalMercServ   ( Number )", "CRWTotalMercServ( ! )", "\tCRWTotalMercServ   ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDescontos  ( Number )", "CRWTotalDescontos( ! )", "\tCRWTotalDescontos  ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalPortes     ( Number )", "CRWTotalPortes( ! )", "\tCRWTotalPortes     ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalOutrosServ ( Number )", "CRWTotalOutrosServ( ! )", "\tCRWTotalOutrosServ ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIva        ( Number )", "CRWTotalIva( ! )", "\tCRWTotalIva        ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalAcertos    ( Number )", "CRWTotalAcertos( ! )", "\tCRWTotalAcertos    ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDA         ( Number )", "CRWTotalDA( ! )", "\tCRWTotalDA         ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDC         ( Number )", "CRWTotalDC( ! )", "\tCRWTotalDC         ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDF         ( Number )", "CRWTotalDF( ! )", "\tCRWTotalDF         ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTaxa1           ( Number )", "CRWTaxa1( ! )", "\tCRWTaxa1           ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTaxa2           ( Number )", "CRWTaxa2( ! )", "\tCRWTaxa2           ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTaxa3           ( Number )", "CRWTaxa3( ! )", "\tCRWTaxa3           ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTaxa4           ( Number )", "CRWTaxa4( ! )", "\tCRWTaxa4           ( Apontador )"},
    {SUMLIB_PATH, "Number CRWIncidencia1     ( Number )", "CRWIncidencia1( ! )", "\tCRWIncidencia1     ( Apontador )"},
    {SUMLIB_PATH, "Number CRWIncidencia2     ( Number )", "CRWIncidencia2( ! )", "\tCRWIncidencia2     ( Apontador )"},
    {SUMLIB_PATH, "Number CRWIncidencia3     ( Number )", "CRWIncidencia3( ! )", "\tCRWIncidencia3     ( Apontador )"},
    {SUMLIB_PATH, "Number CRWIncidencia4     ( Number )", "CRWIncidencia4( ! )", "\tCRWIncidencia4     ( Apontador )"},
    {SUMLIB_PATH, "Number CRWValorIva1       ( Number )", "CRWValorIva1( ! )", "\tCRWValorIva1       ( Apontador )"},
    {SUMLIB_PATH, "Number CRWValorIva2       ( Number )", "CRWValorIva2( ! )", "\tCRWValorIva2       ( Apontador )"},
    {SUMLIB_PATH, "Number CRWValorIva3       ( Number )", "CRWValorIva3( ! )", "\tCRWValorIva3       ( Apontador )"},
    {SUMLIB_PATH, "Number CRWValorIva4       ( Number )", "CRWValorIva4( ! )", "\tCRWValorIva4       ( Apontador )"},
    {SUMLIB_PATH, "Number CRWMovimentoTipoArtigo1  ( Number, Number )", "CRWMovimentoTipoArtigo1( !, )", "\tCRWMovimentoTipoArtigo1  ( Apontador, TipoLinha )"},
    {SUMLIB_PATH, "Number CRWTotalAPagar     ( Number )", "CRWTotalAPagar( ! )", "\tCRWTotalAPagar ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaMerc      ( Number )", "CRWTotalIvaMerc( ! )", "\tCRWTotalIvaMerc ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaServ      ( Number )", "CRWTotalIvaServ( ! )", "\tCRWTotalIvaServ ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaPortes    ( Number )", "CRWTotalIvaPortes( ! )", "\tCRWTotalIvaPortes ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaOutrosServ( Number )", "CRWTotalIvaOutrosServ( ! )", "\tCRWTotalIvaOutrosServ ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDespesasAdicionais( Number )", "CRWTotalDespesasAdicionais( ! )", "\tCRWTotalDespesasAdicionais ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalDiferencasCalculos( Number )", "CRWTotalDiferencasCalculos( ! )", "\tCRWTotalDiferencasCalculos ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaDespesasAdicionais( Number )", "CRWTotalIvaDespesasAdicionais( ! )", "\tCRWTotalIvaDespesasAdicionais ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaDiferencasCalculos( Number )", "CRWTotalIvaDiferencasCalculos( ! )", "\tCRWTotalIvaDiferencasCalculos ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalAdiantamentos( Number )", "CRWTotalAdiantamentos( ! )", "\tCRWTotalAdiantamentos ( Apontador )"},
    {SUMLIB_PATH, "Number CRWTotalIvaAdiantamentos( Number )", "CRWTotalIvaAdiantamentos( ! )", "\tCRWTotalIvaAdiantamentos ( Apontador )"},
    {SUMLIB_PATH, "Number CRWPrecoLiquido    ( Number )", "CRWPrecoLiquido( ! )", "\tCRWPrecoLiquido ( Apontador )"},
    {SUMLIB_PATH, "Number CRWMercServ        ( Number )", "CRWMercServ( ! )", "\tCRWMercServ ( Apontador )"},
    {SUMLIB_PATH, "Number CRWDA              ( Number )", "CRWDA( ! )", "\tCRWDA ( Apontador )"},
    {SUMLIB_PATH, "Number CRWDC              ( Number )", "CRWDC( ! )", "\tCRWDC ( Apontador )"},
    {SUMLIB_PATH, "Number CRWDF              ( Number )", "CRWDF( ! )", "\tCRWDF ( Apontador )"},
    {SUMLIB_PATH, "Number CRWIVA              ( Number )", "CRWIVA( ! )", "\tCRWIVA ( Apontador )"},
    {SUMLIB_PATH, "Number CRWArredonda       ( Number, Number )", "CRWArredonda( !,  )", "\tCRWArredonda ( Valor, Decimais )"},
    {SUMLIB_PATH, "String CRWParaTexto       ( Number )", "CRWParaTexto( !,  )", "\tCRWParaTexto ( Numero )"},
    {SUMLIB_PATH, "String CRWParaExtenso     ( Number, String, String )", "CRWParaExtenso( !, ,  )", "\tCRWParaExtenso ( Valor, DescMoedaInt, DescMoedaDec )"},
    {SUMLIB_PATH, "String CRWCodBarrasEAN13 ( String )", "CRWCodBarrasEAN13( ! )", "\tCRWCodBarrasEAN13 ( CodigoBarras )"},
    {MONLIB_PATH, "Number CRWConverteMOrigMTrb ( Number, Number, Boolean )", "CRWConverteMOrigMTrb( !, , )", "\tCRWConverteMOrigMTrb ( Valor, Cambio, MoedaUEM )"},
    {MONLIB_PATH, "Number CRWConverteMOrigMBase ( Number, Number, Boolean )", "CRWConverteMOrigMBase( !, , )", "\tCRWConverteMOrigMBase ( Valor, Cambio, MoedaUEM )"},
    {MONLIB_PATH, "Number CRWConverteMBaseMTrb ( Number )", "CRWConverteMBaseMTrb( ! )", "\tCRWConverteMBaseMTrb  ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteMTrbMBase ( Number )", "CRWConverteMTrbMBase( ! )", "\tCRWConverteMTrbMBase  ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteMBaseMEsp ( Number, Number, Boolean, Number )", "CRWConverteMBaseMEsp( !, , , )", "\tCRWConverteMBaseMEsp  ( Valor, Cambio, MoedaUEM, ArredMEsp )"},
    {MONLIB_PATH, "Number CRWConverteMOrigMAlt ( Number, Number, Boolean)", "CRWConverteMOrigMAlt( !, , )", "\tCRWConverteMOrigMAlt  ( Valor, Cambio, MoedaUEM )"},
    {MONLIB_PATH, "Number CRWConverteMAltMBase ( Number )", "CRWConverteMAltMBase( ! )", "\tCRWConverteMAltMBase  ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteMBaseMAlt ( Number )", "CRWConverteMBaseMAlt( ! )", "\tCRWConverteMBaseMAlt  ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteIvaMOrigMTrb ( Number, Number, Boolean )", "CRWConverteIvaMOrigMTrb( !, , )", "\tCRWConverteIvaMOrigMTrb ( Valor, Cambio, MoedaUEM )"},
    {MONLIB_PATH, "Number CRWConverteIvaMBaseMTrb ( Number )", "CRWConverteIvaMBaseMTrb( ! )", "\tCRWConverteIvaMBaseMTrb ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteIvaMBaseMAlt ( Number )", "CRWConverteIvaMBaseMAlt( ! )", "\tCRWConverteIvaMBaseMAlt  ( Valor )"},
    {MONLIB_PATH, "Number CRWConverteMOrigMEsp ( Number, Number, Boolean, Number, Boolean, Number )", "CRWConverteMOrigMEsp( !, , , , , , )", "\tCRWConverteMOrigMEsp ( Valor, CmbMOrig, MOrigUEM, CmbMEsp, MEspUEM, ArredMEsp )"},
    {MONLIB_PATH, "String CRWNomeMoedaTrb ()", "CRWNomeMoedaTrb()", "\tCRWNomeMoedaTrb ()"},
    {MONLIB_PATH, "String CRWNomeMoedaTrbSimples ()", "CRWNomeMoedaTrbSimples()", "\tCRWNomeMoedaTrbSimples ()"},
    {MONLIB_PATH, "String CRWNomeMoedaBase ()", "CRWNomeMoedaBase()", "\tCRWNomeMoedaBase ()"},
    {MONLIB_PATH, "String CRWNomeMoedaAlt ()", "CRWNomeMoedaAlt()", "\tCRWNomeMoedaAlt ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisMBase ()", "CRWCasasDecimaisMBase()", "\tCRWCasasDecimaisMBase ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisMTrab ()", "CRWCasasDecimaisMTrab()", "\tCRWCasasDecimaisMTrab ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisMAlt ()", "CRWCasasDecimaisMAlt()", "\tCRWCasasDecimaisMAlt ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisPrecUnitMBase ()", "CRWCasasDecimaisPrecUnitMBase()", "\tCRWCasasDecimaisPrecUnitMBase ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisPrecUnitMTrab ()", "CRWCasasDecimaisPrecUnitMTrab()", "\tCRWCasasDecimaisPrecUnitMTrab ()"},
    {MONLIB_PATH, "Number CRWCasasDecimaisPrecUnitMAlt ()", "CRWCasasDecimaisPrecUnitMAlt()", "\tCRWCasasDecimaisPrecUnitMAlt ()"},
    {MONLIB_PATH, "Number CRWConverteMBaseMTrbPrecUnit  (Number)", "CRWConverteMBaseMTrbPrecUnit( ! )", "\tCRWConverteMBaseMTrbPrecUnit( Valor )"},
    {FXLIB_PATH, "Number CRWTransfMOrigMTrb ( Number, Number, Number, Number, Number )", "CRWTransfMOrigMTrb( !, , , , )", "\tCRWTransfMOrigMTrb ( Valor, Cambio, CambioMBase, CambioMAlt, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMOrigMTrbCmbAct ( Number, Number, Number )", "CRWTransfMOrigMTrbCmbAct( !, , )", "\tCRWTransfMOrigMTrbCmbAct ( Valor, Cambio, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMOrigMBase ( Number, Number, Number, Number)", "CRWTransfMOrigMBase( !, , , )", "\tCRWTransfMOrigMBase ( Valor, Cambio, CambioMBase, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMBaseMTrb ( Number, Number, Number, Number )", "CRWTransfMBaseMTrb( !, , , )", "\tCRWTransfMBaseMTrb  ( Valor, CambioMBase, CambioMAlt, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMBaseMTrbCmbAct ( Number, Number )", "CRWTransfMBaseMTrbCmbAct( !, )", "\tCRWTransfMBaseMTrbCmbAct  ( Valor, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMBaseMEsp ( Number, Number, Number, Number )", "CRWTransfMBaseMEsp( !, , , )", "\tCRWTransfMBaseMEsp  ( Valor, CambioMBase, Cambio, ArredMEsp )"},
    {FXLIB_PATH, "Number CRWTransfMOrigMAlt ( Number, Number, Number, Number )", "CRWTransfMOrigMAlt( !, , , )", "\tCRWTransfMOrigMAlt  ( Valor, Cambio, CambioMAlt, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMBaseMAlt ( Number, Number, Number, Number )", "CRWTransfMBaseMAlt( !, , , )", "\tCRWTransfMBaseMAlt  ( Valor, CambioMBase, CambioMAlt, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMStkMTrb  ( Number, Number, Number, Number )", "CRWTransfMStkMTrb( !, , , )", "\tCRWTransfMStkMTrb   ( Valor, CambioMBase, CambioMAlt, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMStkMTrbCmbAct  ( Number, Number )", "CRWTransfMStkMTrbCmbAct( !, )", "\tCRWTransfMStkMTrbCmbAct   ( Valor, TipoArred )"},
    {FXLIB_PATH, "Number CRWTransfMOrigMEsp ( Number, Number, Number, Number )", "CRWTransfMOrigMEsp( !, , , )", "\tCRWTransfMOrigMEsp ( Valor, CmbMOrig, CmbMEsp, ArredMEsp )"},
    {FXLIB_PATH, "String CRWNomeDivisaTrb ()", "CRWNomeDivisaTrb()", "\tCRWNomeDivisaTrb ()"},
    {FXLIB_PATH, "String CRWNomeDivisaTrbSimples ()", "CRWNomeDivisaTrbSimples()", "\tCRWNomeDivisaTrbSimples ()"},
    {FXLIB_PATH, "String CRWNomeDivisaBase ()", "CRWNomeDivisaBase()", "\tCRWNomeDivisaBase ()"},
    {FXLIB_PATH, "String CRWNomeDivisaAlt ()", "CRWNomeDivisaAlt()", "\tCRWNomeDivisaAlt ()"},
    {FXLIB_PATH, "Number CRWCasasDecimaisMBase ()", "CRWCasasDecimaisMBase()", "\tCRWCasasDecimaisMBase ()"},
    {FXLIB_PATH, "Number CRWCasasDecimaisMTrab ()", "CRWCasasDecimaisMTrab()", "\tCRWCasasDecimaisMTrab ()"},
    {FXLIB_PATH, "Number CRWCasasDecimaisMAlt ()", "CRWCasasDecimaisMAlt()", "\tCRWCasasDecimaisMAlt ()"},
    {FXLIB_PATH, "Number CRWCasasDecimaisPrecUnitMBase ()", "CRWCasasDecimaisPrecUnitMBase()", "\tCRWCasasDecimaisPrecUnitMBase ()"},
    {FXLIB_PATH, "Number CRWSeleccionaValorMTrb ( Number, Number )", "CRWSeleccionaValorMTrb( !, )", "\tCRWSeleccionaValorMTrb( ValorMBase, ValorMAlt )"},
};
// clang-format on

TEST(Tables, KnownRowsInTheirOrder) {
    // The known rows must open each library's table in the order kTexts gives them; rows after
    // them are not looked at, so a row added at the end passes.
    for (const Library &l : kLibraries) {
        SCOPED_TRACE(l.path);
        testengine::Library lib(l.path);
        const auto rows = lib.rows();
        // i counts only the kTexts entries of the current library, which is the row index each of
        // them is expected at.
        std::size_t i = 0;
        for (const Texts &t : kTexts) {
            // Compares the path texts, not the pointers, so the match holds however the literals
            // are stored.
            if (std::string_view(t.path) != l.path) continue;
            // Stops this library's check before it indexes past the rows it has, when it has fewer
            // rows than kTexts lists for it.
            ASSERT_LT(i, rows.size());
            // Only the definition is compared here; RowsByteForByte holds the templates and
            // examples byte for byte and looks the rows up by name.
            EXPECT_EQ(rows[i].definition, t.definition) << "row " << i + 1;
            ++i;
        }
    }
}

// Each listed name must have a row that parses, while the library exports no symbol of that name.
TEST(Tables, RowsReachableThroughTheTableAlone) {
    for (const Unexported &u : kUnexported) {
        SCOPED_TRACE(u.path);
        testengine::Library lib(u.path);
        for (const char *name : u.names) {
            // lib.row fails the test itself when no row names the function, so a missing row is
            // reported as such and not only as a false understood.
            EXPECT_TRUE(lib.row(name).understood) << name;
            EXPECT_EQ(lib.symbol(name), nullptr) << name;
        }
    }
}

// Every known row's three texts, blanks included, must match exactly; this catches template and
// example changes that the order check does not look at.
TEST(Tables, RowsByteForByte) {
    for (const Texts &t : kTexts) {
        // A library is loaded anew for each entry of kTexts instead of once per library.
        testengine::Library lib(t.path);
        testengine::Row expected;
        // The definition is parsed only to get the function name for the lookup; a text the parser
        // rejects stops the test here.
        ASSERT_TRUE(ufengine::parse_definition(t.definition, expected)) << t.definition;
        // Looked up by name, so this check holds wherever the row sits in the table.
        const testengine::Row row = lib.row(expected.name);
        // Exact string equality: one blank more or less, as in the spacing before a parenthesis,
        // makes it fail.
        EXPECT_EQ(row.definition, t.definition);
        EXPECT_EQ(row.templ, t.templ);
        EXPECT_EQ(row.example, t.example);
    }
}

}  // namespace
