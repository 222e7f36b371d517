/*
 * The totals engine's proxy functions: plain values, nothing scaled.  Every
 * one tests the handle: one that reaches no live record reads as -1 and
 * changes nothing, also where the proxy layer was expected never to pass
 * such a handle.
 */
#include "sumlib/totais_exports.h"

#include "sumlib/totais.h"
#include "sumlib/totais_acesso.h"

using sumlib::EscalaoIva;
using sumlib::Totais;

// Same store as AlocaTotais, so a handle from either allocator can be used with both families of
// exports.
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_AlocaTotais(void) { return sumlib::store::aloca(); }

UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_InicializaTotais(int32_t Apontador, double DC, double DF, int32_t RegIva,
                                                         int32_t TipoDesc, int32_t ArredValores, int32_t ArredIva) {
    // InicializaTotais always returns 1, so this does too.
    return InicializaTotais(Apontador, DC, DF, RegIva, TipoDesc, ArredValores, ArredIva);
}

UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit,
                                                    double DescArt1, double DescArt2, double DescArt3, double Qnt,
                                                    double DespesasAdicionais) {
    // Calls the nine-argument insere_linha overload with the three discounts kept apart, the same
    // one CRWInsereLinha uses; there is no VAT code here.
    sumlib::altera(Apontador, [&](Totais &t) {
        sumlib::insere_linha(t, TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt, DespesasAdicionais);
    });
    // Always 0; the caller cannot tell from this whether the line was added.
    return 0;
}

// Inherits CalculaTotais's constant 0.
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_CalculaTotais(int32_t Apontador) { return CalculaTotais(Apontador); }

UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_LibertaTotais(int32_t Apontador) {
    // Returns liberta_totais's result unchanged, with no frame::low16 as in the report variant.
    return sumlib::liberta_totais(Apontador);
}

// These six read the last line's fields (Linha...), not the document totals.
UF_EXPORT double UF_STDCALL CRUFLPROXY_MercServ(int32_t h) { return sumlib::ler(h, &Totais::LinhaMercServ); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_DA(int32_t h) { return sumlib::ler(h, &Totais::LinhaDA); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_DC(int32_t h) { return sumlib::ler(h, &Totais::LinhaDC); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_DF(int32_t h) { return sumlib::ler(h, &Totais::LinhaDF); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_PrecoLiquido(int32_t h) { return sumlib::ler(h, &Totais::LinhaPrecoLiquido); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_IVA(int32_t h) { return sumlib::ler(h, &Totais::LinhaIva); }

UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalAPagar(int32_t h) { return sumlib::ler(h, &Totais::TotalAPagar); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalAcertos(int32_t h) { return sumlib::ler(h, &Totais::TotalAcertos); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDA(int32_t h) { return sumlib::ler(h, &Totais::TotalDA); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDC(int32_t h) { return sumlib::ler(h, &Totais::TotalDC); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDF(int32_t h) { return sumlib::ler(h, &Totais::TotalDF); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDescontos(int32_t h) { return sumlib::ler(h, &Totais::TotalDescontos); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDespesasAdicionais(int32_t h) {
    return sumlib::ler(h, &Totais::TotalDespesasAdicionais);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalDiferencasCalculos(int32_t h) {
    return sumlib::ler(h, &Totais::TotalDiferencasCalculos);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIVADespesasAdicionais(int32_t h) {
    return sumlib::ler(h, &Totais::TotalIVADespesasAdicionais);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIva(int32_t h) { return sumlib::ler(h, &Totais::TotalIva); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaDiferencasCalculos(int32_t h) {
    return sumlib::ler(h, &Totais::TotalIvaDiferencasCalculos);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalOutrosServ(int32_t h) { return sumlib::ler(h, &Totais::TotalOutrosServ); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalPortes(int32_t h) { return sumlib::ler(h, &Totais::TotalPortes); }
// Computed by total_merc_serv on each call instead of read from a field.
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalMercServ(int32_t h) { return sumlib::ler(h, sumlib::total_merc_serv); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaPortes(int32_t h) { return sumlib::ler(h, &Totais::TotalIvaPortes); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaOutrosServ(int32_t h) {
    return sumlib::ler(h, &Totais::TotalIvaOutrosServ);
}
/* These two compute nothing. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaMerc(int32_t) { return 0.0; }
// Neither function reads its parameter, so an unknown handle gives 0.0 here and not -1.
UF_EXPORT double UF_STDCALL CRUFLPROXY_TotalIvaServ(int32_t) { return 0.0; }

// The bracket number is fixed per function: 1 to 4, with Taxa read straight from the EscalaoIva.
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa1(int32_t h) { return sumlib::ler_escalao(h, 1, &EscalaoIva::Taxa); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa2(int32_t h) { return sumlib::ler_escalao(h, 2, &EscalaoIva::Taxa); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa3(int32_t h) { return sumlib::ler_escalao(h, 3, &EscalaoIva::Taxa); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_Taxa4(int32_t h) { return sumlib::ler_escalao(h, 4, &EscalaoIva::Taxa); }
// Incidence is computed by incidencia_escalao from the bracket, not stored in it.
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia1(int32_t h) {
    return sumlib::ler_escalao(h, 1, sumlib::incidencia_escalao);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia2(int32_t h) {
    return sumlib::ler_escalao(h, 2, sumlib::incidencia_escalao);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia3(int32_t h) {
    return sumlib::ler_escalao(h, 3, sumlib::incidencia_escalao);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_Incidencia4(int32_t h) {
    return sumlib::ler_escalao(h, 4, sumlib::incidencia_escalao);
}
// The bracket's VAT amount comes from iva_escalao.
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva1(int32_t h) { return sumlib::ler_escalao(h, 1, sumlib::iva_escalao); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva2(int32_t h) { return sumlib::ler_escalao(h, 2, sumlib::iva_escalao); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva3(int32_t h) { return sumlib::ler_escalao(h, 3, sumlib::iva_escalao); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ValorIva4(int32_t h) { return sumlib::ler_escalao(h, 4, sumlib::iva_escalao); }

/* A type outside 10 to 29 would reach outside the bracket's arrays: -1. */
UF_EXPORT double UF_STDCALL CRUFLPROXY_MovimentoTipoArtigo1(int32_t h, int32_t TipoLinha) {
    // TipoLinha is captured by reference; ler calls the lambda before returning.
    return sumlib::ler(h, [&](const Totais &t) { return sumlib::movimento_tipo_artigo1(t, TipoLinha); });
}
