/* arredonda, the export a host calls, against the rule written out with
   two pow() calls; and a report function through a parameter block against
   the plain call.  Targets: at least 4 times faster than the formula, and
   the report function at most 2 times the plain call. */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support.h"
#include "sumlib.h"
#include "tests/support/rounding_formula.h"

namespace {

/* Amounts paired with decimals from -1 to 3. */
template <class F>
void rounding(benchmark::State &state, F f) {
    int i = 0;
    bench::over_amounts(state, [&](double x) { return f(x, static_cast<int16_t>(i++ % 5 - 1)); });
}

void BM_Arredonda(benchmark::State &s) {
    rounding(s, [](double x, int16_t d) { return arredonda(x, d); });
}
void BM_Arredonda_PowFormula(benchmark::State &s) { rounding(s, formula::arredonda<false, formula::pow10_by_pow>); }
BENCHMARK(BM_Arredonda);
BENCHMARK(BM_Arredonda_PowFormula);

/* One block, built once and called many times, as a report formula is
   evaluated row after row. */
void BM_ReportThroughBlock(benchmark::State &state) {
    ufengine::Call call({ufengine::V(123456.789), ufengine::V(2)}, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CRWArredonda(call.block()));
        benchmark::ClobberMemory();
    }
}
void BM_PlainCall(benchmark::State &state) {
    double x = 123456.789;
    int32_t d = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(arredonda(x, d));
    }
}
BENCHMARK(BM_ReportThroughBlock);
BENCHMARK(BM_PlainCall);

}  // namespace
