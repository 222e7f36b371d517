/* The totals engine: line insertion against the number of VAT rates, the
   calculation, a million-line document, and one invoice through report
   functions against the same invoice through plain exports. */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "tools/engine/engine.h"
#include "frame/memory.h"
#include "sumlib.h"
#include "sumlib/totais.h"

/* Every allocation of the library is counted, through the frame's
   allocation hook, to show that a line posted into an existing bracket
   allocates nothing. */
namespace {
std::atomic<long> g_alocacoes{0};
void *conta(std::size_t n) {
    g_alocacoes.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(1, n);
}
const bool g_contando = (frame::allocation_hook = conta, true);

/* Freed brackets stay with the process: otherwise each document released
   gives its memory back to the kernel and the next one faults it in again,
   page by page, and the bracket benchmarks time the machine's page faults
   (some 10 us each in a virtual machine) rather than the brackets. */
#if defined(__GLIBC__)
const bool g_sem_devolver = (mallopt(M_TRIM_THRESHOLD, 1 << 30), mallopt(M_TOP_PAD, 64 << 20), true);
#endif
}  // namespace

namespace {

constexpr double kTaxas4[] = {23, 6, 13, 0};

int32_t documento(int reg_iva = 0) {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, 3, 1.5, reg_iva, 0, 2, 2);
    return h;
}

/* A line of an ordinary invoice: goods and services, a few rates. */
void linha(int32_t h, int i, double taxa) {
    InsereLinha(h, 10 + i % 20, taxa, 1.25 + (i % 97) * 0.37, (i % 4) * 2.5, 1 + i % 5, "NOR", 0);
}

void memoria(benchmark::State &state, long alocacoes, double linhas) {
    state.counters["bytes_registo"] = sizeof(sumlib::Totais);
    state.counters["bytes_escalao"] = sizeof(sumlib::EscalaoIva);
    state.counters["alocacoes_por_linha"] = static_cast<double>(alocacoes) / linhas;
}

void BM_InsereLinha_4Taxas(benchmark::State &state) {
    const int32_t h = documento();
    for (int i = 0; i < 4; ++i) linha(h, i, kTaxas4[i]);
    const long antes = g_alocacoes.load();
    int i = 0;
    for (auto _ : state) {
        linha(h, i, kTaxas4[i & 3]);
        ++i;
    }
    memoria(state, g_alocacoes.load() - antes, static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    LibertaTotais(h);
}
BENCHMARK(BM_InsereLinha_4Taxas);

void BM_CalculaTotais_4Escaloes(benchmark::State &state) {
    const int32_t h = documento();
    for (int i = 0; i < 40; ++i) linha(h, i, kTaxas4[i & 3]);
    InsereLinha(h, 50, 23, 12.35, 0, 1, "", 0);
    InsereLinha(h, 90, 23, 100, 0, 1, "", 0);
    for (auto _ : state) {
        CalculaTotais(h);
        benchmark::DoNotOptimize(TotalAPagar(h));
    }
    LibertaTotais(h);
}
BENCHMARK(BM_CalculaTotais_4Escaloes);

void BM_Documento1MilhaoLinhas(benchmark::State &state) {
    for (auto _ : state) {
        const int32_t h = documento();
        for (int i = 0; i < 1000000; ++i) linha(h, i, kTaxas4[i & 3]);
        CalculaTotais(h);
        benchmark::DoNotOptimize(TotalAPagar(h));
        LibertaTotais(h);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Documento1MilhaoLinhas)->Unit(benchmark::kMillisecond);

/* Per-line cost against the number of distinct rates: the lines visit the
   rates in a scattered order, so no bracket stays at hand. */
void BM_InsereLinha_Taxas(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> taxas(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) taxas[static_cast<std::size_t>(i)] = 0.01 * i;
    const int32_t h = documento();
    for (int i = n - 1; i >= 0; --i) linha(h, i, taxas[static_cast<std::size_t>(i)]);  // lowest last: no walk helps
    const long antes = g_alocacoes.load();
    std::size_t k = 0;
    const std::size_t passo = 7919 % static_cast<std::size_t>(n) == 0 ? 1 : 7919;
    int i = 0;
    for (auto _ : state) {
        linha(h, i++, taxas[k]);
        k = (k + passo) % taxas.size();
    }
    memoria(state, g_alocacoes.load() - antes, static_cast<double>(state.iterations()));
    state.counters["escaloes"] = static_cast<double>(n);
    state.SetItemsProcessed(state.iterations());
    LibertaTotais(h);
}
BENCHMARK(BM_InsereLinha_Taxas)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);

/* Creating brackets: n distinct rates arriving in ascending, descending or
   scattered order, one line each, into a fresh document.  Reported per
   bracket created, so the cost of the n-th bracket shows as n grows. */
enum class Ordem { Ascendente, Descendente, Aleatoria };

template <Ordem O>
void BM_CriaEscaloes(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> taxas(n);
    for (std::size_t i = 0; i < n; ++i) taxas[i] = 0.01 * static_cast<double>(O == Ordem::Descendente ? n - i : i);
    if (O == Ordem::Aleatoria) {
        uint64_t x = 88172645463325252u;  // xorshift: the same order in every run
        for (std::size_t i = n - 1; i > 0; --i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            std::swap(taxas[i], taxas[x % (i + 1)]);
        }
    }
    for (auto _ : state) {
        const int32_t h = documento();
        for (std::size_t i = 0; i < n; ++i) InsereLinha(h, 10, taxas[i], 1.0, 0, 1, "", 0);
        state.PauseTiming();
        LibertaTotais(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_CriaEscaloes<Ordem::Ascendente>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriaEscaloes<Ordem::Descendente>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriaEscaloes<Ordem::Aleatoria>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/* ---- one invoice: report functions against plain exports ---- */

/* Parameter blocks as the engine builds them, kept across calls: the
   handle, parameter 1, is rewritten for each new record, as a formula
   variable. */
using Bloco = std::unique_ptr<ufengine::Call>;
Bloco bloco(const std::vector<double> &numeros) {
    std::vector<ufengine::Arg> args;
    for (double n : numeros) args.push_back(ufengine::N(n));
    return std::make_unique<ufengine::Call>(args, false);
}

struct LinhaFatura {
    double tipo, iva, preco, d1, d2, d3, qnt;
};
const LinhaFatura kLinhasFatura[20] = {
    {10, 23, 12.5, 10, 0, 0, 3},  {11, 23, 7.99, 0, 0, 0, 12}, {12, 6, 1.25, 5, 2, 0, 40}, {20, 13, 45, 0, 0, 0, 1},
    {10, 23, 99.9, 15, 0, 0, 1},  {13, 6, 3.3, 0, 0, 0, 7},    {21, 23, 150, 10, 5, 0, 2}, {10, 0, 18, 0, 0, 0, 1},
    {14, 13, 0.99, 0, 0, 0, 100}, {22, 23, 65, 0, 0, 0, 1},    {40, 23, 5, 0, 0, 0, 1},    {50, 23, 12.35, 0, 0, 0, 1},
    {55, 6, 3, 0, 0, 0, 2},       {10, 23, 2.49, 0, 0, 0, 24}, {11, 13, 8.75, 3, 0, 0, 6}, {12, 23, 19.99, 0, 0, 0, 3},
    {20, 6, 30, 0, 0, 0, 1},      {35, 23, 0.01, 0, 0, 0, 1},  {80, 23, 0.02, 0, 0, 0, 1}, {90, 23, 50, 0, 0, 0, 1},
};

/* The values the invoice reads, each through its report function and
   through the export the host application reads it by. */
using ReportFn = int32_t(UFAPI *)(void *);
using Getter = double(UFAPI *)(int32_t);
struct Leitura {
    ReportFn relatorio;
    Getter plain;
};
const Leitura kLeituras[30] = {
    {CRWTotalMercServ, TotalMercServ},
    {CRWTotalDescontos, TotalDescontos},
    {CRWTotalPortes, TotalPortes},
    {CRWTotalOutrosServ, TotalOutrosServ},
    {CRWTotalIva, TotalIva},
    {CRWTotalAcertos, TotalAcertos},
    {CRWTotalDA, TotalDA},
    {CRWTotalDC, TotalDC},
    {CRWTotalDF, TotalDF},
    {CRWTaxa1, CRUFLPROXY_Taxa1},
    {CRWTaxa2, CRUFLPROXY_Taxa2},
    {CRWTaxa3, CRUFLPROXY_Taxa3},
    {CRWTaxa4, CRUFLPROXY_Taxa4},
    {CRWIncidencia1, CRUFLPROXY_Incidencia1},
    {CRWIncidencia2, CRUFLPROXY_Incidencia2},
    {CRWIncidencia3, CRUFLPROXY_Incidencia3},
    {CRWIncidencia4, CRUFLPROXY_Incidencia4},
    {CRWValorIva1, CRUFLPROXY_ValorIva1},
    {CRWValorIva2, CRUFLPROXY_ValorIva2},
    {CRWValorIva3, CRUFLPROXY_ValorIva3},
    {CRWValorIva4, CRUFLPROXY_ValorIva4},
    {CRWTotalAPagar, TotalAPagar},
    {CRWTotalIvaPortes, TotalIvaPortes},
    {CRWTotalIvaOutrosServ, TotalIvaOutrosServ},
    {CRWTotalDespesasAdicionais, TotalDespesasAdicionais},
    {CRWTotalDiferencasCalculos, TotalDiferencasCalculos},
    {CRWPrecoLiquido, CRUFLPROXY_PrecoLiquido},
    {CRWMercServ, CRUFLPROXY_MercServ},
    {CRWDA, DescontoArtigo},
    {CRWIVA, CRUFLPROXY_IVA},
};

void BM_FaturaRelatorio(benchmark::State &state) {
    const Bloco aloca = bloco({}), inicializa = bloco({0, 300, 150, 0, 0, 200, 200});
    std::vector<Bloco> linhas;
    for (const LinhaFatura &l : kLinhasFatura)
        linhas.push_back(
            bloco({0, l.tipo * 100, l.iva * 100, l.preco * 100, l.d1 * 100, l.d2 * 100, l.d3 * 100, l.qnt * 100, 0}));
    const Bloco calcula = bloco({0}), liberta = bloco({0});
    std::vector<Bloco> leituras;
    for (int i = 0; i < 30; ++i) leituras.push_back(bloco({0}));
    for (auto _ : state) {
        CRWAlocaTotais(aloca->block());
        const double h = aloca->number();
        inicializa->set_number(0, h);
        CRWInicializaTotais(inicializa->block());
        for (Bloco &b : linhas) {
            b->set_number(0, h);
            CRWInsereLinha(b->block());
        }
        calcula->set_number(0, h);
        CRWCalculaTotais(calcula->block());
        for (std::size_t i = 0; i < 30; ++i) {
            leituras[i]->set_number(0, h);
            kLeituras[i].relatorio(leituras[i]->block());
            benchmark::DoNotOptimize(leituras[i]->number());
        }
        liberta->set_number(0, h);
        CRWLibertaTotais(liberta->block());
    }
}
BENCHMARK(BM_FaturaRelatorio);

void BM_FaturaPlain(benchmark::State &state) {
    for (auto _ : state) {
        const int32_t h = AlocaTotais();
        InicializaTotais(h, 3, 1.5, 0, 0, 2, 2);
        for (const LinhaFatura &l : kLinhasFatura)
            InsereLinha(h, static_cast<int32_t>(l.tipo), l.iva, l.preco, CalculaDescontoTotal(l.d1, l.d2, l.d3), l.qnt,
                        "", 0);
        CalculaTotais(h);
        for (const Leitura &l : kLeituras) benchmark::DoNotOptimize(l.plain(h));
        LibertaTotais(h);
    }
}
BENCHMARK(BM_FaturaPlain);

}  // namespace
