/* One conversion (original to working currency) through the plain export,
   the proxy and the report function, against the same conversion written
   out inline.  Targets: the plain export within 2x the inline version, the
   report function within 3x. */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "frame/rounding.h"
#include "monlib.h"

namespace {

constexpr double kCmbMBase = 1936.27;
constexpr int16_t kCasasMBase = 2;
constexpr double kCambio = 0.7;

void set_up() { InicializaMoedas("EUR", 1, kCmbMBase, kCasasMBase, 2, "USD", 0, 200.482, 2, 2); }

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
inline double inline_conversion(double valor, double cambio, double destino, int16_t casas) {
    if (cambio == 0.0 || destino == 0.0) return 0.0;
    const double x = cambio == destino ? valor : valor / cambio * destino;
    return frame::arredonda_b(x, casas);
}

/* Operands the compiler cannot fold: read once, then kept in registers. */
volatile double g_destino = kCmbMBase, g_cambio = kCambio;
volatile int16_t g_casas = kCasasMBase;

void BM_Inline(benchmark::State &state) {
    const auto &in = amounts();
    const double destino = g_destino, cambio = g_cambio;
    const int16_t casas = g_casas;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(inline_conversion(v, cambio, destino, casas));
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_Plain(benchmark::State &state) {
    set_up();
    const auto &in = amounts();
    const double cambio = g_cambio;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(ConverteMOrigMTrb(v, cambio, 0));
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_Proxy(benchmark::State &state) {
    set_up();
    const auto &in = amounts();
    const double cambio = g_cambio;
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(CRUFLPROXY_ConverteMOrigMTrb(v, cambio, 0));
    state.SetItemsProcessed(state.iterations() * in.size());
}

/* Parameter blocks as the engine hands them over, one per amount: Valor,
   Cambio and the UEM Boolean. */
struct Block {
    unsigned char block[64] = {};
    unsigned char e[3][32] = {};
    explicit Block(double valor) {
        const void *p[] = {e[0], e[1], e[2], nullptr};
        std::memcpy(block + frame::kBlockFirstElement, &p[0], sizeof p[0]);
        for (int i = 0; i < 3; ++i) std::memcpy(e[i] + frame::kElementNext, &p[i + 1], sizeof p[i + 1]);
        const double n0 = valor * 100.0, n1 = kCambio * 100.0;
        const int16_t flag = 0;
        std::memcpy(e[0] + frame::kElementValue, &n0, sizeof n0);
        std::memcpy(e[1] + frame::kElementValue, &n1, sizeof n1);
        std::memcpy(e[2] + frame::kElementValue, &flag, sizeof flag);
    }
};

void BM_Report(benchmark::State &state) {
    set_up();
    std::vector<Block> blocks;
    blocks.reserve(amounts().size());
    for (const double v : amounts()) blocks.emplace_back(v);
    for (auto _ : state) {
        for (Block &b : blocks) benchmark::DoNotOptimize(CRWConverteMOrigMTrb(b.block));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blocks.size());
}

BENCHMARK(BM_Inline);
BENCHMARK(BM_Plain);
BENCHMARK(BM_Proxy);
BENCHMARK(BM_Report);

}  // namespace
