/*
 * fxlib's function table: the one list of its report functions, in the
 * order the report engine shows them.  Definition strings, templates and
 * examples are the engine's data and keep every blank.
 */
#include "frame/frame.h"
#include "fxlib.h"
#include "fxlib/report.h"

namespace {
using namespace fxlib;

// Each row holds the definition string, the template, the example, the function and a flag. The
// flag is true exactly for the functions fxlib.h exports by name and false for the five declared
// only in fxlib/report.h. Unqualified names such as CRWNomeDivisaBase resolve to the fxlib::
// versions through the using-directive above. A row's Numbers must match, in count and order, the
// type list its function passes to frame::report: five Numbers for CRWTransfMOrigMTrb give four
// Amounts and a Short, and its template "( !, , , , )" has one comma fewer than the parameters.
constexpr frame::Row kRows[] = {
    /* ---- conversions ---- */
    {"Number CRWTransfMOrigMTrb ( Number, Number, Number, Number, Number )", "CRWTransfMOrigMTrb( !, , , , )",
     "\tCRWTransfMOrigMTrb ( Valor, Cambio, CambioMBase, CambioMAlt, TipoArred )", CRWTransfMOrigMTrb, true},
    {"Number CRWTransfMOrigMTrbCmbAct ( Number, Number, Number )", "CRWTransfMOrigMTrbCmbAct( !, , )",
     "\tCRWTransfMOrigMTrbCmbAct ( Valor, Cambio, TipoArred )", CRWTransfMOrigMTrbCmbAct, true},
    {"Number CRWTransfMOrigMBase ( Number, Number, Number, Number)", "CRWTransfMOrigMBase( !, , , )",
     "\tCRWTransfMOrigMBase ( Valor, Cambio, CambioMBase, TipoArred )", CRWTransfMOrigMBase, true},
    {"Number CRWTransfMBaseMTrb ( Number, Number, Number, Number )", "CRWTransfMBaseMTrb( !, , , )",
     "\tCRWTransfMBaseMTrb  ( Valor, CambioMBase, CambioMAlt, TipoArred )", CRWTransfMBaseMTrb, true},
    {"Number CRWTransfMBaseMTrbCmbAct ( Number, Number )", "CRWTransfMBaseMTrbCmbAct( !, )",
     "\tCRWTransfMBaseMTrbCmbAct  ( Valor, TipoArred )", CRWTransfMBaseMTrbCmbAct, true},
    {"Number CRWTransfMBaseMEsp ( Number, Number, Number, Number )", "CRWTransfMBaseMEsp( !, , , )",
     "\tCRWTransfMBaseMEsp  ( Valor, CambioMBase, Cambio, ArredMEsp )", CRWTransfMBaseMEsp, true},
    {"Number CRWTransfMOrigMAlt ( Number, Number, Number, Number )", "CRWTransfMOrigMAlt( !, , , )",
     "\tCRWTransfMOrigMAlt  ( Valor, Cambio, CambioMAlt, TipoArred )", CRWTransfMOrigMAlt, true},
    {"Number CRWTransfMBaseMAlt ( Number, Number, Number, Number )", "CRWTransfMBaseMAlt( !, , , )",
     "\tCRWTransfMBaseMAlt  ( Valor, CambioMBase, CambioMAlt, TipoArred )", CRWTransfMBaseMAlt, true},
    {"Number CRWTransfMStkMTrb  ( Number, Number, Number, Number )", "CRWTransfMStkMTrb( !, , , )",
     "\tCRWTransfMStkMTrb   ( Valor, CambioMBase, CambioMAlt, TipoArred )", CRWTransfMStkMTrb, true},
    {"Number CRWTransfMStkMTrbCmbAct  ( Number, Number )", "CRWTransfMStkMTrbCmbAct( !, )",
     "\tCRWTransfMStkMTrbCmbAct   ( Valor, TipoArred )", CRWTransfMStkMTrbCmbAct, true},
    {"Number CRWTransfMOrigMEsp ( Number, Number, Number, Number )", "CRWTransfMOrigMEsp( !, , , )",
     "\tCRWTransfMOrigMEsp ( Valor, CmbMOrig, CmbMEsp, ArredMEsp )", CRWTransfMOrigMEsp, true},

    /* ---- names ---- */
    {"String CRWNomeDivisaTrb ()", "CRWNomeDivisaTrb()", "\tCRWNomeDivisaTrb ()", CRWNomeDivisaTrb, true},
    {"String CRWNomeDivisaTrbSimples ()", "CRWNomeDivisaTrbSimples()", "\tCRWNomeDivisaTrbSimples ()",
     CRWNomeDivisaTrbSimples, true},
    {"String CRWNomeDivisaBase ()", "CRWNomeDivisaBase()", "\tCRWNomeDivisaBase ()", CRWNomeDivisaBase, false},
    {"String CRWNomeDivisaAlt ()", "CRWNomeDivisaAlt()", "\tCRWNomeDivisaAlt ()", CRWNomeDivisaAlt, false},

    /* ---- decimals ---- */
    {"Number CRWCasasDecimaisMBase ()", "CRWCasasDecimaisMBase()", "\tCRWCasasDecimaisMBase ()",
     CRWCasasDecimaisMBase, false},
    {"Number CRWCasasDecimaisMTrab ()", "CRWCasasDecimaisMTrab()", "\tCRWCasasDecimaisMTrab ()",
     CRWCasasDecimaisMTrab, false},
    {"Number CRWCasasDecimaisMAlt ()", "CRWCasasDecimaisMAlt()", "\tCRWCasasDecimaisMAlt ()", CRWCasasDecimaisMAlt,
     false},
    {"Number CRWCasasDecimaisPrecUnitMBase ()", "CRWCasasDecimaisPrecUnitMBase()",
     "\tCRWCasasDecimaisPrecUnitMBase ()", CRWCasasDecimaisPrecUnitMBase, true},

    /* ---- working-currency value ---- */
    {"Number CRWSeleccionaValorMTrb ( Number, Number )", "CRWSeleccionaValorMTrb( !, )",
     "\tCRWSeleccionaValorMTrb( ValorMBase, ValorMAlt )", CRWSeleccionaValorMTrb, true},
};
}  // namespace

// A new report function needs both a row in kRows and its definition in fxlib/report.cpp. The rows
// keep the engine's display order, so CRWSeleccionaValorMTrb comes last here even though it sits
// with the conversions there.
FRAME_TABLES(kRows)

/* The divisa settings are the host's and outlive print jobs: nothing to do
   when one starts or ends. */
namespace frame {
// The argument is unnamed because neither body reads it.
void job_start(uint32_t) {}
void job_end(uint32_t) {}
}  // namespace frame
