/*
 * sumlib's report functions: the totals engine (table rows 1 to 45),
 * rounding, the number and amount in words and the EAN-13 text.  The
 * handle travels as an engine Number, 100 times its value; every reading
 * function delivers -1 (the Number -100) when the handle reaches no live
 * record or the bracket asked for does not exist.
 */
#include "frame/frame.h"
#include "frame/rounding.h"
#include "sumlib.h"
#include "sumlib/ean13.h"
#include "sumlib/extenso.h"
#include "sumlib/registos.h"
#include "sumlib_report.h"
#include "sumlib/totais.h"

using frame::Amount;
using frame::Integer;
using sumlib::EscalaoIva;
using sumlib::Totais;

namespace {

// Reads a value from the record that the single handle parameter names. Valor can be a field
// pointer or a function of the record; when it returns std::optional, an empty result also gives
// -1. The handle arrives as an Integer, so the engine's value 100 times the handle is divided back
// before sumlib::ler sees it.
template <auto Valor>
int32_t le(void *block) {
    return frame::report<Integer>(block, sumlib::ler<Valor>);
}

// The same for bracket N (1 is the head). sumlib::ler_escalao gives -1 when the handle reaches no
// record or when the record's ListaTaxas has no bracket N. So CRWTaxa4 on a record with two
// brackets gives -1.
template <int N, auto Valor>
int32_t le_escalao(void *block) {
    return frame::report<Integer>(block, sumlib::ler_escalao<N, Valor>);
}

/* A line of the report engine: handle, type, rate, unit price, three
   discounts, quantity, additional expenses, then any further parameters. */
template <class... Mais, class Work>
int32_t report_linha(void *block, Work &&work) {
    // The parameter list is the handle and the line type as Integers, then seven Amounts (rate,
    // unit price, three discounts, quantity, additional expenses), then Mais. That makes nine
    // Numbers for CRWInsereLinha and ten for CRWInsereLinhaDoc, matching their table definitions.
    // work is captured by reference and called only inside this report call.
    return frame::report<Integer, Integer, Amount, Amount, Amount, Amount, Amount, Amount, Amount, Mais...>(
        block, [&](int32_t h, int32_t tipo, double iva, double pr_unit, double d1, double d2, double d3, double qnt,
                   double despesas, auto... mais) {
            // The eight leading values become one LinhaRelatorio. The parameters in mais follow
            // it, so the line number of CRWInsereLinhaDoc reaches work as its third argument.
            return work(h, sumlib::LinhaRelatorio{tipo, iva, pr_unit, d1, d2, d3, qnt, despesas}, mais...);
        });
}

}  // namespace

int32_t UFAPI CRWAlocaTotais(void *block) {
    // No parameters. Delivers the new handle, or 0 when sumlib::registos::aloca could get no
    // memory or no table room.
    return frame::report<>(block, [] { return static_cast<double>(sumlib::registos::aloca()); });
}

int32_t UFAPI CRWInicializaTotais(void *block) {
    // The handle, then DC and DF as Amounts, then RegIva, TipoDesc, ArredValores and ArredIva as
    // Integers. These are passed in that order to sumlib::inicializa. Delivers 1 even when the
    // handle reaches no record, because altera then does nothing.
    return frame::report<Integer, Amount, Amount, Integer, Integer, Integer, Integer>(
        block, [](int32_t h, auto... condicoes) {
            sumlib::altera<sumlib::inicializa>(h, condicoes...);
            return 1.0;
        });
}

int32_t UFAPI CRWLibertaTotais(void *block) {
    // liberta_totais gives 0 when the record is freed or the handle is 0, and otherwise gives the
    // handle. frame::low16 keeps only its low 16 bits, which are never 0 for an issued handle. For
    // example, 65538 (0x10002), not live, delivers 2, so a failed release never reads as success.
    return frame::report<Integer>(
        block, [](int32_t h) { return static_cast<double>(frame::low16(sumlib::liberta_totais(h))); });
}

int32_t UFAPI CRWInsereLinha(void *block) {
    // Delivers 0 whether or not the handle reached a record, so the caller cannot tell a lost line
    // from a stored one here.
    return report_linha(block, [](int32_t h, const sumlib::LinhaRelatorio &l) {
        if (Totais *t = sumlib::registos::procura(h)) sumlib::insere_linha(*t, l);
        return 0.0;
    });
}

/* Stores nothing when the line was not counted. */
int32_t UFAPI sumlib::CRWInsereLinhaDoc(void *block) {
    return report_linha<Integer>(
        block, [](int32_t h, const sumlib::LinhaRelatorio &l, int32_t num_linha) -> std::optional<double> {
            Totais *t = sumlib::registos::procura(h);
            if (t == nullptr || !sumlib::insere_linha_numerada(*t, num_linha, l)) return std::nullopt;
            return 0.0;
        });
}

int32_t UFAPI CRWCalculaTotais(void *block) {
    // Always 0. The totals are read afterwards through the functions below, so this must run after
    // the last line is inserted.
    return frame::report<Integer>(block, [](int32_t h) {
        sumlib::altera<sumlib::calcula>(h);
        return 0.0;
    });
}

// total_merc_serv is a function of the record rather than a field. sumlib::ler invokes it on the
// const record.
int32_t UFAPI CRWTotalMercServ(void *b) { return le<sumlib::total_merc_serv>(b); }
int32_t UFAPI CRWTotalDescontos(void *b) { return le<&Totais::TotalDescontos>(b); }
int32_t UFAPI CRWTotalPortes(void *b) { return le<&Totais::TotalPortes>(b); }
int32_t UFAPI CRWTotalOutrosServ(void *b) { return le<&Totais::TotalOutrosServ>(b); }
int32_t UFAPI CRWTotalIva(void *b) { return le<&Totais::TotalIva>(b); }
int32_t UFAPI CRWTotalAcertos(void *b) { return le<&Totais::TotalAcertos>(b); }
int32_t UFAPI CRWTotalDA(void *b) { return le<&Totais::TotalDA>(b); }
int32_t UFAPI CRWTotalDC(void *b) { return le<&Totais::TotalDC>(b); }
int32_t UFAPI CRWTotalDF(void *b) { return le<&Totais::TotalDF>(b); }

// Only brackets 1 to 4 can be reached through the table. Any further bracket has no reader here.
int32_t UFAPI CRWTaxa1(void *b) { return le_escalao<1, &EscalaoIva::Taxa>(b); }
int32_t UFAPI CRWTaxa2(void *b) { return le_escalao<2, &EscalaoIva::Taxa>(b); }
int32_t UFAPI CRWTaxa3(void *b) { return le_escalao<3, &EscalaoIva::Taxa>(b); }
int32_t UFAPI CRWTaxa4(void *b) { return le_escalao<4, &EscalaoIva::Taxa>(b); }
// incidencia_escalao and iva_escalao are invoked on the bracket, not on the record.
int32_t UFAPI CRWIncidencia1(void *b) { return le_escalao<1, sumlib::incidencia_escalao>(b); }
int32_t UFAPI CRWIncidencia2(void *b) { return le_escalao<2, sumlib::incidencia_escalao>(b); }
int32_t UFAPI CRWIncidencia3(void *b) { return le_escalao<3, sumlib::incidencia_escalao>(b); }
int32_t UFAPI CRWIncidencia4(void *b) { return le_escalao<4, sumlib::incidencia_escalao>(b); }
int32_t UFAPI CRWValorIva1(void *b) { return le_escalao<1, sumlib::iva_escalao>(b); }
int32_t UFAPI CRWValorIva2(void *b) { return le_escalao<2, sumlib::iva_escalao>(b); }
int32_t UFAPI CRWValorIva3(void *b) { return le_escalao<3, sumlib::iva_escalao>(b); }
int32_t UFAPI CRWValorIva4(void *b) { return le_escalao<4, sumlib::iva_escalao>(b); }

/* A type outside 10 to 29 names no article type: -1, as without a bracket. */
int32_t UFAPI CRWMovimentoTipoArtigo1(void *block) {
    // This uses sumlib::ler directly rather than le, because le takes only the handle. The second
    // Integer is passed after the record to movimento_tipo_artigo1.
    return frame::report<Integer, Integer>(block, sumlib::ler<sumlib::movimento_tipo_artigo1>);
}

int32_t UFAPI CRWTotalAPagar(void *b) { return le<&Totais::TotalAPagar>(b); }

/* These two compute nothing and read no parameter; they deliver 0, as their
   proxy twins do, rather than leave the engine's slot as it was. */
int32_t UFAPI CRWTotalIvaMerc(void *block) {
    return frame::report<>(block, [] { return 0.0; });
}
int32_t UFAPI CRWTotalIvaServ(void *block) {
    return frame::report<>(block, [] { return 0.0; });
}

int32_t UFAPI CRWTotalIvaPortes(void *b) { return le<&Totais::TotalIvaPortes>(b); }
int32_t UFAPI CRWTotalIvaOutrosServ(void *b) { return le<&Totais::TotalIvaOutrosServ>(b); }
int32_t UFAPI CRWTotalDespesasAdicionais(void *b) { return le<&Totais::TotalDespesasAdicionais>(b); }
int32_t UFAPI CRWTotalDiferencasCalculos(void *b) { return le<&Totais::TotalDiferencasCalculos>(b); }
int32_t UFAPI CRWTotalIvaDespesasAdicionais(void *b) { return le<&Totais::TotalIVADespesasAdicionais>(b); }
int32_t UFAPI CRWTotalIvaDiferencasCalculos(void *b) { return le<&Totais::TotalIvaDiferencasCalculos>(b); }
// These two are defined in namespace sumlib and declared in sumlib/report.h. Only the table
// reaches them.
int32_t UFAPI sumlib::CRWTotalAdiantamentos(void *b) { return le<&Totais::TotalAdiantamentos>(b); }
int32_t UFAPI sumlib::CRWTotalIvaAdiantamentos(void *b) { return le<&Totais::TotalIVAAdiantamentos>(b); }

// These deliver the record's Linha fields the same way as the totals, with -1 for a handle without
// a record.
int32_t UFAPI CRWPrecoLiquido(void *b) { return le<&Totais::LinhaPrecoLiquido>(b); }
int32_t UFAPI CRWMercServ(void *b) { return le<&Totais::LinhaMercServ>(b); }
int32_t UFAPI CRWDA(void *b) { return le<&Totais::LinhaDA>(b); }
int32_t UFAPI CRWDC(void *b) { return le<&Totais::LinhaDC>(b); }
int32_t UFAPI CRWDF(void *b) { return le<&Totais::LinhaDF>(b); }
int32_t UFAPI CRWIVA(void *b) { return le<&Totais::LinhaIva>(b); }

/* ---- rounding, words, bar codes ---- */

int32_t UFAPI CRWArredonda(void *block) { return frame::report<Amount, frame::Short>(block, frame::arredonda_a); }

int32_t UFAPI CRWParaTexto(void *block) {
    // frame::texto runs para_texto into a buffer of kNumeroTextoBuffer characters and delivers it
    // as the String result.
    return frame::report<Amount>(block, frame::texto<sumlib::kNumeroTextoBuffer, sumlib::para_texto>);
}

int32_t UFAPI CRWParaExtenso(void *block) {
    // The value, then the descriptions of the currency's integer and decimal parts, as the table
    // row names them. para_extenso writes into a buffer of kExtensoBuffer characters.
    return frame::report<Amount, frame::String, frame::String>(
        block, frame::texto<sumlib::kExtensoBuffer, sumlib::para_extenso>);
}

int32_t UFAPI CRWCodBarrasEAN13(void *block) {
    // The bar code digits arrive as a String. sumlib::ean13 builds the text in a buffer of
    // kEan13Buffer characters.
    return frame::report<frame::String>(block, frame::texto<sumlib::kEan13Buffer, sumlib::ean13>);
}
