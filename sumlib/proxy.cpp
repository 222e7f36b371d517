/*
 * sumlib's proxy functions for the proxy layer.  Those that are exactly a
 * plain export (allocation, initialisation, calculation, release, the
 * document totals, the last line's discounts, rounding) are that export
 * under a second name (exports.txt); here are the rest.
 *
 * The texts are held per thread and stay valid until the same thread's
 * next call of the same function.  When a thread's storage cannot be had
 * the answer is the empty text.
 */
#include "frame/fp_env.h"
#include "frame/threads.h"
#include "sumlib.h"
#include "sumlib/ean13.h"
#include "sumlib/extenso.h"
#include "sumlib/registos.h"
#include "sumlib/totais.h"

using frame::guarded;
using sumlib::EscalaoIva;
using sumlib::ler;
using sumlib::ler_escalao;
using sumlib::Totais;

namespace {

struct TextosDaThread {
    char extenso[sumlib::kExtensoBuffer];
    char ean13[sumlib::kEan13Buffer];
};

TextosDaThread *textos() { return static_cast<TextosDaThread *>(frame::thread_block(sizeof(TextosDaThread))); }

}  // namespace

int32_t UFAPI CRUFLPROXY_InsereLinha(int32_t Apontador, int32_t TipoLinha, double Iva, double PrUnit, double DescArt1,
                                     double DescArt2, double DescArt3, double Qnt, double DespesasAdicionais) {
    constexpr bool (*insere)(Totais &, const sumlib::LinhaRelatorio &) = sumlib::insere_linha;
    guarded(sumlib::altera<insere>, Apontador,
            sumlib::LinhaRelatorio{TipoLinha, Iva, PrUnit, DescArt1, DescArt2, DescArt3, Qnt, DespesasAdicionais});
    return 0;
}

/* ---- the last line ---- */
double UFAPI CRUFLPROXY_MercServ(int32_t h) { return guarded(ler<&Totais::LinhaMercServ>, h); }
double UFAPI CRUFLPROXY_PrecoLiquido(int32_t h) { return guarded(ler<&Totais::LinhaPrecoLiquido>, h); }
double UFAPI CRUFLPROXY_IVA(int32_t h) { return guarded(ler<&Totais::LinhaIva>, h); }

/* These two compute nothing. */
double UFAPI CRUFLPROXY_TotalIvaMerc(int32_t) { return 0.0; }
double UFAPI CRUFLPROXY_TotalIvaServ(int32_t) { return 0.0; }

/* ---- VAT brackets ---- */
double UFAPI CRUFLPROXY_Taxa1(int32_t h) { return guarded(ler_escalao<1, &EscalaoIva::Taxa>, h); }
double UFAPI CRUFLPROXY_Taxa2(int32_t h) { return guarded(ler_escalao<2, &EscalaoIva::Taxa>, h); }
double UFAPI CRUFLPROXY_Taxa3(int32_t h) { return guarded(ler_escalao<3, &EscalaoIva::Taxa>, h); }
double UFAPI CRUFLPROXY_Taxa4(int32_t h) { return guarded(ler_escalao<4, &EscalaoIva::Taxa>, h); }
double UFAPI CRUFLPROXY_Incidencia1(int32_t h) { return guarded(ler_escalao<1, sumlib::incidencia_escalao>, h); }
double UFAPI CRUFLPROXY_Incidencia2(int32_t h) { return guarded(ler_escalao<2, sumlib::incidencia_escalao>, h); }
double UFAPI CRUFLPROXY_Incidencia3(int32_t h) { return guarded(ler_escalao<3, sumlib::incidencia_escalao>, h); }
double UFAPI CRUFLPROXY_Incidencia4(int32_t h) { return guarded(ler_escalao<4, sumlib::incidencia_escalao>, h); }
double UFAPI CRUFLPROXY_ValorIva1(int32_t h) { return guarded(ler_escalao<1, sumlib::iva_escalao>, h); }
double UFAPI CRUFLPROXY_ValorIva2(int32_t h) { return guarded(ler_escalao<2, sumlib::iva_escalao>, h); }
double UFAPI CRUFLPROXY_ValorIva3(int32_t h) { return guarded(ler_escalao<3, sumlib::iva_escalao>, h); }
double UFAPI CRUFLPROXY_ValorIva4(int32_t h) { return guarded(ler_escalao<4, sumlib::iva_escalao>, h); }

/* A type outside 10 to 29 would reach outside the bracket's arrays: -1. */
double UFAPI CRUFLPROXY_MovimentoTipoArtigo1(int32_t h, int32_t TipoLinha) {
    return guarded(ler<sumlib::movimento_tipo_artigo1>, h, TipoLinha);
}

/* ---- words and bar codes ---- */

const char *UFAPI CRUFLPROXY_ParaExtenso(double Valor, const char *DescMoedaInt, const char *DescMoedaDec) {
    TextosDaThread *t = textos();
    if (t == nullptr) return "";
    guarded(sumlib::para_extenso, Valor, DescMoedaInt, DescMoedaDec, t->extenso);
    return t->extenso;
}

const char *UFAPI CRUFLPROXY_CodBarrasEAN13(const char *CodigoBarras) {
    TextosDaThread *t = textos();
    if (t == nullptr) return "";
    sumlib::ean13(CodigoBarras, t->ean13);
    return t->ean13;
}
