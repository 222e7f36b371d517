/*
 * sumlib's function table: the one list of its report functions, in the
 * order the report engine shows them.  Definition strings, templates and
 * examples are the engine's data and keep every blank.
 */
#include "frame/frame.h"
#include "sumlib/report.h"

namespace {
constexpr frame::Row kRows[] = {
    /* ---- totals: rows 1 to 45 ---- */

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

FRAME_TABLES(kRows)

namespace frame {
void job_start(uint32_t) {}
void job_end(uint32_t) {}
}  // namespace frame
