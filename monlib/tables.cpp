/*
 * monlib's function table: the one list of its report functions, in the
 * order the report engine shows them.  Definition strings, templates and
 * examples are the engine's data and keep every blank (row 6 closes
 * "Boolean)" without one; row 12's template offers seven places).
 */
#include "frame/frame.h"
#include "monlib.h"
#include "monlib/report.h"

namespace {
// Each row holds the definition text the engine shows, a call template, an example line made of a
// tab and argument names, the function to run, and a flag. The flag is false in exactly rows 4 and
// 16 to 19, the five whose functions are named through monlib::, and true in every row that names
// a global function. The trailing count comments number the rows 1 to 23 in array order. A row
// inserted in the middle therefore needs the later counts renumbered to keep them true.
constexpr frame::Row kRows[] = {
    {"Number CRWConverteMOrigMTrb ( Number, Number, Boolean )", "CRWConverteMOrigMTrb( !, , )",
     "\tCRWConverteMOrigMTrb ( Valor, Cambio, MoedaUEM )", CRWConverteMOrigMTrb, true},  // 1
    {"Number CRWConverteMOrigMBase ( Number, Number, Boolean )", "CRWConverteMOrigMBase( !, , )",
     "\tCRWConverteMOrigMBase ( Valor, Cambio, MoedaUEM )", CRWConverteMOrigMBase, true},  // 2
    {"Number CRWConverteMBaseMTrb ( Number )", "CRWConverteMBaseMTrb( ! )",
     "\tCRWConverteMBaseMTrb  ( Valor )", CRWConverteMBaseMTrb, true},  // 3
    {"Number CRWConverteMTrbMBase ( Number )", "CRWConverteMTrbMBase( ! )",
     "\tCRWConverteMTrbMBase  ( Valor )", monlib::CRWConverteMTrbMBase, false},  // 4
    {"Number CRWConverteMBaseMEsp ( Number, Number, Boolean, Number )", "CRWConverteMBaseMEsp( !, , , )",
     "\tCRWConverteMBaseMEsp  ( Valor, Cambio, MoedaUEM, ArredMEsp )", CRWConverteMBaseMEsp, true},  // 5
    {"Number CRWConverteMOrigMAlt ( Number, Number, Boolean)", "CRWConverteMOrigMAlt( !, , )",
     "\tCRWConverteMOrigMAlt  ( Valor, Cambio, MoedaUEM )", CRWConverteMOrigMAlt, true},  // 6
    {"Number CRWConverteMAltMBase ( Number )", "CRWConverteMAltMBase( ! )",
     "\tCRWConverteMAltMBase  ( Valor )", CRWConverteMAltMBase, true},  // 7
    {"Number CRWConverteMBaseMAlt ( Number )", "CRWConverteMBaseMAlt( ! )",
     "\tCRWConverteMBaseMAlt  ( Valor )", CRWConverteMBaseMAlt, true},  // 8
    {"Number CRWConverteIvaMOrigMTrb ( Number, Number, Boolean )", "CRWConverteIvaMOrigMTrb( !, , )",
     "\tCRWConverteIvaMOrigMTrb ( Valor, Cambio, MoedaUEM )", CRWConverteIvaMOrigMTrb, true},  // 9
    {"Number CRWConverteIvaMBaseMTrb ( Number )", "CRWConverteIvaMBaseMTrb( ! )",
     "\tCRWConverteIvaMBaseMTrb ( Valor )", CRWConverteIvaMBaseMTrb, true},  // 10
    {"Number CRWConverteIvaMBaseMAlt ( Number )", "CRWConverteIvaMBaseMAlt( ! )",
     "\tCRWConverteIvaMBaseMAlt  ( Valor )", CRWConverteIvaMBaseMAlt, true},  // 11
    {"Number CRWConverteMOrigMEsp ( Number, Number, Boolean, Number, Boolean, Number )", "CRWConverteMOrigMEsp( !, , , , , , )",
     "\tCRWConverteMOrigMEsp ( Valor, CmbMOrig, MOrigUEM, CmbMEsp, MEspUEM, ArredMEsp )", CRWConverteMOrigMEsp, true},  // 12
    {"String CRWNomeMoedaTrb ()", "CRWNomeMoedaTrb()",
     "\tCRWNomeMoedaTrb ()", CRWNomeMoedaTrb, true},  // 13
    {"String CRWNomeMoedaTrbSimples ()", "CRWNomeMoedaTrbSimples()",
     "\tCRWNomeMoedaTrbSimples ()", CRWNomeMoedaTrbSimples, true},  // 14
    {"String CRWNomeMoedaBase ()", "CRWNomeMoedaBase()",
     "\tCRWNomeMoedaBase ()", CRWNomeMoedaBase, true},  // 15
    {"String CRWNomeMoedaAlt ()", "CRWNomeMoedaAlt()",
     "\tCRWNomeMoedaAlt ()", monlib::CRWNomeMoedaAlt, false},  // 16
    {"Number CRWCasasDecimaisMBase ()", "CRWCasasDecimaisMBase()",
     "\tCRWCasasDecimaisMBase ()", monlib::CRWCasasDecimaisMBase, false},  // 17
    {"Number CRWCasasDecimaisMTrab ()", "CRWCasasDecimaisMTrab()",
     "\tCRWCasasDecimaisMTrab ()", monlib::CRWCasasDecimaisMTrab, false},  // 18
    {"Number CRWCasasDecimaisMAlt ()", "CRWCasasDecimaisMAlt()",
     "\tCRWCasasDecimaisMAlt ()", monlib::CRWCasasDecimaisMAlt, false},  // 19
    {"Number CRWCasasDecimaisPrecUnitMBase ()", "CRWCasasDecimaisPrecUnitMBase()",
     "\tCRWCasasDecimaisPrecUnitMBase ()", CRWCasasDecimaisPrecUnitMBase, true},  // 20
    {"Number CRWCasasDecimaisPrecUnitMTrab ()", "CRWCasasDecimaisPrecUnitMTrab()",
     "\tCRWCasasDecimaisPrecUnitMTrab ()", CRWCasasDecimaisPrecUnitMTrab, true},  // 21
    {"Number CRWCasasDecimaisPrecUnitMAlt ()", "CRWCasasDecimaisPrecUnitMAlt()",
     "\tCRWCasasDecimaisPrecUnitMAlt ()", CRWCasasDecimaisPrecUnitMAlt, true},  // 22
    {"Number CRWConverteMBaseMTrbPrecUnit  (Number)", "CRWConverteMBaseMTrbPrecUnit( ! )",
     "\tCRWConverteMBaseMTrbPrecUnit( Valor )", CRWConverteMBaseMTrbPrecUnit, true},  // 23
};
}  // namespace

// kRows sits in an unnamed namespace, so it has internal linkage. This macro, expanded here, is
// the only route by which the table leaves this file.
FRAME_TABLES(kRows)

/* The currency settings outlive print jobs: nothing to start or end. */
namespace frame {
// Both hooks ignore their job argument, which is left unnamed, and keep no state. A print job
// needs no pairing of start and end calls to be correct here.
void job_start(uint32_t) {}
// Empty like job_start, so calling it without a matching start, or calling it twice, changes
// nothing.
void job_end(uint32_t) {}
}  // namespace frame
