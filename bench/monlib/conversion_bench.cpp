/* One conversion (original to working currency) through the plain export,
   the proxy and the report function, against the same conversion written
   out inline.  Targets: the plain export within 2x the inline version, the
   report function within 3x. */
#include <benchmark/benchmark.h>

#include "bench/support.h"
#include "monlib.h"

namespace {

constexpr double kCmbMBase = 1936.27;
constexpr int16_t kCasasMBase = 2;
constexpr double kCambio = 0.7;

/* Operands the compiler cannot fold: read once, then kept in registers. */
volatile double g_destino = kCmbMBase, g_cambio = kCambio;
volatile int16_t g_casas = kCasasMBase;

void set_up() { InicializaMoedas("EUR", 1, kCmbMBase, kCasasMBase, 2, "USD", 0, 200.482, 2, 2); }

void BM_Inline(benchmark::State &state) { bench::over_inline_conversion(state, g_cambio, g_destino, g_casas); }

void BM_Plain(benchmark::State &state) {
    set_up();
    const double cambio = g_cambio;
    bench::over_amounts(state, [=](double v) { return ConverteMOrigMTrb(v, cambio, 0); });
}

void BM_Proxy(benchmark::State &state) {
    set_up();
    const double cambio = g_cambio;
    bench::over_amounts(state, [=](double v) { return CRUFLPROXY_ConverteMOrigMTrb(v, cambio, 0); });
}

/* Valor, Cambio and the UEM Boolean, as the engine hands them over. */
void BM_Report(benchmark::State &state) {
    set_up();
    bench::over_blocks(state, CRWConverteMOrigMTrb, [](double v) {
        return std::vector{ufengine::V(v), ufengine::V(kCambio), ufengine::B(0)};
    });
}

BENCHMARK(BM_Inline);
BENCHMARK(BM_Plain);
BENCHMARK(BM_Proxy);
BENCHMARK(BM_Report);

}  // namespace
