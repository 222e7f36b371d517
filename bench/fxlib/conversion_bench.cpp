/* One conversion, original to working currency at historic rates
   (TransfMOrigMTrb), through the plain export, the proxy and the report
   function, against the same conversion written out inline.  Targets: the
   plain export within 2x the inline version, the report function within 3x.
   Run with --benchmark_repetitions=9
   --benchmark_enable_random_interleaving=true and read the medians. */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "frame/rounding.h"
#include "fxlib.h"

namespace {

constexpr double kCambio = 0.7, kCambioMBase = 1.0, kCambioMAlt = 200.482;
constexpr int16_t kCasasMBase = 2;

/* Historic-rate mode, the base currency working: the conversion runs from
   Cambio to CambioMBase under the divide-then-multiply convention. */
void set_up() { InicializaDivisas("EUR", 1.1, kCasasMBase, 1, "PTE", 210.0, 0, 0, 4, 2, "", 0); }

const std::vector<double> &amounts() {
    static const std::vector<double> v = [] {
        std::vector<double> out;
        double x = 0.137;
        for (int i = 0; i < 1024; ++i) {
            x = std::fmod(x * 7.31 + 13.7, 100000.0);
            out.push_back(i % 3 ? x : -x);
        }
        return out;
    }();
    return v;
}

/* The conversion with its operands known: no settings, no call. */
inline double inline_conversion(double valor, double origem, double destino, int16_t casas) {
    double x;
    if (origem == 0.0 || destino == 0.0) {
        x = 0.0;
    } else if (origem == destino) {
        x = valor;
    } else {
        x = valor / origem * destino;
    }
    return frame::arredonda_b(x, casas);
}

/* Operands the compiler cannot fold: read once, then kept in registers. */
volatile double g_cambio = kCambio, g_destino = kCambioMBase, g_alt = kCambioMAlt;
volatile int16_t g_casas = kCasasMBase;

void BM_Inline(benchmark::State &state) {
    const auto &in = amounts();
    const double cambio = g_cambio, destino = g_destino;
    const int16_t casas = g_casas;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(inline_conversion(v, cambio, destino, casas));
    state.SetItemsProcessed(state.iterations() * in.size());
}

/* The operands are read once, as the inline version's are; only the
   amount changes from call to call. */
void BM_Plain(benchmark::State &state) {
    set_up();
    const auto &in = amounts();
    const double cambio = g_cambio, base = g_destino, alt = g_alt;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(TransfMOrigMTrb(v, cambio, base, alt, 0));
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_Proxy(benchmark::State &state) {
    set_up();
    const auto &in = amounts();
    const double cambio = g_cambio, base = g_destino, alt = g_alt;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(CRUFLPROXY_TransfMOrigMTrb(v, cambio, base, alt, 0));
    state.SetItemsProcessed(state.iterations() * in.size());
}

/* Parameter blocks as the engine hands them over, one per amount: Valor,
   Cambio, CambioMBase, CambioMAlt and TipoArred, all engine Numbers. */
struct Block {
    static constexpr int kParams = 5;
    unsigned char block[64] = {};
    unsigned char e[kParams][32] = {};
    explicit Block(double valor) {
        const void *p[kParams + 1] = {e[0], e[1], e[2], e[3], e[4], nullptr};
        std::memcpy(block + frame::kBlockFirstElement, &p[0], sizeof p[0]);
        const double n[kParams] = {valor * 100.0, kCambio * 100.0, kCambioMBase * 100.0, kCambioMAlt * 100.0, 0.0};
        for (int i = 0; i < kParams; ++i) {
            std::memcpy(e[i] + frame::kElementNext, &p[i + 1], sizeof p[i + 1]);
            std::memcpy(e[i] + frame::kElementValue, &n[i], sizeof n[i]);
        }
    }
};

void BM_Report(benchmark::State &state) {
    set_up();
    std::vector<Block> blocks;
    blocks.reserve(amounts().size());
    for (const double v : amounts()) blocks.emplace_back(v);
    for (auto _ : state) {
        for (Block &b : blocks) benchmark::DoNotOptimize(CRWTransfMOrigMTrb(b.block));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blocks.size());
}

BENCHMARK(BM_Inline);
BENCHMARK(BM_Plain);
BENCHMARK(BM_Proxy);
BENCHMARK(BM_Report);

}  // namespace
