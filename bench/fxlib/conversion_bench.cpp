/* One conversion, original to working currency at historic rates
   (TransfMOrigMTrb), through the plain export, the proxy and the report
   function, against the same conversion written out inline.  Targets: the
   plain export within 2x the inline version, the report function within 3x.
   Run with --benchmark_repetitions=9
   --benchmark_enable_random_interleaving=true and read the medians. */
#include <benchmark/benchmark.h>

#include "bench/support.h"
#include "fxlib.h"

namespace {

constexpr double kCambio = 0.7, kCambioMBase = 1.0, kCambioMAlt = 200.482;
constexpr int16_t kCasasMBase = 2;

/* Operands the compiler cannot fold: read once, then kept in registers. */
volatile double g_cambio = kCambio, g_base = kCambioMBase, g_alt = kCambioMAlt;
volatile int16_t g_casas = kCasasMBase;

/* Historic-rate mode, the base currency working: the conversion runs from
   Cambio to CambioMBase under the divide-then-multiply convention. */
void set_up() { InicializaDivisas("EUR", 1.1, kCasasMBase, 1, "PTE", 210.0, 0, 0, 4, 2, "", 0); }

void BM_Inline(benchmark::State &state) { bench::over_inline_conversion(state, g_cambio, g_base, g_casas); }

/* The operands are read once, as the inline version's are; only the
   amount changes from call to call. */
void BM_Plain(benchmark::State &state) {
    set_up();
    const double cambio = g_cambio, base = g_base, alt = g_alt;
    bench::over_amounts(state, [=](double v) { return TransfMOrigMTrb(v, cambio, base, alt, 0); });
}

void BM_Proxy(benchmark::State &state) {
    set_up();
    const double cambio = g_cambio, base = g_base, alt = g_alt;
    bench::over_amounts(state, [=](double v) { return CRUFLPROXY_TransfMOrigMTrb(v, cambio, base, alt, 0); });
}

/* Valor, Cambio, CambioMBase, CambioMAlt and TipoArred, all Numbers. */
void BM_Report(benchmark::State &state) {
    set_up();
    bench::over_blocks(state, CRWTransfMOrigMTrb, [](double v) {
        return std::vector{ufengine::V(v), ufengine::V(kCambio), ufengine::V(kCambioMBase), ufengine::V(kCambioMAlt),
                           ufengine::V(0)};
    });
}

BENCHMARK(BM_Inline);
BENCHMARK(BM_Plain);
BENCHMARK(BM_Proxy);
BENCHMARK(BM_Report);

}  // namespace
