/*
 * fxlib's exports and the scripts put to them: a set-up, then conversions
 * at historic and current rates, switches of the working and stock
 * currencies, names and decimals through the three paths, mixed.
 */
#include "fxlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* Every conversion takes the amount, then rates, then a decimals kind or
   number of decimals. */
constexpr const char *kConversoes[] = {
    "TransfMOrigMBase", "TransfMOrigMBaseCmbAct", "TransfMOrigMAlt", "TransfMOrigMTrb", "TransfMOrigMTrbCmbAct",
    "TransfMOrigMStk", "TransfMOrigMEsp", "TransfMBaseMAlt", "TransfMBaseMAltCmbAct", "TransfMBaseMEsp",
    "TransfMBaseMTrb", "TransfMBaseMTrbCmbAct", "TransfMAltMBase", "TransfMMAltMBaseCmbAct", "TransfMAltMTrb",
    "TransfMTrbMBase", "TransfMTrbMAlt", "TransfMStkMTrb", "TransfMStkMTrbCmbAct", "SeleccionaValorMTrb",
    "CRUFLPROXY_TransfMOrigMTrb", "CRUFLPROXY_TransfMOrigMTrbCmbAct", "CRUFLPROXY_TransfMOrigMBase",
    "CRUFLPROXY_TransfMOrigMAlt", "CRUFLPROXY_TransfMOrigMEsp", "CRUFLPROXY_TransfMBaseMTrb",
    "CRUFLPROXY_TransfMBaseMTrbCmbAct", "CRUFLPROXY_TransfMBaseMEsp", "CRUFLPROXY_TransfMBaseMAlt",
    "CRUFLPROXY_TransfMStkMTrb", "CRUFLPROXY_TransfMStkMTrbCmbAct", "CRUFLPROXY_SeleccionaValorMTrb",
};
constexpr const char *kDecimais[] = {"CasasDecimaisPrecUnitMBase", "CasasDecimaisPrecUnitMAlt",
                                     "CasasDecimaisPrecUnitMTrab", "CRUFLPROXY_CasasDecimaisMBase",
                                     "CRUFLPROXY_CasasDecimaisMTrab", "CRUFLPROXY_CasasDecimaisMAlt",
                                     "CRUFLPROXY_CasasDecimaisPrecUnitMBase"};
constexpr const char *kNomes[] = {"CRUFLPROXY_NomeDivisaTrb", "CRUFLPROXY_NomeDivisaTrbSimples",
                                  "CRUFLPROXY_NomeDivisaBase", "CRUFLPROXY_NomeDivisaAlt"};
constexpr const char *kRelatorio[] = {
    "CRWTransfMOrigMTrb", "CRWTransfMOrigMTrbCmbAct", "CRWTransfMOrigMBase", "CRWTransfMBaseMTrb",
    "CRWTransfMBaseMTrbCmbAct", "CRWTransfMBaseMEsp", "CRWTransfMOrigMAlt", "CRWTransfMBaseMAlt",
    "CRWTransfMStkMTrb", "CRWTransfMStkMTrbCmbAct", "CRWTransfMOrigMEsp", "CRWNomeDivisaTrb",
    "CRWNomeDivisaTrbSimples", "CRWNomeDivisaBase", "CRWNomeDivisaAlt", "CRWCasasDecimaisMBase",
    "CRWCasasDecimaisMTrab", "CRWCasasDecimaisMAlt", "CRWCasasDecimaisPrecUnitMBase", "CRWSeleccionaValorMTrb",
};
/* How many Number parameters each report function takes; the last of
   three or more is a decimals kind. */
int parametros(const std::string &nome) {
    if (nome.find("Nome") != std::string::npos || nome.find("Casas") != std::string::npos) return 0;
    if (nome == "CRWSeleccionaValorMTrb") return 2;
    if (nome.find("CmbAct") != std::string::npos) return nome.find("MOrig") != std::string::npos ? 3 : 2;
    if (nome == "CRWTransfMOrigMTrb") return 5;
    return 4;
}

void inicializa(Draw &d, Script &s) {
    s.push_back(plain("InicializaDivisas", {T(d.name(31)), D(d.rate()), I(d.decimals()), I(d.decimals()),
                                            T(d.name(31)), D(d.rate()), I(d.decimals()), I(d.decimals()),
                                            I(d.decimals()), I(d.decimals()), T(d.name(31)), I(d.flag())}));
}

void uma_chamada(Draw &d, Script &s, const Catalogue &c) {
    switch (d.below(9)) {
    case 0:
    case 1:
    case 2: {
        const std::string n = d.pick(kConversoes);
        std::vector<Value> a;
        for (In k : c.find(n)->signature.args) a.push_back(k == In::I32 ? I(d.decimals()) : D(a.empty() ? d.amount() : d.rate()));
        s.push_back(plain(n, a));
        break;
    }
    case 3: {
        const std::string n = d.pick(kRelatorio);
        std::vector<EngineArg> a;
        const int k = parametros(n);
        for (int i = 0; i < k; ++i) a.push_back(Vn(i == 0 ? d.amount() : i == k - 1 && k > 2 ? d.decimals() : d.rate()));
        s.push_back(report(n, a));
        break;
    }
    case 4:
        if (d.chance(50)) {
            s.push_back(plain(d.pick(kDecimais), {}));
        } else {
            s.push_back(plain("NumCasasDecimais", {I(d.flag()), I(d.decimals())}));
        }
        break;
    case 5:
        s.push_back(plain(d.pick(kNomes), {d.chance(5) && !d.cautious() ? Null(In::OutText) : Buffer(80, d.name(31))}));
        break;
    case 6: s.push_back(plain("SetCambioHistorico", {I(d.flag())})); break;
    case 7:
        if (d.chance(50)) {
            s.push_back(plain("SetDivisaVisualizacao", {I(d.flag())}));
        } else {
            s.push_back(plain("TrocaDivisaVisualizacao", {}));
        }
        break;
    default: s.push_back(plain("InicializaDivisasStk", {I(d.flag()), I(d.decimals())})); break;
    }
}

void script(uint64_t &random, bool cautious, Script &out) {
    Draw d(random, cautious);
    out.clear();
    if (d.chance(5)) entry_point_calls(d, out);
    if (d.chance(95)) inicializa(d, out);
    for (uint32_t n = 20 + d.below(60), i = 0; i < n; ++i) uma_chamada(d, out, fxlib_catalogue());
}

}  // namespace

const Catalogue &fxlib_catalogue() {
    static const Catalogue c{
        "fxlib",
        {
            UF_CALL(InicializaDivisas), UF_CALL(InicializaDivisasStk), UF_CALL(SetCambioHistorico),
            UF_CALL(SetDivisaVisualizacao), UF_CALL(TrocaDivisaVisualizacao), UF_CALL(NumCasasDecimais),
            UF_CALL(CasasDecimaisPrecUnitMBase), UF_CALL(CasasDecimaisPrecUnitMAlt),
            UF_CALL(CasasDecimaisPrecUnitMTrab), UF_CALL(TransfMOrigMBase), UF_CALL(TransfMOrigMBaseCmbAct),
            UF_CALL(TransfMOrigMAlt), UF_CALL(TransfMOrigMTrb), UF_CALL(TransfMOrigMTrbCmbAct),
            UF_CALL(TransfMOrigMStk), UF_CALL(TransfMOrigMEsp), UF_CALL(TransfMBaseMAlt),
            UF_CALL(TransfMBaseMAltCmbAct), UF_CALL(TransfMBaseMEsp), UF_CALL(TransfMBaseMTrb),
            UF_CALL(TransfMBaseMTrbCmbAct), UF_CALL(TransfMAltMBase), UF_CALL(TransfMMAltMBaseCmbAct),
            UF_CALL(TransfMAltMTrb), UF_CALL(TransfMTrbMBase), UF_CALL(TransfMTrbMAlt), UF_CALL(TransfMStkMTrb),
            UF_CALL(TransfMStkMTrbCmbAct), UF_CALL(SeleccionaValorMTrb), UF_CALL(CRUFLPROXY_TransfMOrigMTrb),
            UF_CALL(CRUFLPROXY_TransfMOrigMTrbCmbAct), UF_CALL(CRUFLPROXY_TransfMOrigMBase),
            UF_CALL(CRUFLPROXY_TransfMOrigMAlt), UF_CALL(CRUFLPROXY_TransfMOrigMEsp),
            UF_CALL(CRUFLPROXY_TransfMBaseMTrb), UF_CALL(CRUFLPROXY_TransfMBaseMTrbCmbAct),
            UF_CALL(CRUFLPROXY_TransfMBaseMEsp), UF_CALL(CRUFLPROXY_TransfMBaseMAlt),
            UF_CALL(CRUFLPROXY_TransfMStkMTrb), UF_CALL(CRUFLPROXY_TransfMStkMTrbCmbAct),
            UF_CALL(CRUFLPROXY_SeleccionaValorMTrb), UF_CALL(CRUFLPROXY_CasasDecimaisMBase),
            UF_CALL(CRUFLPROXY_CasasDecimaisMTrab), UF_CALL(CRUFLPROXY_CasasDecimaisMAlt),
            UF_CALL(CRUFLPROXY_CasasDecimaisPrecUnitMBase), UF_CALL(CRUFLPROXY_NomeDivisaTrb),
            UF_CALL(CRUFLPROXY_NomeDivisaTrbSimples), UF_CALL(CRUFLPROXY_NomeDivisaBase),
            UF_CALL(CRUFLPROXY_NomeDivisaAlt),
        },
        script,
    };
    return c;
}

}  // namespace calls
