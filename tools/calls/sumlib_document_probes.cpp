/*
 * sumlib's probe documents: every line type, each discount alone and all
 * together, both VAT regimes, every pair of rounding settings of values and
 * VAT, one to five rates and rates that tie only after rounding; each
 * document allocated, filled, calculated, read through every reader and
 * released, through the plain, proxy and report paths in turn.
 */
#include <string>
#include <vector>

#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"

namespace calls {
namespace {

struct Linha {
    int32_t tipo;
    double iva, preco, qnt;
    double desconto[3];
    double despesas;
    const char *codigo;
};

struct Documento {
    double dc, df;
    int32_t reg, tipo_desc, av, ai;
    std::vector<Linha> linhas;
};

/* The path a document takes: plain, proxy, report, report with line
   numbers. */
enum Caminho { kPlain, kProxy, kReport, kReportDoc };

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
    return c == kPlain ? plain_name : c == kProxy ? proxy_name : report_name;
}

void inicializa(Script &s, int h, const Documento &d, Caminho c) {
    if (c == kPlain || c == kProxy) {
        s.push_back(plain(por_caminho(c, "InicializaTotais", "CRUFLPROXY_InicializaTotais", ""),
                          {Handle(h), D(d.dc), D(d.df), I(d.reg), I(d.tipo_desc), I(d.av), I(d.ai)}));
    } else {
        s.push_back(
            report("CRWInicializaTotais", {Hn(h), Vn(d.dc), Vn(d.df), Vn(d.reg), Vn(d.tipo_desc), Vn(d.av), Vn(d.ai)}));
    }
}

/* Allocated, set up, filled, calculated, read, then one line more,
   calculated and read again, and released. */
void documento(Script &s, const Documento &d, Caminho c, bool cautious) {
    const bool plain_path = c == kPlain || c == kProxy;
    s.push_back(plain_path ? plain(por_caminho(c, "AlocaTotais", "CRUFLPROXY_AlocaTotais", ""), {})
                           : report("CRWAlocaTotais", {}));
    s.back().handle = true;
    const int h = static_cast<int>(s.size()) - 1;
    inicializa(s, h, d, c);
    const auto calcula = [&] {
        if (plain_path)
            s.push_back(plain(por_caminho(c, "CalculaTotais", "CRUFLPROXY_CalculaTotais", ""), {Handle(h)}));
        else
            s.push_back(report("CRWCalculaTotais", {Hn(h)}));
    };
    int numero = 0;
    for (const Linha &l : d.linhas) insere(s, h, l, c, ++numero);
    calcula();
    sumlib_read_all(s, h, cautious);
    for (int32_t tipo = 10; tipo < 30; ++tipo) s.push_back(plain("TotalIvaArtigos", {Handle(h), I(tipo)}));
    insere(s, h, {10, 23, 0.05, 1, {0, 0, 0}, 0, "NOR"}, c, ++numero);
    calcula();
    sumlib_read_all(s, h, cautious);
    if (plain_path)
        s.push_back(plain(por_caminho(c, "LibertaTotais", "CRUFLPROXY_LibertaTotais", ""), {Handle(h)}));
    else
        s.push_back(report("CRWLibertaTotais", {Hn(h)}));
}

/* Every line type (and two outside the table), each with lines at two
   rates and a goods line beside it. */
void por_tipo(std::vector<Script> &out, bool cautious) {
    static constexpr int32_t kTipos[] = {10, 11, 12, 15, 19, 20, 21, 25, 29, 30, 35, 39,
                                         40, 41, 50, 51, 55, 59, 70, 80, 90, 45, 60};
    static constexpr int32_t kArred[][2] = {{2, 2}, {0, 3}, {3, 0}};
    int n = 0;
    for (int32_t tipo : kTipos) {
        Script &s = out.emplace_back();
        for (int32_t reg : {0, 1})
            for (const auto &a : kArred) {
                const Documento d{5,
                                  2,
                                  reg,
                                  n % 2,
                                  a[0],
                                  a[1],
                                  {{tipo, 23, 10.005, 3, {10, 5, 0}, 1.5, "NOR"},
                                   {tipo, 6, 0.285, 7, {0, 0, 0}, 0, "RED"},
                                   {10, 23, 100, 1, {0, 0, 0}, 0, "NOR"}}};
                documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
            }
    }
}

/* Each discount alone and all together, under every pair of rounding
   settings. */
void por_desconto(std::vector<Script> &out, bool cautious) {
    static constexpr double kDescontos[][4] = {{10, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 2, 0}, {12.5, 33.333, 2.5, 10}};
    int n = 0;
    for (const auto &x : kDescontos) {
        Script &s = out.emplace_back();
        for (int32_t reg : {0, 1})
            for (int32_t av = -1; av <= 4; ++av)
                for (int32_t ai = -1; ai <= 4; ++ai) {
                    const Documento d{x[1],
                                      x[2],
                                      reg,
                                      0,
                                      av,
                                      ai,
                                      {{10, 23, 19.9949, 3, {x[0], x[3], 0}, 0, "NOR"},
                                       {20, 13, 1.005, 7, {x[0], 0, x[3]}, 2.345, "INT"},
                                       {11, 23, 0.285, 11, {x[0], 0, 0}, 0, "NOR"},
                                       {40, 23, 2.5, 1, {0, 0, 0}, 0, "NOR"},
                                       {50, 6, 3.335, 1, {0, 0, 0}, 0, "RED"}}};
                    documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
                }
    }
}

/* One to five rates, in several orders, and rates that only tie once
   rounded; line types in turn. */
void por_taxas(std::vector<Script> &out, bool cautious) {
    static const std::vector<std::vector<double>> kTaxas = {
        {23},
        {23, 6},
        {6, 13, 23},
        {23, 13, 6, 0},
        {13, 23, 5, 6, 16},
        {23, 23.0000001, 23},
        {6, 6.0000000001, 5.99999},
    };
    static constexpr int32_t kTipos[] = {10, 20, 41, 50, 51, 70, 80, 90, 40, 12, 29};
    Script &s = out.emplace_back();
    int n = 0;
    // VAT to 2 decimals, and to so many that its last bits show, where an
    // order of operations does.
    for (const auto &taxas : kTaxas)
        for (int32_t reg : {0, 1})
            for (int32_t ai : {2, 20}) {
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
                documento(s, d, static_cast<Caminho>(n++ % 4), cautious);
            }
}

}  // namespace

void sumlib_documentos(std::vector<Script> &out, bool cautious) {
    por_tipo(out, cautious);
    por_desconto(out, cautious);
    por_taxas(out, cautious);
    if (cautious) return;
    // VAT regimes beyond 0 and 1, which the old libraries are known to
    // handle otherwise.
    Script &s = out.emplace_back();
    for (int32_t reg : {2, -1})
        documento(s, {5, 2, reg, 0, 2, 2, {{10, 23, 10, 3, {10, 0, 0}, 0, "NOR"}, {50, 6, 5, 1, {0, 0, 0}, 0, "RED"}}},
                  kPlain, cautious);
}

}  // namespace calls
