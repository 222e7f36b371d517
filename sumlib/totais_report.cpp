/*
 * The totals engine's report functions (table rows 1 to 45).  The handle
 * travels as an engine Number, 100 times its value; every reading function
 * delivers -1 (the Number -100) when the handle reaches no live record or
 * the bracket asked for does not exist.
 */
#include "frame/frame.h"
#include "sumlib/report.h"
#include "sumlib/totais.h"
#include "sumlib/totais_acesso.h"

using frame::Amount;
using frame::Integer;
using sumlib::EscalaoIva;
using sumlib::Totais;

namespace {

// Valor is a compile-time value (a Totais member pointer or a free function), so the lambda
// captures nothing. report<Integer> takes the handle as the one parameter, and the int32_t
// returned is the status the engine receives, not the amount.
template <auto Valor>
int32_t le(void *block) {
    return frame::report<Integer>(block, [](int32_t h) { return sumlib::ler(h, Valor); });
}

// Same shape as le, with the bracket number N fixed at compile time: CRWTaxa3 is le_escalao<3,
// &EscalaoIva::Taxa>.
template <int N, auto Valor>
int32_t le_escalao(void *block) {
    return frame::report<Integer>(block, [](int32_t h) { return sumlib::ler_escalao(h, N, Valor); });
}

/* A line of the report engine: handle, type, rate, unit price, three
   discounts, quantity, additional expenses, then any further parameters. */
template <class... Mais, class Work>
int32_t report_linha(void *block, Work &&work) {
    // Nine fixed parameters: two Integers (handle and type), then seven Amounts (rate, unit price,
    // three discounts, quantity, expenses). Mais adds more after them, as CRWInsereLinhaDoc does
    // with its line number.
    return frame::report<Integer, Integer, Amount, Amount, Amount, Amount, Amount, Amount, Amount, Mais...>(
        block, work);
}

}  // namespace

UF_EXPORT int32_t UF_STDCALL CRWAlocaTotais(void *block) {
    // No parameters; the new handle is returned as a double, the result type the lambdas here
    // produce.
    return frame::report<>(block, [] { return static_cast<double>(sumlib::store::aloca()); });
}

UF_EXPORT int32_t UF_STDCALL CRWInicializaTotais(void *block) {
    // Seven parameters: handle, two Amounts, then four Integers, in InicializaTotais's order.
    return frame::report<Integer, Amount, Amount, Integer, Integer, Integer, Integer>(
        block, [](int32_t h, double dc, double df, int32_t reg_iva, int32_t tipo_desc, int32_t av, int32_t ai) {
            sumlib::altera(h, [&](Totais &t) { sumlib::inicializa(t, dc, df, reg_iva, tipo_desc, av, ai); });
            // 1.0 whatever the handle, matching InicializaTotais.
            return 1.0;
        });
}

UF_EXPORT int32_t UF_STDCALL CRWLibertaTotais(void *block) {
    return frame::report<Integer>(block, [](int32_t h) {
        // liberta_totais's result is passed through frame::low16 before becoming the double; the
        // plain and proxy exports return it without that step.
        return static_cast<double>(frame::low16(sumlib::liberta_totais(h)));
    });
}

UF_EXPORT int32_t UF_STDCALL CRWInsereLinha(void *block) {
    // The generic pack receives the eight values after the handle and passes them in order to the
    // nine-argument insere_linha.
    return report_linha(block, [](int32_t h, auto... linha) {
        sumlib::altera(h, [&](Totais &t) { sumlib::insere_linha(t, linha...); });
        return 0.0;
    });
}

/* A formula evaluated again for the same line must not count it twice. */
int32_t UF_STDCALL sumlib::CRWInsereLinhaDoc(void *block) {
    // Adds a tenth parameter, the line number, after the nine from report_linha.
    return report_linha<Integer>(
        block, [](int32_t h, int32_t tipo, double iva, double pr_unit, double d1, double d2, double d3, double qnt,
                  double despesas, int32_t num_linha) -> std::optional<double> {
            // Uses procura rather than altera, so an unfound handle inserts nothing anywhere and
            // the lambda gives no value.
            Totais *t = sumlib::store::procura(h);
            // std::nullopt also when aceita_numero_linha rejects num_linha; insere_linha only runs
            // for a number it accepts.
            if (t == nullptr || !sumlib::aceita_numero_linha(*t, num_linha)) return std::nullopt;
            sumlib::insere_linha(*t, tipo, iva, pr_unit, d1, d2, d3, qnt, despesas);
            return 0.0;
        });
}

UF_EXPORT int32_t UF_STDCALL CRWCalculaTotais(void *block) {
    // Returns 0.0 for any handle; CalculaTotais likewise returns 0.
    return frame::report<Integer>(block, [](int32_t h) {
        sumlib::altera(h, sumlib::calcula);
        return 0.0;
    });
}

// The only total in this block computed by a function; the others are Totais member pointers.
UF_EXPORT int32_t UF_STDCALL CRWTotalMercServ(void *b) { return le<sumlib::total_merc_serv>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDescontos(void *b) { return le<&Totais::TotalDescontos>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalPortes(void *b) { return le<&Totais::TotalPortes>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalOutrosServ(void *b) { return le<&Totais::TotalOutrosServ>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalIva(void *b) { return le<&Totais::TotalIva>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalAcertos(void *b) { return le<&Totais::TotalAcertos>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDA(void *b) { return le<&Totais::TotalDA>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDC(void *b) { return le<&Totais::TotalDC>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDF(void *b) { return le<&Totais::TotalDF>(b); }

// One instantiation per bracket and value; 1 to 4 matches the proxy family.
UF_EXPORT int32_t UF_STDCALL CRWTaxa1(void *b) { return le_escalao<1, &EscalaoIva::Taxa>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTaxa2(void *b) { return le_escalao<2, &EscalaoIva::Taxa>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTaxa3(void *b) { return le_escalao<3, &EscalaoIva::Taxa>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTaxa4(void *b) { return le_escalao<4, &EscalaoIva::Taxa>(b); }
UF_EXPORT int32_t UF_STDCALL CRWIncidencia1(void *b) { return le_escalao<1, sumlib::incidencia_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWIncidencia2(void *b) { return le_escalao<2, sumlib::incidencia_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWIncidencia3(void *b) { return le_escalao<3, sumlib::incidencia_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWIncidencia4(void *b) { return le_escalao<4, sumlib::incidencia_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWValorIva1(void *b) { return le_escalao<1, sumlib::iva_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWValorIva2(void *b) { return le_escalao<2, sumlib::iva_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWValorIva3(void *b) { return le_escalao<3, sumlib::iva_escalao>(b); }
UF_EXPORT int32_t UF_STDCALL CRWValorIva4(void *b) { return le_escalao<4, sumlib::iva_escalao>(b); }

/* A type outside 10 to 29 names no article type: -1, as without a bracket. */
UF_EXPORT int32_t UF_STDCALL CRWMovimentoTipoArtigo1(void *block) {
    // Two Integer parameters: the handle, then the type passed on to movimento_tipo_artigo1.
    return frame::report<Integer, Integer>(block, [](int32_t h, int32_t tipo) {
        return sumlib::ler(h, [&](const Totais &t) { return sumlib::movimento_tipo_artigo1(t, tipo); });
    });
}

UF_EXPORT int32_t UF_STDCALL CRWTotalAPagar(void *b) { return le<&Totais::TotalAPagar>(b); }

/* These two compute nothing and read no parameter; they deliver 0, as their
   proxy twins do, rather than leave the engine's slot as it was. */
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaMerc(void *block) { return frame::report<>(block, [] { return 0.0; }); }
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaServ(void *block) { return frame::report<>(block, [] { return 0.0; }); }

UF_EXPORT int32_t UF_STDCALL CRWTotalIvaPortes(void *b) { return le<&Totais::TotalIvaPortes>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaOutrosServ(void *b) { return le<&Totais::TotalIvaOutrosServ>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDespesasAdicionais(void *b) { return le<&Totais::TotalDespesasAdicionais>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalDiferencasCalculos(void *b) { return le<&Totais::TotalDiferencasCalculos>(b); }
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaDespesasAdicionais(void *b) {
    return le<&Totais::TotalIVADespesasAdicionais>(b);
}
UF_EXPORT int32_t UF_STDCALL CRWTotalIvaDiferencasCalculos(void *b) {
    return le<&Totais::TotalIvaDiferencasCalculos>(b);
}
// This one and the next are defined in namespace sumlib without UF_EXPORT, unlike their
// neighbours; the second reads TotalIVAAdiantamentos.
int32_t UF_STDCALL sumlib::CRWTotalAdiantamentos(void *b) { return le<&Totais::TotalAdiantamentos>(b); }
int32_t UF_STDCALL sumlib::CRWTotalIvaAdiantamentos(void *b) { return le<&Totais::TotalIVAAdiantamentos>(b); }

// These six read the last line's fields, as the proxy functions of the same names do.
UF_EXPORT int32_t UF_STDCALL CRWPrecoLiquido(void *b) { return le<&Totais::LinhaPrecoLiquido>(b); }
UF_EXPORT int32_t UF_STDCALL CRWMercServ(void *b) { return le<&Totais::LinhaMercServ>(b); }
UF_EXPORT int32_t UF_STDCALL CRWDA(void *b) { return le<&Totais::LinhaDA>(b); }
UF_EXPORT int32_t UF_STDCALL CRWDC(void *b) { return le<&Totais::LinhaDC>(b); }
UF_EXPORT int32_t UF_STDCALL CRWDF(void *b) { return le<&Totais::LinhaDF>(b); }
UF_EXPORT int32_t UF_STDCALL CRWIVA(void *b) { return le<&Totais::LinhaIva>(b); }
