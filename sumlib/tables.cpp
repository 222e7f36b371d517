/*
 * sumlib's function table: the one list of its report functions, in the
 * order the report engine shows them.  Definition strings, templates and
 * examples are the engine's data and keep every blank.
 */
#include "frame/frame.h"
#include "sumlib.h"
#include "sumlib/report.h"

namespace {
// Each row holds the engine's definition string, the call template, the example text and the
// function. Its flag is false for exactly the three functions declared in sumlib/report.h, which
// only this table reaches; every other row has true. The rows stand in the engine's display order:
// 45 totals rows, then rounding, then text and bar codes, 49 in all. A row inserted anywhere moves
// every later row. Each definition's count of Number and String parameters must equal the
// parameter list its function hands to frame::report, for example ten for CRWInsereLinhaDoc.
constexpr frame::Row kRows[] = {
    /* ---- totals: rows 1 to 45 ---- */
    {"Number CRWAlocaTotais ( )", "CRWAlocaTotais()!", "\tCRWAlocaTotais ()", CRWAlocaTotais, true},
    {"Number CRWInicializaTotais ( Number, Number, Number, Number, Number, Number, Number )",
     "CRWInicializaTotais( !, , , , , , )",
     "\tCRWInicializaTotais ( Apontador, DC, DF, RegIva, TipoDesc, ArredValores, ArredIva )",
     CRWInicializaTotais, true},
    {"Number CRWLibertaTotais ( Number )", "CRWLibertaTotais( ! )", "\tCRWLibertaTotais ( Apontador )",
     CRWLibertaTotais, true},
    {"Number CRWInsereLinha ( Number, Number, Number, Number, Number, Number, Number, Number, Number )",
     "CRWInsereLinha( !, , , , , , , )",
     "\tCRWInsereLinha ( Apontador, TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt )", CRWInsereLinha, true},
    {"Number CRWInsereLinhaDoc ( Number, Number, Number, Number, Number, Number, Number, Number, Number, Number )",
     "CRWInsereLinhaDoc( !, , , , , , , , )",
     "\tCRWInsereLinhaDoc ( Apontador, TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt, NumLinha )",
     sumlib::CRWInsereLinhaDoc, false},
    {"Number CRWCalculaTotais ( Number )", "CRWCalculaTotais( ! )", "\tCRWCalculaTotais ( Apontador )",
     CRWCalculaTotais, true},
    {"Number CRWTotalMercServ   ( Number )", "CRWTotalMercServ( ! )", "\tCRWTotalMercServ   ( Apontador )",
     CRWTotalMercServ, true},
    {"Number CRWTotalDescontos  ( Number )", "CRWTotalDescontos( ! )", "\tCRWTotalDescontos  ( Apontador )",
     CRWTotalDescontos, true},
    {"Number CRWTotalPortes     ( Number )", "CRWTotalPortes( ! )", "\tCRWTotalPortes     ( Apontador )",
     CRWTotalPortes, true},
    {"Number CRWTotalOutrosServ ( Number )", "CRWTotalOutrosServ( ! )", "\tCRWTotalOutrosServ ( Apontador )",
     CRWTotalOutrosServ, true},
    {"Number CRWTotalIva        ( Number )", "CRWTotalIva( ! )", "\tCRWTotalIva        ( Apontador )",
     CRWTotalIva, true},
    {"Number CRWTotalAcertos    ( Number )", "CRWTotalAcertos( ! )", "\tCRWTotalAcertos    ( Apontador )",
     CRWTotalAcertos, true},
    {"Number CRWTotalDA         ( Number )", "CRWTotalDA( ! )", "\tCRWTotalDA         ( Apontador )", CRWTotalDA, true},
    {"Number CRWTotalDC         ( Number )", "CRWTotalDC( ! )", "\tCRWTotalDC         ( Apontador )", CRWTotalDC, true},
    {"Number CRWTotalDF         ( Number )", "CRWTotalDF( ! )", "\tCRWTotalDF         ( Apontador )", CRWTotalDF, true},
    {"Number CRWTaxa1           ( Number )", "CRWTaxa1( ! )", "\tCRWTaxa1           ( Apontador )", CRWTaxa1, true},
    {"Number CRWTaxa2           ( Number )", "CRWTaxa2( ! )", "\tCRWTaxa2           ( Apontador )", CRWTaxa2, true},
    {"Number CRWTaxa3           ( Number )", "CRWTaxa3( ! )", "\tCRWTaxa3           ( Apontador )", CRWTaxa3, true},
    {"Number CRWTaxa4           ( Number )", "CRWTaxa4( ! )", "\tCRWTaxa4           ( Apontador )", CRWTaxa4, true},
    {"Number CRWIncidencia1     ( Number )", "CRWIncidencia1( ! )", "\tCRWIncidencia1     ( Apontador )",
     CRWIncidencia1, true},
    {"Number CRWIncidencia2     ( Number )", "CRWIncidencia2( ! )", "\tCRWIncidencia2     ( Apontador )",
     CRWIncidencia2, true},
    {"Number CRWIncidencia3     ( Number )", "CRWIncidencia3( ! )", "\tCRWIncidencia3     ( Apontador )",
     CRWIncidencia3, true},
    {"Number CRWIncidencia4     ( Number )", "CRWIncidencia4( ! )", "\tCRWIncidencia4     ( Apontador )",
     CRWIncidencia4, true},
    {"Number CRWValorIva1       ( Number )", "CRWValorIva1( ! )", "\tCRWValorIva1       ( Apontador )",
     CRWValorIva1, true},
    {"Number CRWValorIva2       ( Number )", "CRWValorIva2( ! )", "\tCRWValorIva2       ( Apontador )",
     CRWValorIva2, true},
    {"Number CRWValorIva3       ( Number )", "CRWValorIva3( ! )", "\tCRWValorIva3       ( Apontador )",
     CRWValorIva3, true},
    {"Number CRWValorIva4       ( Number )", "CRWValorIva4( ! )", "\tCRWValorIva4       ( Apontador )",
     CRWValorIva4, true},
    {"Number CRWMovimentoTipoArtigo1  ( Number, Number )", "CRWMovimentoTipoArtigo1( !, )",
     "\tCRWMovimentoTipoArtigo1  ( Apontador, TipoLinha )", CRWMovimentoTipoArtigo1, true},
    {"Number CRWTotalAPagar     ( Number )", "CRWTotalAPagar( ! )", "\tCRWTotalAPagar ( Apontador )",
     CRWTotalAPagar, true},
    {"Number CRWTotalIvaMerc      ( Number )", "CRWTotalIvaMerc( ! )", "\tCRWTotalIvaMerc ( Apontador )",
     CRWTotalIvaMerc, true},
    {"Number CRWTotalIvaServ      ( Number )", "CRWTotalIvaServ( ! )", "\tCRWTotalIvaServ ( Apontador )",
     CRWTotalIvaServ, true},
    {"Number CRWTotalIvaPortes    ( Number )", "CRWTotalIvaPortes( ! )", "\tCRWTotalIvaPortes ( Apontador )",
     CRWTotalIvaPortes, true},
    {"Number CRWTotalIvaOutrosServ( Number )", "CRWTotalIvaOutrosServ( ! )", "\tCRWTotalIvaOutrosServ ( Apontador )",
     CRWTotalIvaOutrosServ, true},
    {"Number CRWTotalDespesasAdicionais( Number )", "CRWTotalDespesasAdicionais( ! )",
     "\tCRWTotalDespesasAdicionais ( Apontador )", CRWTotalDespesasAdicionais, true},
    {"Number CRWTotalDiferencasCalculos( Number )", "CRWTotalDiferencasCalculos( ! )",
     "\tCRWTotalDiferencasCalculos ( Apontador )", CRWTotalDiferencasCalculos, true},
    {"Number CRWTotalIvaDespesasAdicionais( Number )", "CRWTotalIvaDespesasAdicionais( ! )",
     "\tCRWTotalIvaDespesasAdicionais ( Apontador )", CRWTotalIvaDespesasAdicionais, true},
    {"Number CRWTotalIvaDiferencasCalculos( Number )", "CRWTotalIvaDiferencasCalculos( ! )",
     "\tCRWTotalIvaDiferencasCalculos ( Apontador )", CRWTotalIvaDiferencasCalculos, true},
    {"Number CRWTotalAdiantamentos( Number )", "CRWTotalAdiantamentos( ! )", "\tCRWTotalAdiantamentos ( Apontador )",
     sumlib::CRWTotalAdiantamentos, false},
    {"Number CRWTotalIvaAdiantamentos( Number )", "CRWTotalIvaAdiantamentos( ! )",
     "\tCRWTotalIvaAdiantamentos ( Apontador )", sumlib::CRWTotalIvaAdiantamentos, false},
    {"Number CRWPrecoLiquido    ( Number )", "CRWPrecoLiquido( ! )", "\tCRWPrecoLiquido ( Apontador )",
     CRWPrecoLiquido, true},
    {"Number CRWMercServ        ( Number )", "CRWMercServ( ! )", "\tCRWMercServ ( Apontador )", CRWMercServ, true},
    {"Number CRWDA              ( Number )", "CRWDA( ! )", "\tCRWDA ( Apontador )", CRWDA, true},
    {"Number CRWDC              ( Number )", "CRWDC( ! )", "\tCRWDC ( Apontador )", CRWDC, true},
    {"Number CRWDF              ( Number )", "CRWDF( ! )", "\tCRWDF ( Apontador )", CRWDF, true},
    {"Number CRWIVA              ( Number )", "CRWIVA( ! )", "\tCRWIVA ( Apontador )", CRWIVA, true},

    /* ---- rounding ---- */
    {"Number CRWArredonda       ( Number, Number )", "CRWArredonda( !,  )", "\tCRWArredonda ( Valor, Decimais )",
     CRWArredonda, true},

    /* ---- text and bar codes ---- */
    {"String CRWParaTexto       ( Number )", "CRWParaTexto( !,  )", "\tCRWParaTexto ( Numero )", CRWParaTexto, true},
    {"String CRWParaExtenso     ( Number, String, String )", "CRWParaExtenso( !, ,  )",
     "\tCRWParaExtenso ( Valor, DescMoedaInt, DescMoedaDec )", CRWParaExtenso, true},
    {"String CRWCodBarrasEAN13 ( String )", "CRWCodBarrasEAN13( ! )", "\tCRWCodBarrasEAN13 ( CodigoBarras )",
     CRWCodBarrasEAN13, true},
};
}  // namespace

// kRows is handed to FRAME_TABLES by name, so the array as defined above, with its order and
// length, is what the macro receives.
FRAME_TABLES(kRows)

namespace frame {
// Empty, so a job's start sets nothing up. Totals records live in the store of registos.cpp, apart
// from any job, until they are released or the host unloads the library.
void job_start(uint32_t) {}
// Empty, so a record left unreleased when a job ends stays live and reachable by its handle.
void job_end(uint32_t) {}
}  // namespace frame
