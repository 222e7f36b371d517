/*
 * sumlib's exports and the scripts put to them: whole documents through
 * the three paths (plain, proxy, report function) mixed, the amount in
 * words, the number text, the EAN-13 text, rounding.
 */
#include "sumlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* The record sizes of the host application's two records and the VAT code
   block. */
constexpr std::size_t kValoresDocumento = 216;
constexpr std::size_t kValoresLinha = 56;
constexpr std::size_t kCodigosIva = 12;

/* Readers of a record by handle, plain and proxy. */
constexpr const char *kLeituras[] = {
    "TotalAPagar", "TotalAcertos", "TotalAdiantamentos", "TotalDA", "TotalDC", "TotalDF", "TotalDescontos",
    "TotalDespesasAdicionais", "TotalDiferencasCalculos", "TotalIVAAdiantamentos", "TotalIVADespesasAdicionais",
    "TotalIva", "TotalIvaDiferencasCalculos", "TotalIvaOutrosServ", "TotalIvaPortes", "TotalOutrosServ",
    "TotalPortes", "TotalMercServ", "TotalIvaTodosArtigos", "DescontoArtigo", "DescontoCliente",
    "DescontoFinanceiro", "IncidenciaVendas", "IncidenciaServicos", "CRUFLPROXY_MercServ", "CRUFLPROXY_DA",
    "CRUFLPROXY_DC", "CRUFLPROXY_DF", "CRUFLPROXY_PrecoLiquido", "CRUFLPROXY_IVA", "CRUFLPROXY_TotalAPagar",
    "CRUFLPROXY_TotalAcertos", "CRUFLPROXY_TotalDA", "CRUFLPROXY_TotalDC", "CRUFLPROXY_TotalDF",
    "CRUFLPROXY_TotalDescontos", "CRUFLPROXY_TotalDespesasAdicionais", "CRUFLPROXY_TotalDiferencasCalculos",
    "CRUFLPROXY_TotalIVADespesasAdicionais", "CRUFLPROXY_TotalIva", "CRUFLPROXY_TotalIvaDiferencasCalculos",
    "CRUFLPROXY_TotalOutrosServ", "CRUFLPROXY_TotalPortes", "CRUFLPROXY_TotalMercServ", "CRUFLPROXY_TotalIvaPortes",
    "CRUFLPROXY_TotalIvaOutrosServ", "CRUFLPROXY_TotalIvaMerc", "CRUFLPROXY_TotalIvaServ", "CRUFLPROXY_Taxa1",
    "CRUFLPROXY_Taxa2", "CRUFLPROXY_Taxa3", "CRUFLPROXY_Taxa4", "CRUFLPROXY_Incidencia1", "CRUFLPROXY_Incidencia2",
    "CRUFLPROXY_Incidencia3", "CRUFLPROXY_Incidencia4", "CRUFLPROXY_ValorIva1", "CRUFLPROXY_ValorIva2",
    "CRUFLPROXY_ValorIva3", "CRUFLPROXY_ValorIva4",
};

/* Report functions that read a record by handle alone. */
constexpr const char *kLeiturasRelatorio[] = {
    "CRWTotalMercServ", "CRWTotalDescontos", "CRWTotalPortes", "CRWTotalOutrosServ", "CRWTotalIva",
    "CRWTotalAcertos", "CRWTotalDA", "CRWTotalDC", "CRWTotalDF", "CRWTaxa1", "CRWTaxa2", "CRWTaxa3", "CRWTaxa4",
    "CRWIncidencia1", "CRWIncidencia2", "CRWIncidencia3", "CRWIncidencia4", "CRWValorIva1", "CRWValorIva2",
    "CRWValorIva3", "CRWValorIva4", "CRWTotalAPagar", "CRWTotalIvaPortes", "CRWTotalIvaOutrosServ",
    "CRWTotalDespesasAdicionais", "CRWTotalDiferencasCalculos", "CRWTotalIvaDespesasAdicionais",
    "CRWTotalIvaDiferencasCalculos", "CRWPrecoLiquido", "CRWMercServ", "CRWDA", "CRWDC", "CRWDF", "CRWIVA",
    "CRWTotalAdiantamentos", "CRWTotalIvaAdiantamentos",
};

int32_t tipo_linha(Draw &d) {
    static constexpr int32_t kTipos[] = {10, 11, 12, 15, 19, 20, 21, 29, 30, 35, 39, 40, 41, 50, 51, 55, 59, 70, 80, 90};
    static constexpr int32_t kOutros[] = {45, 60, 9, 100, 0, -1, 65546};
    return d.chance(95) ? d.pick(kTipos) : d.pick(kOutros);
}

/* Allocates by one of the three paths; the step that did it. */
int aloca(Draw &d, Script &s) {
    switch (d.below(3)) {
    case 0: s.push_back(plain("AlocaTotais", {})); break;
    case 1: s.push_back(plain("CRUFLPROXY_AlocaTotais", {})); break;
    default: s.push_back(report("CRWAlocaTotais", {})); break;
    }
    s.back().handle = true;
    return static_cast<int>(s.size()) - 1;
}

void inicializa(Draw &d, Script &s, int h) {
    const double dc = d.percent(), df = d.percent();
    const int32_t reg = d.cautious() || d.chance(90) ? static_cast<int32_t>(d.below(2)) : d.flag();
    const int32_t tipo = d.flag(), av = d.chance(80) ? 2 : d.decimals(), ai = d.chance(80) ? 2 : d.decimals();
    switch (d.below(3)) {
    case 0: s.push_back(plain("InicializaTotais", {Handle(h), D(dc), D(df), I(reg), I(tipo), I(av), I(ai)})); break;
    case 1:
        s.push_back(plain("CRUFLPROXY_InicializaTotais", {Handle(h), D(dc), D(df), I(reg), I(tipo), I(av), I(ai)}));
        break;
    default:
        s.push_back(report("CRWInicializaTotais", {Hn(h), Vn(dc), Vn(df), Vn(reg), Vn(tipo), Vn(av), Vn(ai)}));
        break;
    }
}

void linha(Draw &d, Script &s, int h, int &numero, const double (&taxas)[4]) {
    const int32_t tipo = tipo_linha(d);
    const double iva = d.chance(90) ? taxas[d.below(4)] : d.percent();
    const double preco = d.amount(), qnt = d.chance(80) ? static_cast<double>(1 + d.below(20)) : d.amount();
    const double d1 = d.chance(60) ? 0.0 : d.percent(), d2 = d.chance(80) ? 0.0 : d.percent();
    const double d3 = d.chance(90) ? 0.0 : d.percent(), despesas = d.chance(80) ? 0.0 : d.amount();
    static constexpr const char *kCodigos[] = {"NOR", "RED", "INT", "ISE", "", "N"};
    std::string codigo = d.pick(kCodigos);
    if (!d.cautious() && d.chance(5)) codigo = "CODIGOLONGO";
    switch (d.below(4)) {
    case 0:
        s.push_back(plain("InsereLinha", {Handle(h), I(tipo), D(iva), D(preco), D(d1), D(qnt), T(codigo), D(despesas)}));
        break;
    case 1:
        s.push_back(plain("CRUFLPROXY_InsereLinha",
                          {Handle(h), I(tipo), D(iva), D(preco), D(d1), D(d2), D(d3), D(qnt), D(despesas)}));
        break;
    case 2:
        s.push_back(report("CRWInsereLinha",
                           {Hn(h), Vn(tipo), Vn(iva), Vn(preco), Vn(d1), Vn(d2), Vn(d3), Vn(qnt), Vn(despesas)}));
        break;
    default:
        // Now and then the same number again, as a formula evaluated twice.
        numero += d.chance(85) ? 1 : 0;
        s.push_back(report("CRWInsereLinhaDoc", {Hn(h), Vn(tipo), Vn(iva), Vn(preco), Vn(d1), Vn(d2), Vn(d3),
                                                 Vn(qnt), Vn(despesas), Vn(numero)}));
        break;
    }
}

void le_tudo(Draw &d, Script &s, int h) {
    for (const char *n : kLeituras) s.push_back(plain(n, {Handle(h)}));
    for (const char *n : kLeiturasRelatorio) s.push_back(report(n, {Hn(h)}));
    const int32_t tipo = d.chance(90) ? 10 + static_cast<int32_t>(d.below(20)) : tipo_linha(d);
    s.push_back(plain("TotalIvaArtigos", {Handle(h), I(tipo)}));
    s.push_back(plain("CRUFLPROXY_MovimentoTipoArtigo1", {Handle(h), I(tipo)}));
    s.push_back(report("CRWMovimentoTipoArtigo1", {Hn(h), Vn(tipo)}));
    s.push_back(report("CRWTotalIvaMerc", {}));
    s.push_back(report("CRWTotalIvaServ", {}));
    s.push_back(plain("ValoresTotaisDocumento", {Handle(h), Record(kValoresDocumento), Buffer(kCodigosIva)}));
    s.push_back(plain("ValoresUltimaLinha", {Handle(h), Record(kValoresLinha)}));
}

void documento(Draw &d, Script &s) {
    const int h = aloca(d, s);
    inicializa(d, s, h);
    const double taxas[4] = {d.percent(), d.percent(), d.percent(), d.percent()};
    int numero = 0;
    const uint32_t linhas = d.chance(90) ? d.below(30) : 200 + d.below(200);
    for (uint32_t i = 0; i < linhas; ++i) {
        linha(d, s, h, numero, taxas);
        if (d.chance(10)) s.push_back(report(d.pick(kLeiturasRelatorio), {Hn(h)}));
    }
    switch (d.below(3)) {
    case 0: s.push_back(plain("CalculaTotais", {Handle(h)})); break;
    case 1: s.push_back(plain("CRUFLPROXY_CalculaTotais", {Handle(h)})); break;
    default: s.push_back(report("CRWCalculaTotais", {Hn(h)})); break;
    }
    le_tudo(d, s, h);
    if (d.chance(20)) inicializa(d, s, h);  // a new document in the same record
    switch (d.below(3)) {
    case 0: s.push_back(plain("LibertaTotais", {Handle(h)})); break;
    case 1: s.push_back(plain("CRUFLPROXY_LibertaTotais", {Handle(h)})); break;
    default: s.push_back(report("CRWLibertaTotais", {Hn(h)})); break;
    }
    // A released handle and no handle at all act alike; the old libraries
    // read freed memory for a released one.
    if (!d.cautious()) le_tudo(d, s, h);
    s.push_back(plain("TotalAPagar", {I(0)}));
    s.push_back(report("CRWTotalAPagar", {Vn(0)}));
    s.push_back(plain("LibertaTotais", {I(0)}));
}

void textos(Draw &d, Script &s) {
    for (int i = 0; i < 20; ++i) {
        const double valor = d.chance(60) ? static_cast<double>(d.bits() % 100000000000000ull) / 100.0 : d.amount();
        // Names that leave the words room in 255 characters, when cautious.
        const std::string inteira = d.name(d.cautious() ? 30 : 200), decimal = d.name(d.cautious() ? 30 : 200);
        switch (d.below(5)) {
        case 0: s.push_back(plain("extenso", {D(valor), T(inteira), T(decimal), Buffer(256)})); break;
        case 1: s.push_back(plain("_extenso@20", {D(valor), T(inteira), T(decimal), Buffer(256)})); break;
        case 2: s.push_back(plain("CRUFLPROXY_ParaExtenso", {D(valor), T(inteira), T(decimal)})); break;
        case 3: s.push_back(report("CRWParaExtenso", {Vn(valor), Sn(inteira), Sn(decimal)})); break;
        default: {
            const double numero = d.cautious() ? static_cast<double>(d.bits() % 4294967296ull) : d.amount();
            s.push_back(report("CRWParaTexto", {Vn(numero)}));
            break;
        }
        }
        const std::string codigo = d.code();
        switch (d.below(4)) {
        case 0: s.push_back(plain("_EAN13@8", {T(codigo), Buffer(17)})); break;
        case 1: s.push_back(plain("CRUFLPROXY_CodBarrasEAN13", {T(codigo)})); break;
        case 2: s.push_back(report("CRWCodBarrasEAN13", {Sn(codigo)})); break;
        default: {
            const int32_t primeiro = d.cautious() ? static_cast<int32_t>(d.below(10)) : d.flag() + 3;
            s.push_back(plain("_EAN_Left@8", {I(primeiro), I(2 + static_cast<int32_t>(d.below(6)))}));
            break;
        }
        }
    }
}

void arredondamentos(Draw &d, Script &s) {
    for (int i = 0; i < 30; ++i) {
        const double x = d.amount();
        const int32_t casas = d.decimals();
        switch (d.below(4)) {
        case 0: s.push_back(plain("arredonda", {D(x), I(casas)})); break;
        case 1: s.push_back(plain("CRUFLPROXY_Arredonda", {D(x), I(casas)})); break;
        case 2: s.push_back(report("CRWArredonda", {Vn(x), Vn(casas)})); break;
        default: s.push_back(plain("CalculaDescontoTotal", {D(d.percent()), D(d.percent()), D(d.percent())})); break;
        }
    }
}

void script(uint64_t &random, bool cautious, Script &out) {
    Draw d(random, cautious);
    out.clear();
    const uint32_t k = d.below(10);
    if (k < 6) {
        documento(d, out);
    } else if (k < 8) {
        textos(d, out);
    } else if (k < 9) {
        arredondamentos(d, out);
    } else {
        entry_point_calls(d, out);
    }
}

}  // namespace

const Catalogue &sumlib_catalogue() {
    static const Catalogue c{
        "sumlib",
        {
            UF_CALL(AlocaTotais), UF_CALL(InicializaTotais), UF_CALL(LibertaTotais), UF_CALL(InsereLinha),
            UF_CALL(CalculaDescontoTotal), UF_CALL(CalculaTotais), UF_CALL(TotalAPagar), UF_CALL(TotalAcertos),
            UF_CALL(TotalAdiantamentos), UF_CALL(TotalDA), UF_CALL(TotalDC), UF_CALL(TotalDF),
            UF_CALL(TotalDescontos), UF_CALL(TotalDespesasAdicionais), UF_CALL(TotalDiferencasCalculos),
            UF_CALL(TotalIVAAdiantamentos), UF_CALL(TotalIVADespesasAdicionais), UF_CALL(TotalIva),
            UF_CALL(TotalIvaDiferencasCalculos), UF_CALL(TotalIvaOutrosServ), UF_CALL(TotalIvaPortes),
            UF_CALL(TotalOutrosServ), UF_CALL(TotalPortes), UF_CALL(TotalMercServ), UF_CALL(TotalIvaArtigos),
            UF_CALL(TotalIvaTodosArtigos), UF_CALL(DescontoArtigo), UF_CALL(DescontoCliente),
            UF_CALL(DescontoFinanceiro), UF_CALL(IncidenciaVendas), UF_CALL(IncidenciaServicos),
            UF_CALL(ValoresTotaisDocumento), UF_CALL(ValoresUltimaLinha), UF_CALL(arredonda), UF_CALL(extenso),
            UF_CALL_AS(extenso, "_extenso@20"), UF_CALL_AS(EAN13, "_EAN13@8"), UF_CALL_AS(EAN_Left, "_EAN_Left@8"),
            UF_CALL(CRUFLPROXY_Arredonda), UF_CALL(CRUFLPROXY_ParaExtenso), UF_CALL(CRUFLPROXY_CodBarrasEAN13),
            UF_CALL(CRUFLPROXY_AlocaTotais), UF_CALL(CRUFLPROXY_InicializaTotais), UF_CALL(CRUFLPROXY_InsereLinha),
            UF_CALL(CRUFLPROXY_CalculaTotais), UF_CALL(CRUFLPROXY_LibertaTotais), UF_CALL(CRUFLPROXY_MercServ),
            UF_CALL(CRUFLPROXY_DA), UF_CALL(CRUFLPROXY_DC), UF_CALL(CRUFLPROXY_DF), UF_CALL(CRUFLPROXY_PrecoLiquido),
            UF_CALL(CRUFLPROXY_IVA), UF_CALL(CRUFLPROXY_TotalAPagar), UF_CALL(CRUFLPROXY_TotalAcertos),
            UF_CALL(CRUFLPROXY_TotalDA), UF_CALL(CRUFLPROXY_TotalDC), UF_CALL(CRUFLPROXY_TotalDF),
            UF_CALL(CRUFLPROXY_TotalDescontos), UF_CALL(CRUFLPROXY_TotalDespesasAdicionais),
            UF_CALL(CRUFLPROXY_TotalDiferencasCalculos), UF_CALL(CRUFLPROXY_TotalIVADespesasAdicionais),
            UF_CALL(CRUFLPROXY_TotalIva), UF_CALL(CRUFLPROXY_TotalIvaDiferencasCalculos),
            UF_CALL(CRUFLPROXY_TotalOutrosServ), UF_CALL(CRUFLPROXY_TotalPortes), UF_CALL(CRUFLPROXY_TotalMercServ),
            UF_CALL(CRUFLPROXY_TotalIvaPortes), UF_CALL(CRUFLPROXY_TotalIvaOutrosServ),
            UF_CALL(CRUFLPROXY_TotalIvaMerc), UF_CALL(CRUFLPROXY_TotalIvaServ), UF_CALL(CRUFLPROXY_Taxa1),
            UF_CALL(CRUFLPROXY_Taxa2), UF_CALL(CRUFLPROXY_Taxa3), UF_CALL(CRUFLPROXY_Taxa4),
            UF_CALL(CRUFLPROXY_Incidencia1), UF_CALL(CRUFLPROXY_Incidencia2), UF_CALL(CRUFLPROXY_Incidencia3),
            UF_CALL(CRUFLPROXY_Incidencia4), UF_CALL(CRUFLPROXY_ValorIva1), UF_CALL(CRUFLPROXY_ValorIva2),
            UF_CALL(CRUFLPROXY_ValorIva3), UF_CALL(CRUFLPROXY_ValorIva4), UF_CALL(CRUFLPROXY_MovimentoTipoArtigo1),
        },
        script,
    };
    return c;
}

}  // namespace calls
