/*
 * monlib's exports and the scripts put to them: a set-up, then
 * conversions, switches of the working currency, names and decimals
 * through the three paths, mixed.
 */
#include "monlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* Conversions by their arguments after Valor. */
constexpr const char *kDeValor[] = {
    "ConverteMBaseMAlt", "ConverteMBaseMTrb", "ConverteMBaseMTrbPrecUnit", "ConverteMAltMBase", "ConverteMAltMTrb",
    "ConverteMTrbMBase", "ConverteMTrbMAlt", "ConverteIvaMBaseMAlt", "ConverteIvaMBaseMTrb", "ConverteIvaMAltMBase",
    "ConverteIvaMAltMTrb", "ConverteIvaMTrbMBase", "ConverteIvaMTrbMAlt", "CRUFLPROXY_ConverteIvaMBaseMAlt",
    "CRUFLPROXY_ConverteIvaMBaseMTrb", "CRUFLPROXY_ConverteMAltMBase", "CRUFLPROXY_ConverteMBaseMAlt",
    "CRUFLPROXY_ConverteMBaseMTrb", "CRUFLPROXY_ConverteMBaseMTrbPrecUnit",
};
constexpr const char *kDeOrigem[] = {
    "ConverteMOrigMBase", "ConverteMOrigMBasePrecUnit", "ConverteMOrigMAlt", "ConverteMOrigMTrb",
    "ConverteMOrigMTrbPrecUnit", "ConverteIvaMOrigMBase", "ConverteIvaMOrigMAlt", "ConverteIvaMOrigMTrb",
    "CRUFLPROXY_ConverteIvaMOrigMTrb", "CRUFLPROXY_ConverteMOrigMAlt", "CRUFLPROXY_ConverteMOrigMBase",
    "CRUFLPROXY_ConverteMOrigMTrb",
};
constexpr const char *kParaEspecifica[] = {"ConverteMBaseMEsp", "ConverteIvaMBaseMEsp", "CRUFLPROXY_ConverteMBaseMEsp"};
constexpr const char *kOrigemEspecifica[] = {"ConverteMOrigMEsp", "CRUFLPROXY_ConverteMOrigMEsp"};
constexpr const char *kDecimais[] = {"CasasDecimaisPrecUnitMAlt", "CasasDecimaisPrecUnitMBase",
                                     "CasasDecimaisPrecUnitMTrab", "CRUFLPROXY_CasasDecimaisPrecUnitMAlt",
                                     "CRUFLPROXY_CasasDecimaisPrecUnitMTrab"};
constexpr const char *kNomes[] = {"CRUFLPROXY_NomeMoedaAlt", "CRUFLPROXY_NomeMoedaBase", "CRUFLPROXY_NomeMoedaTrb",
                                  "CRUFLPROXY_NomeMoedaTrbSimples"};
/* Report functions by their parameters. */
constexpr const char *kRelatorioDeValor[] = {"CRWConverteMBaseMTrb", "CRWConverteMTrbMBase",
                                             "CRWConverteMAltMBase", "CRWConverteMBaseMAlt",
                                             "CRWConverteIvaMBaseMTrb", "CRWConverteIvaMBaseMAlt",
                                             "CRWConverteMBaseMTrbPrecUnit"};
constexpr const char *kRelatorioDeOrigem[] = {"CRWConverteMOrigMTrb", "CRWConverteMOrigMBase",
                                              "CRWConverteMOrigMAlt", "CRWConverteIvaMOrigMTrb"};
constexpr const char *kRelatorioSemParametros[] = {
    "CRWNomeMoedaTrb", "CRWNomeMoedaTrbSimples", "CRWNomeMoedaBase", "CRWNomeMoedaAlt",
    "CRWCasasDecimaisMBase", "CRWCasasDecimaisMTrab", "CRWCasasDecimaisMAlt", "CRWCasasDecimaisPrecUnitMBase",
    "CRWCasasDecimaisPrecUnitMTrab", "CRWCasasDecimaisPrecUnitMAlt",
};

void inicializa(Draw &d, Script &s) {
    std::vector<Value> a = {T(d.name(19)), I(d.flag()),     D(d.rate()),     I(d.decimals()), I(d.decimals()),
                            T(d.name(19)), I(d.flag()),     D(d.rate()),     I(d.decimals()), I(d.decimals())};
    switch (d.below(3)) {
    case 0: s.push_back(plain("InicializaMoedas", a)); break;
    case 1:
        a.push_back(I(d.decimals()));
        a.push_back(I(d.decimals()));
        s.push_back(plain("InicializaMoedasExt", a));
        break;
    default:
        a.push_back(I(d.decimals()));
        a.push_back(I(d.decimals()));
        a.push_back(T(d.name(19)));
        s.push_back(plain("InicializaMoedasExt2", a));
        break;
    }
}

void uma_chamada(Draw &d, Script &s) {
    const double v = d.amount();
    switch (d.below(12)) {
    case 0: s.push_back(plain(d.pick(kDeValor), {D(v)})); break;
    case 1: s.push_back(plain(d.pick(kDeOrigem), {D(v), D(d.rate()), I(d.flag())})); break;
    case 2: s.push_back(plain(d.pick(kParaEspecifica), {D(v), D(d.rate()), I(d.flag()), I(d.decimals())})); break;
    case 3:
        s.push_back(plain(d.pick(kOrigemEspecifica),
                          {D(v), D(d.rate()), I(d.flag()), D(d.rate()), I(d.flag()), I(d.decimals())}));
        break;
    case 4: s.push_back(report(d.pick(kRelatorioDeValor), {Vn(v)})); break;
    case 5: s.push_back(report(d.pick(kRelatorioDeOrigem), {Vn(v), Vn(d.rate()), Bn(static_cast<int16_t>(d.flag()))})); break;
    case 6:
        s.push_back(report("CRWConverteMBaseMEsp", {Vn(v), Vn(d.rate()), Bn(1), Vn(d.decimals())}));
        s.push_back(report("CRWConverteMOrigMEsp",
                           {Vn(v), Vn(d.rate()), Bn(0), Vn(d.rate()), Bn(1), Vn(d.decimals())}));
        break;
    case 7: s.push_back(report(d.pick(kRelatorioSemParametros), {})); break;
    case 8: s.push_back(plain(d.pick(kDecimais), {})); break;
    case 9: {
        // Three of the four append to what the buffer holds.
        const char *n = d.pick(kNomes);
        s.push_back(plain(n, {d.chance(5) && !d.cautious() ? Null(In::OutText) : Buffer(64, d.name(19))}));
        break;
    }
    case 10:
        if (d.chance(50)) {
            s.push_back(plain("SetMoedaVisualizacao", {I(d.flag())}));
        } else {
            s.push_back(plain("TrocaMoedaVisualizacao", {}));
        }
        break;
    default: s.push_back(plain("arredonda", {D(v), I(d.decimals())})); break;
    }
}

void script(uint64_t &random, bool cautious, Script &out) {
    Draw d(random, cautious);
    out.clear();
    // Before any set-up every rate is 0.
    if (d.chance(5)) entry_point_calls(d, out);
    if (d.chance(95)) inicializa(d, out);
    for (uint32_t n = 20 + d.below(60), i = 0; i < n; ++i) uma_chamada(d, out);
}

}  // namespace

const Catalogue &monlib_catalogue() {
    static const Catalogue c{
        "monlib",
        {
            UF_CALL(InicializaMoedas), UF_CALL(InicializaMoedasExt), UF_CALL(InicializaMoedasExt2),
            UF_CALL(SetMoedaVisualizacao), UF_CALL(TrocaMoedaVisualizacao), UF_CALL(CasasDecimaisPrecUnitMBase),
            UF_CALL(CasasDecimaisPrecUnitMAlt), UF_CALL(CasasDecimaisPrecUnitMTrab), UF_CALL(ConverteMOrigMEsp),
            UF_CALL(ConverteMOrigMBase), UF_CALL(ConverteMOrigMBasePrecUnit), UF_CALL(ConverteMOrigMAlt),
            UF_CALL(ConverteMOrigMTrb), UF_CALL(ConverteMOrigMTrbPrecUnit), UF_CALL(ConverteMBaseMEsp),
            UF_CALL(ConverteMBaseMAlt), UF_CALL(ConverteMBaseMTrb), UF_CALL(ConverteMBaseMTrbPrecUnit),
            UF_CALL(ConverteMAltMBase), UF_CALL(ConverteMAltMTrb), UF_CALL(ConverteMTrbMBase),
            UF_CALL(ConverteMTrbMAlt), UF_CALL(ConverteIvaMOrigMBase), UF_CALL(ConverteIvaMOrigMAlt),
            UF_CALL(ConverteIvaMOrigMTrb), UF_CALL(ConverteIvaMBaseMEsp), UF_CALL(ConverteIvaMBaseMAlt),
            UF_CALL(ConverteIvaMBaseMTrb), UF_CALL(ConverteIvaMAltMBase), UF_CALL(ConverteIvaMAltMTrb),
            UF_CALL(ConverteIvaMTrbMBase), UF_CALL(ConverteIvaMTrbMAlt), UF_CALL(arredonda),
            UF_CALL(CRUFLPROXY_CasasDecimaisPrecUnitMAlt), UF_CALL(CRUFLPROXY_CasasDecimaisPrecUnitMTrab),
            UF_CALL(CRUFLPROXY_ConverteIvaMBaseMAlt), UF_CALL(CRUFLPROXY_ConverteIvaMBaseMTrb),
            UF_CALL(CRUFLPROXY_ConverteIvaMOrigMTrb), UF_CALL(CRUFLPROXY_ConverteMAltMBase),
            UF_CALL(CRUFLPROXY_ConverteMBaseMAlt), UF_CALL(CRUFLPROXY_ConverteMBaseMEsp),
            UF_CALL(CRUFLPROXY_ConverteMBaseMTrb), UF_CALL(CRUFLPROXY_ConverteMBaseMTrbPrecUnit),
            UF_CALL(CRUFLPROXY_ConverteMOrigMAlt), UF_CALL(CRUFLPROXY_ConverteMOrigMBase),
            UF_CALL(CRUFLPROXY_ConverteMOrigMEsp), UF_CALL(CRUFLPROXY_ConverteMOrigMTrb),
            UF_CALL(CRUFLPROXY_NomeMoedaAlt), UF_CALL(CRUFLPROXY_NomeMoedaBase), UF_CALL(CRUFLPROXY_NomeMoedaTrb),
            UF_CALL(CRUFLPROXY_NomeMoedaTrbSimples),
        },
        script,
    };
    return c;
}

}  // namespace calls
