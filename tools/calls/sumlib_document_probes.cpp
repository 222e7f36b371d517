/*
 * sumlib's probe documents: every line type, each discount alone and all
 * together, both VAT regimes, every pair of rounding settings of values and
 * VAT, one to five rates and rates that tie only after rounding; each
 * document allocated, filled, calculated, read through every reader and
 * released, through the plain, proxy and report paths in turn.
 */
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

// One line of a document, in the order the brace lists below fill it: type, VAT rate, price,
// quantity, three discounts, expenses, VAT code. The plain path sends only the first discount and
// the code; the proxy and report paths send all three discounts and no code.
struct Linha {
    int32_t tipo;
    double iva, preco, qnt;
    double desconto[3];
    double despesas;
    const char *codigo;
};

// Settings of a document in brace order: the two document discounts (dc, df), the VAT regime, the
// discount type, then the decimals for values (av) and for VAT (ai). In {5, 2, 0, 0, 2, 2, ...},
// dc is 5, df is 2, regime 0, discount type 0, and both roundings are 2.
struct Documento {
    double dc, df;
    int32_t reg, tipo_desc, av, ai;
    std::vector<Linha> linhas;
};

/* The path a document takes: plain, proxy, report, report with line
   numbers. */
enum Caminho { kPlain, kProxy, kReport, kReportDoc };

// Appends one insertion step. The argument lists differ by path: plain puts quantity after the
// first discount and adds the code before expenses. Proxy and report pass three discounts then
// quantity and expenses. Only kReportDoc uses numero, as a tenth argument.
void insere(Script &s, int h, const Linha &l, Caminho c, int numero) {
    const double *x = l.desconto;
    switch (c) {
    case kPlain:
        s.push_back(plain("InsereLinha",
                          {Handle(h), I(l.tipo), D(l.iva), D(l.preco), D(x[0]), D(l.qnt), T(l.codigo), D(l.despesas)}));
        break;
    case kProxy:
        s.push_back(plain("CRUFLPROXY_InsereLinha", {Handle(h), I(l.tipo), D(l.iva), D(l.preco), D(x[0]), D(x[1]),
                                                     D(x[2]), D(l.qnt), D(l.despesas)}));
        break;
    case kReport:
        s.push_back(report("CRWInsereLinha", {Hn(h), Vn(l.tipo), Vn(l.iva), Vn(l.preco), Vn(x[0]), Vn(x[1]), Vn(x[2]),
                                              Vn(l.qnt), Vn(l.despesas)}));
        break;
    case kReportDoc:
        s.push_back(report("CRWInsereLinhaDoc", {Hn(h), Vn(l.tipo), Vn(l.iva), Vn(l.preco), Vn(x[0]), Vn(x[1]),
                                                 Vn(x[2]), Vn(l.qnt), Vn(l.despesas), Vn(numero)}));
        break;
    }
}

/* One of three names by the path. */
const char *por_caminho(Caminho c, const char *plain_name, const char *proxy_name, const char *report_name) {
    // Any path other than plain or proxy picks the third name. Callers that reach this only for
    // plain or proxy pass an empty third name, which is then never chosen.
    return c == kPlain ? plain_name : c == kProxy ? proxy_name : report_name;
}

// Plain and proxy take one argument list of raw values. kReport and kReportDoc both go through
// CRWInicializaTotais, with each value as a report Number.
void inicializa(Script &s, int h, const Documento &d, Caminho c) {
    if (c == kPlain || c == kProxy) {
        s.push_back(plain(por_caminho(c, "InicializaTotais", "CRUFLPROXY_InicializaTotais", ""),
                          {Handle(h), D(d.dc), D(d.df), I(d.reg), I(d.tipo_desc), I(d.av), I(d.ai)}));
    } else {
        s.push_back(
            report("CRWInicializaTotais", {Hn(h), Vn(d.dc), Vn(d.df), Vn(d.reg), Vn(d.tipo_desc), Vn(d.av), Vn(d.ai)}));
    }
}

/* Allocated by the path; the step that did it. */
int aloca(Script &s, Caminho c) {
    // kReport and kReportDoc both allocate through CRWAlocaTotais, so the two report paths differ
    // only in how lines are inserted.
    const bool plain_path = c == kPlain || c == kProxy;
    s.push_back(plain_path ? plain(por_caminho(c, "AlocaTotais", "CRUFLPROXY_AlocaTotais", ""), {})
                           : report("CRWAlocaTotais", {}));
    // Marks this step as the one that yields a handle. The returned step index is what Handle(h)
    // and Hn(h) refer to in every later step on this record.
    s.back().handle = true;
    return static_cast<int>(s.size()) - 1;
}

// Calculates the record's totals by the path: the plain or proxy export with the handle, or the
// report row with it as a Number.
void calcula(Script &s, int h, Caminho c) {
    if (c == kPlain || c == kProxy)
        s.push_back(plain(por_caminho(c, "CalculaTotais", "CRUFLPROXY_CalculaTotais", ""), {Handle(h)}));
    else
        s.push_back(report("CRWCalculaTotais", {Hn(h)}));
}

// Releases the record by the path, in the same way as calcula. After this step the handle refers
// to a freed record.
void liberta(Script &s, int h, Caminho c) {
    if (c == kPlain || c == kProxy)
        s.push_back(plain(por_caminho(c, "LibertaTotais", "CRUFLPROXY_LibertaTotais", ""), {Handle(h)}));
    else
        s.push_back(report("CRWLibertaTotais", {Hn(h)}));
}

/* Allocated, set up and filled, its lines numbered from 1, by the path;
   the step that allocated it. */
int abre(Script &s, const Documento &d, Caminho c) {
    const int h = aloca(s, c);
    inicializa(s, h, d, c);
    // Pre-incremented below, so the lines are numbered 1 to n in order. Only kReportDoc passes the
    // number on.
    int numero = 0;
    for (const Linha &l : d.linhas) insere(s, h, l, c, ++numero);
    return h;
}

/* Opened, calculated, read, then one line more, calculated and read
   again, and released. */
void documento(Script &s, const Documento &d, Caminho c, bool cautious) {
    const int h = abre(s, d, c);
    calcula(s, h, c);
    sumlib_read_all(s, h, cautious);
    // Asks TotalIvaArtigos for each type from 10 to 29, one call per type, on the plain path
    // whatever path the document took.
    for (int32_t tipo = 10; tipo < 30; ++tipo) s.push_back(plain("TotalIvaArtigos", {Handle(h), I(tipo)}));
    // One more line: type 10 at 23 %, 0.05 each, quantity 1, no discounts, code NOR. It is
    // numbered one past the last line so kReportDoc numbering keeps rising. The second calculation
    // then shows how the totals change.
    insere(s, h, {10, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"}, c, static_cast<int>(d.linhas.size()) + 1);
    calcula(s, h, c);
    sumlib_read_all(s, h, cautious);
    liberta(s, h, c);
}

/* The same document by every path. */
void por_todos(Script &s, const Documento &d) {
    // Every path is run in cautious mode, whatever the caller's setting.
    for (Caminho c : {kPlain, kProxy, kReport, kReportDoc}) documento(s, d, c, true);
}

/* Every line type (and two outside the table), each with lines at two
   rates and a goods line beside it. */
void por_tipo(std::vector<Script> &out, bool cautious) {
    // Twenty-three types; 45 and 60 are the two the comment above calls outside the table.
    static constexpr int32_t kTipos[] = {10, 11, 12, 15, 19, 20, 21, 25, 29, 30, 35, 39,
                                         40, 41, 50, 51, 55, 59, 70, 80, 90, 45, 60};
    // Pairs of (decimals for values, decimals for VAT): both 2, then 0 and 3, then 3 and 0.
    static constexpr int32_t kArred[][2] = {{2, 2}, {0, 3}, {3, 0}};
    // Shared across all types, so the path keeps rotating from one type to the next. tipo_desc is
    // n % 2 and the path is n % 4, so plain and report always get discount type 0, and proxy and
    // report-doc get 1.
    int n = 0;
    for (int32_t tipo : kTipos) {
        // One script per type, each holding 2 regimes × 3 roundings = 6 documents.
        Script &s = out.emplace_back();
        for (int32_t reg : {0, 1})
            for (const auto &a : kArred) {
                Documento d{5, 2, reg, n % 2, a[0], a[1], {}};
                // The type under test twice: at 23 %, price 10.005, quantity 3, discounts 10 and
                // 5, expenses 1.5, then at 6 %, price 0.285, quantity 7. A plain goods line of 100
                // sits beside them.
                d.linhas = {{tipo, 23, 10.005, 3, {10, 5, 0}, 1.5, "NOR"},
                            {tipo, 6, 0.285, 7, {0, 0, 0}, 0, "RED"},
                            {10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}};
                documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
            }
    }
}

/* Each discount alone and all together, under every pair of rounding
   settings. */
void por_desconto(std::vector<Script> &out, bool cautious) {
    // Each row is (line discount, document discount dc, discount df, extra line discount). So the
    // rows are a line discount alone, dc alone, df alone, then all four at once.
    static constexpr double kDescontos[][4] = {{10, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 2, 0}, {12.5, 33.333, 2.5, 10}};
    int n = 0;
    for (const auto &x : kDescontos) {
        Script &s = out.emplace_back();
        // 2 regimes × 6 values × 6 VAT decimals (−1 to 4) = 72 documents per discount row, all in
        // one script.
        for (int32_t reg : {0, 1})
            for (int32_t av = -1; av <= 4; ++av)
                for (int32_t ai = -1; ai <= 4; ++ai) {
                    Documento d{x[1], x[2], reg, 0, av, ai, {}};
                    // The extra discount x[3] is the second discount of the first line and the
                    // third of the second. The plain path passes only the first discount, so x[3]
                    // reaches only the proxy and report paths.
                    d.linhas = {{10, 23, 19.9949, 3, {x[0], x[3], 0}, 0, "NOR"},
                                {20, 13, 1.005, 7, {x[0], 0, x[3]}, 2.345, "INT"},
                                {11, 23, 0.285, 11, {x[0], 0, 0}, 0, "NOR"},
                                {40, 23, 2.5, 1, {0, 0, 0}, 0, "NOR"},
                                {50, 6, 3.335, 1, {0, 0, 0}, 0, "RED"}};
                    documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
                }
    }
}

/* One to five rates, in several orders, and rates that only tie once
   rounded; line types in turn. */
void por_taxas(std::vector<Script> &out, bool cautious) {
    // Rate sets of one to five. The last two hold rates that differ only in far decimals and match
    // once rounded.
    static const std::vector<std::vector<double>> kTaxas = {
        {23},
        {23, 6},
        {6, 13, 23},
        {23, 13, 6, 0},
        {13, 23, 5, 6, 16},
        {23, 23.0000001, 23},
        {6, 6.0000000001, 5.99999},
    };
    // One type per line, eleven lines, so kTipos[i] is indexed by the line number i directly.
    static constexpr int32_t kTipos[] = {10, 20, 41, 50, 51, 70, 80, 90, 40, 12, 29};
    Script &s = out.emplace_back();
    int n = 0;
    // VAT to 2 decimals, and to so many that its last bits show, where an
    // order of operations does.
    for (const auto &taxas : kTaxas)
        for (int32_t reg : {0, 1})
            for (int32_t ai : {2, 20}) {
                // dc 3, df 1, discount type 1, values to 2 decimals; ai is 2 or 20 from the loop
                // above.
                Documento d{3, 1, reg, 1, 2, ai, {}};
                for (int i = 0; i < 11; ++i) {
                    const double preco = i % 2 == 0 ? 0.05 : 12.345 * (i + 1);
                    d.linhas.push_back({kTipos[i],
                                        taxas[i % taxas.size()],
                                        preco,
                                        1.0 + i % 3,
                                        {i % 3 == 0 ? 10.0 : 0, 0, 0},
                                        0,
                                        i % 2 == 0 ? "NOR" : "RED"});
                }
                // 7 rate sets × 2 regimes × 2 VAT roundings = 28 documents in one script, the path
                // rotating with n.
                documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
            }
}

/* VAT regimes beyond 0 and 1, which the old libraries are known to handle
   otherwise. */
void outros_regimes(std::vector<Script> &out, bool) {
    // Regimes 2 and −1, on the plain path only and not cautious. The bool parameter is ignored.
    Script &s = out.emplace_back();
    for (int32_t reg : {2, -1})
        documento(s, {5, 2, reg, 0, 2, 2, {{10, 23, 10, 3, {10, 0, 0}, 0, "NOR"}, {50, 6, 5, 1, {0, 0, 0}, 0, "RED"}}},
                  kPlain, false);
}

/* ---- the cases worth trying one by one ---- */

/* The document of one goods line of type 12 that the worked examples
   take: discounts 5 and 2, price 10, 3 of it, 10 % off, VAT 23 %. */
Documento uma_linha(int32_t reg) { return {5, 2, reg, 0, 2, 2, {{12, 23, 10, 3, {10, 0, 0}, 0, "NOR"}}}; }

/* A document of these lines under the settings of that one. */
Documento de_linhas(std::initializer_list<Linha> ls, int32_t reg = 0) { return {5, 2, reg, 0, 2, 2, ls}; }

// Eight documents: the single-line example under regimes 0 and 1, each through all four paths.
void uma_linha_regimes(const Catalogue &, Script &s) {
    for (int32_t reg : {0, 1}) por_todos(s, uma_linha(reg));
}

// Three goods lines of 10 at 6, 13 and 23 %. After calculating, the record is set up again without
// release. The readings after the new set-up and after the recalculation show what the record
// keeps from its earlier lines.
void reinicializa_tres_escaloes(const Catalogue &, Script &s) {
    const Documento d = de_linhas({{10, 6, 10, 1, {0, 0, 0}, 0, "RED"},
                                   {10, 13, 10, 1, {0, 0, 0}, 0, "INT"},
                                   {10, 23, 10, 1, {0, 0, 0}, 0, "NOR"}});
    const int h = abre(s, d, kPlain);
    calcula(s, h, kPlain);
    sumlib_read_all(s, h, true);
    inicializa(s, h, d, kPlain);
    sumlib_read_all(s, h, true);
    calcula(s, h, kPlain);
    sumlib_read_all(s, h, true);
    liberta(s, h, kPlain);
}

// The single-line example under regime 65537, through all four paths.
void regime_65537(const Catalogue &, Script &s) { por_todos(s, uma_linha(65537)); }

// Values rounded with −1 decimals, plus a second goods line of 1234.5678 so the rounding has
// digits to act on.
void valores_as_dezenas(const Catalogue &, Script &s) {
    Documento d = uma_linha(0);
    d.av = -1;
    d.linhas.push_back({10, 23, 1234.5678, 1, {0, 0, 0}, 0, "NOR"});
    por_todos(s, d);
}

// Discount types 0, 1 and 65537 on the same single-line document, each through every path.
void tipo_desconto(const Catalogue &, Script &s) {
    for (int32_t tipo : {0, 1, 65537}) {
        Documento d = uma_linha(0);
        d.tipo_desc = tipo;
        por_todos(s, d);
    }
}

// The record is allocated by the proxy export, but every later step uses the plain exports on it.
void aloca_proxy_inicializa_plain(const Catalogue &, Script &s) {
    const Documento d = uma_linha(0);
    const int h = aloca(s, kProxy);
    inicializa(s, h, d, kPlain);
    insere(s, h, d.linhas[0], kPlain, 1);
    calcula(s, h, kPlain);
    sumlib_read_all(s, h, true);
    liberta(s, h, kPlain);
}

/* Numbered lines by the report path, from a fresh record; a plain set-up
   between them when `meio` is not 0. */
void numeradas(Script &s, std::initializer_list<int> numeros, int meio = 0) {
    const Documento d = uma_linha(0);
    const int h = aloca(s, kReportDoc);
    inicializa(s, h, d, kReportDoc);
    int n = 0;
    for (int numero : numeros) {
        if (meio != 0 && n++ == meio) inicializa(s, h, d, kPlain);
        insere(s, h, d.linhas[0], kReportDoc, numero);
    }
    calcula(s, h, kReportDoc);
    sumlib_read_all(s, h, true);
    liberta(s, h, kReportDoc);
}

// The line number given before the plain set-up is 5; those after it are 3 and 6.
void numero_sobrevive(const Catalogue &, Script &s) { numeradas(s, {5, 3, 6}, 1); }
void numeradas_repetida(const Catalogue &, Script &s) { numeradas(s, {1, 1}); }
void numeradas_fora_de_ordem(const Catalogue &, Script &s) { numeradas(s, {1, 3, 2}); }
void numeradas_ultimas(const Catalogue &, Script &s) { numeradas(s, {1000, 1001, 1002}); }

/* Documents of these lines worth trying one by one, each by linhas(). */
constexpr Linha kEscaloesPorOrdem[] = {{10, 23, 10, 1, {0, 0, 0}, 0, "NOR"},
                                       {10, 6, 10, 1, {0, 0, 0}, 0, "RED"},
                                       {10, 13, 10, 1, {0, 0, 0}, 0, "INT"},
                                       {10, 13, 5, 2, {0, 0, 0}, 0, "INT"}};
// A goods line at 23 % and an adjustment line of type 35 at 13 %, a rate no other line uses.
constexpr Linha kAcertoTaxaNova[] = {{10, 23, 10, 1, {0, 0, 0}, 0, "NOR"}, {35, 13, 7.5, 1, {0, 0, 0}, 0, "INT"}};
constexpr Linha kDescontoMercadorias[] = {{10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}, {40, 23, 10, 1, {0, 0, 0}, 0, "NOR"}};
constexpr Linha kDespesasAdicionais[] = {{10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}, {70, 23, 10, 1, {0, 0, 0}, 2.5, "NOR"}};
constexpr Linha kTiposForaDaTabela[] = {
    {10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}, {45, 23, 10, 1, {0, 0, 0}, 0, "NOR"}, {60, 6, 10, 1, {0, 0, 0}, 0, "RED"}};
// Two 0.05 lines at 23 % of the same type; the next array splits them over types 10 and 11.
constexpr Linha kCincoCentimosDoMesmoTipo[] = {{10, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"},
                                               {10, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"}};
constexpr Linha kCincoCentimosDeDoisTipos[] = {{10, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"},
                                               {11, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"}};
// As the 0.05 pair of types 10 and 11, but at 0.06 each.
constexpr Linha kIvaPorTipo[] = {{10, 23, 0.06, 1, {0, 0, 0}, 0, "NOR"}, {11, 23, 0.06, 1, {0, 0, 0}, 0, "NOR"}};
constexpr Linha kAdiantamento[] = {{10, 23, 200, 1, {0, 0, 0}, 0, "NOR"}, {90, 23, 100, 1, {0, 0, 0}, 0, "NOR"}};
constexpr Linha kIncidenciaECodigos[] = {
    {10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}, {10, 6, 50, 1, {0, 0, 0}, 0, "RED"}, {20, 6, 25, 1, {0, 0, 0}, 0, "RED"}};
constexpr Linha kCincoEscaloes[] = {{10, 5, 10, 1, {0, 0, 0}, 0, "A"},
                                    {10, 6, 10, 1, {0, 0, 0}, 0, "B"},
                                    {10, 13, 10, 1, {0, 0, 0}, 0, "C"},
                                    {10, 16, 10, 1, {0, 0, 0}, 0, "D"},
                                    {10, 23, 10, 1, {0, 0, 0}, 0, "E"}};

/* A document of these lines (type, rate, price), one of each, RegIva 0 and
   1, by every path. */
void linhas(Script &s, std::span<const Linha> ls) {
    // The span is copied into the document's vector. Each regime then runs the document through
    // all four paths, eight documents in all.
    for (int32_t reg : {0, 1}) por_todos(s, {5, 2, reg, 0, 2, 2, {ls.begin(), ls.end()}});
}

/* A probe of the document of those lines, by linhas(). */
template <const auto &ls>
void por_linhas(const Catalogue &, Script &s) {
    // Templated on a reference to one of the arrays above, so each array becomes its own function
    // with the (Catalogue, Script) signature the probe table takes.
    linhas(s, ls);
}

void desconto_total(const Catalogue &, Script &s) {
    // All three percentages 0 first, then 100 in each position, alongside 0, 10, 100 and 250 (a
    // value over 100) in the others.
    s.push_back(plain("CalculaDescontoTotal", {D(0), D(0), D(0)}));
    for (double x : {0.0, 10.0, 100.0, 250.0}) {
        s.push_back(plain("CalculaDescontoTotal", {D(100), D(x), D(0)}));
        s.push_back(plain("CalculaDescontoTotal", {D(x), D(100), D(x)}));
        s.push_back(plain("CalculaDescontoTotal", {D(x), D(0), D(100)}));
    }
}

void iva_do_escalao(const Catalogue &, Script &s) {
    // The same 0.05 pair, first of one type and then of two types, in one script.
    linhas(s, kCincoCentimosDoMesmoTipo);
    linhas(s, kCincoCentimosDeDoisTipos);
}

void todos_os_tipos(const Catalogue &, Script &s) {
    Documento d{5, 2, 0, 0, 2, 2, {}};
    // One line for each type 10 to 29: 23 % for even types, 6 % for odd. Price is 1 + type,
    // quantity 2, discount 5; for example, type 15 gives 6 %, price 16.
    for (int32_t tipo = 10; tipo < 30; ++tipo)
        d.linhas.push_back({tipo, tipo % 2 == 0 ? 23.0 : 6.0, 1.0 + tipo, 2, {5, 0, 0}, 0, "NOR"});
    por_todos(s, d);
}

void valores_do_anfitriao(const Catalogue &, Script &s) {
    const int h = abre(s, uma_linha(0), kPlain);
    calcula(s, h, kPlain);
    // A 216-byte document-values record whose text is set to eight characters of its own before
    // the call. The code block beside it is 12 bytes.
    Value registo = Record(216);
    registo.text = "ABCDEFGH";
    Value codigos = Buffer(12);
    s.push_back(plain("ValoresTotaisDocumento", {Handle(h), registo, codigos}));
    liberta(s, h, kPlain);
}

void taxa_sem_linhas(const Catalogue &, Script &s) {
    // Allocated on the report path but never set up and given no lines, so CRWTaxa1 and every
    // reader see a fresh record.
    const int h = aloca(s, kReport);
    s.push_back(report("CRWTaxa1", {Hn(h)}));
    sumlib_read_all(s, h, true);
    liberta(s, h, kReport);
}

void escaloes_pelo_relatorio(const Catalogue &, Script &s) {
    // Rates 13, 23 and 6 in that order, on the report path and then the proxy path only.
    for (Caminho c : {kReport, kProxy})
        documento(s,
                  de_linhas({{10, 13, 10, 1, {0, 0, 0}, 0, "INT"},
                             {10, 23, 10, 1, {0, 0, 0}, 0, "NOR"},
                             {10, 6, 10, 1, {0, 0, 0}, 0, "RED"}}),
                  c, true);
}

/* A row that reads a record by its handle alone. */
bool le_registo(const ufengine::Row &r) {
    // Unlike the namesake in sumlib_calls.cpp, this keeps rows that the scripts call with steps of
    // their own. Any row of one Number giving a Number qualifies.
    return r.result == ufengine::Type::Number && r.parameters == std::vector{ufengine::Type::Number};
}

void sem_registo(const Catalogue &c, Script &s) {
    for (const ufengine::Row &r : c.rows()) {
        if (!le_registo(r)) continue;
        // The Numbers 0 and 50 passed as given, not tied to an allocating step. Then the row is
        // called with no arguments at all.
        for (double n : {0.0, 50.0}) s.push_back(report(r.name, {EngineArg{ufengine::N(n), -1}}));
        s.push_back(report(r.name, {}));
    }
}

void insere_linha_sem_despesas(const Catalogue &, Script &s) {
    const int h = aloca(s, kReport);
    inicializa(s, h, uma_linha(0), kReport);
    // Eight arguments: the nine that insere passes for kReport, without expenses.
    s.push_back(report("CRWInsereLinha", {Hn(h), Vn(12), Vn(23), Vn(10), Vn(10), Vn(0), Vn(0), Vn(3)}));
    calcula(s, h, kReport);
    sumlib_read_all(s, h, true);
    liberta(s, h, kReport);
}

// Set-up and calculation on a record with no lines and no readings. Only the results of those
// steps themselves are recorded.
void resultados_do_relatorio(const Catalogue &, Script &s) {
    const int h = aloca(s, kReport);
    inicializa(s, h, uma_linha(0), kReport);
    calcula(s, h, kReport);
    liberta(s, h, kReport);
}

void iva_merc_serv(const Catalogue &, Script &s) {
    // Each VAT-total row is called without parameters and with a single Number 1. These two rows
    // take no handle in le_tudo either.
    for (const char *n : {"CRWTotalIvaMerc", "CRWTotalIvaServ"}) {
        s.push_back(report(n, {}));
        s.push_back(report(n, {Vn(1)}));
    }
}

void mercserv_antes_de_calcular(const Catalogue &, Script &s) {
    // Both document discounts are 0. CRWTotalMercServ is read after each inserted line and once
    // after calculation, so the running value before calculation can be compared with the final
    // one.
    Documento d{0, 0, 0, 0, 2, 2, {}};
    d.linhas = {{10, 23, 10, 2, {0, 0, 0}, 0, "NOR"},
                {15, 23, 5, 1, {0, 0, 0}, 0, "NOR"},
                {20, 23, 7.25, 3, {0, 0, 0}, 0, "NOR"}};
    const int h = aloca(s, kReport);
    inicializa(s, h, d, kReport);
    int numero = 0;
    for (const Linha &l : d.linhas) {
        insere(s, h, l, kReport, ++numero);
        s.push_back(report("CRWTotalMercServ", {Hn(h)}));
    }
    calcula(s, h, kReport);
    s.push_back(report("CRWTotalMercServ", {Hn(h)}));
    liberta(s, h, kReport);
}

void proxy_tres_descontos(const Catalogue &, Script &s) {
    // Three 10 % discounts compound to 1 − 0.9 × 0.9 × 0.9 = 0.271, the same as the single 27.1 %
    // on the next line.
    por_todos(s, de_linhas({{10, 23, 10, 3, {10, 10, 10}, 0, "NOR"}}));
    por_todos(s, de_linhas({{10, 23, 10, 3, {27.1, 0, 0}, 0, "NOR"}}));
}

void movimento_tipo_12(const Catalogue &, Script &s) {
    // The single-line example (type 12) on the proxy path. After calculating, it reads the type-12
    // movement and the customer discount through both the proxy and the plain export.
    const int h = abre(s, uma_linha(0), kProxy);
    calcula(s, h, kProxy);
    s.push_back(plain("CRUFLPROXY_MovimentoTipoArtigo1", {Handle(h), I(12)}));
    s.push_back(plain("CRUFLPROXY_DC", {Handle(h)}));
    s.push_back(plain("DescontoCliente", {Handle(h)}));
    liberta(s, h, kProxy);
}

}  // namespace

// Entries naming a function build one script each. Entries with nullptr instead name a generator
// that appends whole scripts to a vector, given the cautious setting.
std::vector<Probe> sumlib_document_probes() {
    return {
        {"documents of every line type, both VAT regimes, three roundings", nullptr, por_tipo},
        {"documents of each discount alone and all together, every pair of roundings", nullptr, por_desconto},
        {"documents of one to five rates, rates that tie once rounded", nullptr, por_taxas},
        {"documents under VAT regimes 2 and -1", nullptr, outros_regimes, false},
        {"InicializaTotais on a record of three brackets", reinicializa_tres_escaloes},
        {"InicializaTotais with RegIva 65537 (VAT included)", regime_65537},
        {"InicializaTotais with ArredValores -1 (values to tens)", valores_as_dezenas},
        {"TipoDesc 0, 1 and 65537 alike", tipo_desconto},
        {"a record of CRUFLPROXY_AlocaTotais set up by InicializaTotais", aloca_proxy_inicializa_plain},
        {"UltimaNumLinha across InicializaTotais (lines 5, then 3 and 6)", numero_sobrevive},
        {"one goods line of type 12 (DC 5, DF 2, 10 % off, VAT 23 %), RegIva 0 and 1", uma_linha_regimes},
        {"lines at 23, 6 and 13 %, then 13 again: the brackets in order", por_linhas<kEscaloesPorOrdem>},
        {"an adjustment line (type 35) at a rate of its own", por_linhas<kAcertoTaxaNova>},
        {"a goods discount line (type 40) of 10 at 23 %", por_linhas<kDescontoMercadorias>},
        {"an additional-expense line (type 70)", por_linhas<kDespesasAdicionais>},
        {"lines of types 45 and 60 beside a goods line", por_linhas<kTiposForaDaTabela>},
        {"CalculaDescontoTotal of 0, 0, 0 and of 100 with others", desconto_total},
        {"two goods lines of 0.05 at 23 %, of one type and of types 10 and 11", iva_do_escalao},
        {"two goods lines of 0.06 at 23 %, types 10 and 11", por_linhas<kIvaPorTipo>},
        {"an advance line (type 90) of 100 at 23 %", por_linhas<kAdiantamento>},
        {"TotalIvaArtigos of every type 10 to 29 and TotalIvaTodosArtigos", todos_os_tipos},
        {"rates 6 and 23: the sales base and the VAT code block", por_linhas<kIncidenciaECodigos>},
        {"ValoresTotaisDocumento on a record whose first 8 bytes are the caller's", valores_do_anfitriao},
        {"CRWTaxa1 of a record without lines", taxa_sem_linhas},
        {"rates 13, 23 and 6 read through the report rows and the proxies", escaloes_pelo_relatorio},
        {"every reading row with the handle Numbers 0 and 50, and without it", sem_registo},
        {"CRWInsereLinhaDoc numbered 1 twice", numeradas_repetida},
        {"CRWInsereLinhaDoc numbered 1, 3, 2", numeradas_fora_de_ordem},
        {"CRWInsereLinhaDoc numbered 1000, 1001 and 1002", numeradas_ultimas},
        {"CRWInsereLinha short of parameter 9", insere_linha_sem_despesas},
        {"CRWInicializaTotais and CRWCalculaTotais results", resultados_do_relatorio},
        {"CRWTotalIvaMerc and CRWTotalIvaServ with and without parameters", iva_merc_serv},
        {"CRWTotalMercServ of types 10, 15 and 20, before and after CRWCalculaTotais", mercserv_antes_de_calcular},
        {"CRUFLPROXY_InsereLinha with discounts 10, 10, 10 beside one of 27.1", proxy_tres_descontos},
        {"five brackets: the fourth read, the fifth in the totals", por_linhas<kCincoEscaloes>},
        {"CRUFLPROXY_MovimentoTipoArtigo1 of 12 and the customer discount of one line", movimento_tipo_12},
    };
}

}  // namespace calls
