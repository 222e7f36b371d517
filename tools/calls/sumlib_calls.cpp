/*
 * sumlib's exports and the scripts put to them: whole documents through
 * the three paths (plain, proxy, report function) mixed, the amount in
 * words, the number text, the EAN-13 text, rounding.
 */
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "sumlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* The record sizes of the host application's two records and the VAT code
   block. */
constexpr std::size_t kValoresDocumento = 216;
constexpr std::size_t kValoresLinha = 56;
constexpr std::size_t kCodigosIva = 12;

constexpr const char *kDefinicoes[] = {
#include "sumlib_definitions.inc"
};

/* The rows the scripts call with steps of their own; every other row is
   called from its definition, a live handle first. */
constexpr std::string_view kComPassos[] = {
    "CRWAlocaTotais",    "CRWInicializaTotais", "CRWLibertaTotais",        "CRWInsereLinha",
    "CRWInsereLinhaDoc", "CRWCalculaTotais",    "CRWMovimentoTipoArtigo1", "CRWArredonda",
    "CRWParaTexto",      "CRWParaExtenso",      "CRWCodBarrasEAN13",
};

const std::vector<ufengine::Row> &linhas() {
    static const std::vector<ufengine::Row> rows = rows_of(kDefinicoes);
    return rows;
}

bool com_passo(const ufengine::Row &r) {
    return std::find(std::begin(kComPassos), std::end(kComPassos), r.name) != std::end(kComPassos);
}

/* The report functions that read a record by its handle alone: a Number
   of one Number, except those that change the record. */
bool le_registo(const ufengine::Row &r) {
    return r.result == ufengine::Type::Number && r.parameters == std::vector{ufengine::Type::Number} && !com_passo(r);
}

const std::vector<const ufengine::Row *> &leituras_relatorio() {
    static const std::vector<const ufengine::Row *> leituras = [] {
        std::vector<const ufengine::Row *> v;
        for (const ufengine::Row &r : linhas())
            if (le_registo(r)) v.push_back(&r);
        return v;
    }();
    return leituras;
}

/* The rows called by neither a step of their own nor as a reader. */
const std::vector<const ufengine::Row *> &outras_linhas() {
    static const std::vector<const ufengine::Row *> outras = [] {
        std::vector<const ufengine::Row *> v;
        for (const ufengine::Row &r : linhas())
            if (!com_passo(r) && !le_registo(r)) v.push_back(&r);
        return v;
    }();
    return outras;
}

int32_t tipo_linha(Draw &d) {
    // Each kind of line, at the ends of its range and inside it.
    static constexpr int32_t kTipos[] = {SUMLIB_MERCADORIA,
                                         SUMLIB_MERCADORIA + 1,
                                         SUMLIB_MERCADORIA + 2,
                                         SUMLIB_MERCADORIA + 5,
                                         SUMLIB_SERVICO - 1,
                                         SUMLIB_SERVICO,
                                         SUMLIB_SERVICO + 1,
                                         SUMLIB_ACERTO - 1,
                                         SUMLIB_ACERTO,
                                         SUMLIB_ACERTO + 5,
                                         SUMLIB_DESCONTO_MERCADORIAS - 1,
                                         SUMLIB_DESCONTO_MERCADORIAS,
                                         SUMLIB_DESCONTO_SERVICOS,
                                         SUMLIB_PORTES,
                                         SUMLIB_OUTROS_SERVICOS,
                                         SUMLIB_OUTROS_SERVICOS + 4,
                                         SUMLIB_OUTROS_SERVICOS + 8,
                                         SUMLIB_DESPESAS_ADICIONAIS,
                                         SUMLIB_DIFERENCAS_CALCULO,
                                         SUMLIB_ADIANTAMENTO};
    // Numbers that are no kind of line.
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
        s.push_back(plain("InsereLinha",
                          {Handle(h), I(tipo), D(iva), D(preco), D(d1), D(qnt), d.text_or_null(codigo), D(despesas)}));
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
        s.push_back(report("CRWInsereLinhaDoc", {Hn(h), Vn(tipo), Vn(iva), Vn(preco), Vn(d1), Vn(d2), Vn(d3), Vn(qnt),
                                                 Vn(despesas), Vn(numero)}));
        break;
    }
}

/* The readers of a record, plain and proxy: every export that takes a
   handle alone and gives a double. */
const std::vector<const char *> &leituras() {
    static const std::vector<const char *> names = [] {
        std::vector<const char *> out;
        for (const Entry &e : sumlib_catalogue().entries)
            if (e.signature.result == Out::F64 && e.signature.args == std::vector<In>{In::I32}) out.push_back(e.name);
        return out;
    }();
    return names;
}

/* Every reader of a record, by the handle that step returned, or by a
   handle given as it is. */
void le_tudo(Draw &d, Script &s, const Value &h, const EngineArg &hn) {
    for (const char *n : leituras()) s.push_back(plain(n, {h}));
    for (const ufengine::Row *r : leituras_relatorio()) s.push_back(report(r->name, {hn}));
    // The per-type readers index a table by article type (goods and
    // services); the old libraries read outside it for any other type.
    constexpr uint32_t kArtigos = SUMLIB_ACERTO - SUMLIB_MERCADORIA;
    const int32_t tipo =
        d.cautious() || d.chance(90) ? SUMLIB_MERCADORIA + static_cast<int32_t>(d.below(kArtigos)) : tipo_linha(d);
    s.push_back(plain("TotalIvaArtigos", {h, I(tipo)}));
    s.push_back(plain("CRUFLPROXY_MovimentoTipoArtigo1", {h, I(tipo)}));
    s.push_back(report("CRWMovimentoTipoArtigo1", {hn, Vn(tipo)}));
    s.push_back(report("CRWTotalIvaMerc", {}));
    s.push_back(report("CRWTotalIvaServ", {}));
    s.push_back(plain("ValoresTotaisDocumento", {h, Record(kValoresDocumento), Buffer(kCodigosIva)}));
    s.push_back(plain("ValoresUltimaLinha", {h, Record(kValoresLinha)}));
}

void le_tudo(Draw &d, Script &s, int h) { le_tudo(d, s, Handle(h), Hn(h)); }

/* A handle never issued: one whose low 16 bits are 0, a negative one, or
   any other; every path with it, as with a released one. */
void desconhecido(Draw &d, Script &s) {
    const int32_t kHandles[] = {0x10000, -1, INT32_MAX, static_cast<int32_t>(d.bits() | 0x10000)};
    const int32_t h = d.pick(kHandles);
    le_tudo(d, s, I(h), Vn(h));
    s.push_back(plain("InicializaTotais", {I(h), D(10), D(2), I(0), I(0), I(2), I(2)}));
    s.push_back(plain("InsereLinha", {I(h), I(SUMLIB_MERCADORIA), D(23), D(100), D(0), D(1), T("NOR"), D(0)}));
    s.push_back(report("CRWInsereLinhaDoc",
                       {Vn(h), Vn(SUMLIB_MERCADORIA), Vn(23), Vn(100), Vn(0), Vn(0), Vn(0), Vn(1), Vn(0), Vn(1)}));
    s.push_back(plain("CRUFLPROXY_CalculaTotais", {I(h)}));
    s.push_back(report("CRWLibertaTotais", {Vn(h)}));
}

void documento(Draw &d, Script &s) {
    const int h = aloca(d, s);
    inicializa(d, s, h);
    const double taxas[4] = {d.percent(), d.percent(), d.percent(), d.percent()};
    int numero = 0;
    const uint32_t linhas = d.chance(90) ? d.below(30) : 200 + d.below(200);
    for (uint32_t i = 0; i < linhas; ++i) {
        linha(d, s, h, numero, taxas);
        const auto &leituras = leituras_relatorio();
        if (d.chance(10)) s.push_back(report(d.pick(leituras)->name, {Hn(h)}));
    }
    switch (d.below(3)) {
    case 0: s.push_back(plain("CalculaTotais", {Handle(h)})); break;
    case 1: s.push_back(plain("CRUFLPROXY_CalculaTotais", {Handle(h)})); break;
    default: s.push_back(report("CRWCalculaTotais", {Hn(h)})); break;
    }
    le_tudo(d, s, h);
    for (const ufengine::Row *r : outras_linhas()) s.push_back(any_row(d, *r, h));
    if (d.chance(20)) inicializa(d, s, h);  // a new document in the same record
    switch (d.below(3)) {
    case 0: s.push_back(plain("LibertaTotais", {Handle(h)})); break;
    case 1: s.push_back(plain("CRUFLPROXY_LibertaTotais", {Handle(h)})); break;
    default: s.push_back(report("CRWLibertaTotais", {Hn(h)})); break;
    }
    // A released handle, one never issued and no handle at all act alike;
    // the old libraries read freed memory for a released one, and any
    // memory for an unknown one.
    if (!d.cautious()) {
        le_tudo(d, s, h);
        desconhecido(d, s);
    }
    s.push_back(plain("TotalAPagar", {I(0)}));
    s.push_back(report("CRWTotalAPagar", {Vn(0)}));
    s.push_back(plain("LibertaTotais", {I(0)}));
}

/* Whole numbers for the number text: document numbers and the edges of
   16- and 32-bit integers. */
double inteiro(Draw &d) {
    static constexpr double kInteiros[] = {0,           1,    7,     10,    99,    100,     999,          1000,
                                           6666,        9999, 10000, 65535, 65536, 1000000, 2147483647.0, 2147483648.0,
                                           4294967295.0};
    if (d.chance(30)) return d.pick(kInteiros);
    // Beyond the 32-bit range, or not whole, the old libraries' number text
    // differs.
    return d.cautious() ? static_cast<double>(d.bits() % 4294967296ull) : d.amount();
}

void textos(Draw &d, Script &s) {
    for (int i = 0; i < 20; ++i) {
        const double valor = d.chance(60) ? static_cast<double>(d.bits() % 100000000000000ull) / 100.0 : d.amount();
        // Names that leave the words room in 255 characters, when cautious.
        const std::string inteira = d.name(d.cautious() ? 30 : 200), decimal = d.name(d.cautious() ? 30 : 200);
        switch (d.below(5)) {
        case 0:
            s.push_back(
                plain("extenso", {D(valor), d.text_or_null(inteira), d.text_or_null(decimal), d.buffer_or_null(256)}));
            break;
        case 1:
            s.push_back(plain("_extenso@20",
                              {D(valor), d.text_or_null(inteira), d.text_or_null(decimal), d.buffer_or_null(256)}));
            break;
        case 2:
            s.push_back(plain("CRUFLPROXY_ParaExtenso", {D(valor), d.text_or_null(inteira), d.text_or_null(decimal)}));
            break;
        case 3: s.push_back(report("CRWParaExtenso", {Vn(valor), Sn(inteira), Sn(decimal)})); break;
        default: s.push_back(report("CRWParaTexto", {Vn(inteiro(d))})); break;
        }
        const std::string codigo = d.code();
        switch (d.below(4)) {
        case 0: s.push_back(plain("_EAN13@8", {d.text_or_null(codigo), d.buffer_or_null(17)})); break;
        case 1: s.push_back(plain("CRUFLPROXY_CodBarrasEAN13", {d.text_or_null(codigo)})); break;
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
        case 2: s.push_back(report("CRWArredonda", {Vn(x), Vn(d.chance(90) ? casas : d.report_integer())})); break;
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

void sumlib_read_all(Script &s, int h, bool cautious) {
    uint64_t state = 0x5EED5EEDull + static_cast<uint64_t>(s.size());
    Draw d(state, cautious);
    le_tudo(d, s, h);
    for (const ufengine::Row *r : outras_linhas()) s.push_back(any_row(d, *r, h));
}

const Catalogue &sumlib_catalogue() {
    static const Catalogue c{
        "sumlib",
        {
#define UF_EXPORT(function, elf_name, name) ::calls::entry<decltype(&function)>(elf_name, name),
#include "sumlib_functions.inc"
#undef UF_EXPORT
        },
        script,
        sumlib_probes,
        linhas,
        "whole totals documents through the plain, proxy and report paths, amounts in words, number and "
        "EAN-13 texts, roundings, the entry points",
        {
            "stale or unknown totals handles (released, or never issued)",
            "currency names longer than their fields",
            "EAN-13 texts of a character other than a digit, first digits other than 0 to 9",
            "numbers of decimals beyond +/-308, integers beyond the 32-bit range in report functions",
            "amounts of random bit patterns (beyond the edge values, which are put)",
            "null pointers for texts and buffers",
            "VAT regimes other than 0 or 1",
            "VAT codes longer than 7 characters",
            "line types outside the table (10 to 29) in the per-type readers",
            "error-table indexes other than 0",
        },
    };
    return c;
}

}  // namespace calls
