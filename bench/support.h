/*
 * What the benchmarks share: a loop over the amounts, and report functions
 * timed over parameter blocks that the engine stand-in built once, as a
 * report evaluates one formula row after row.
 */
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frame/rounding.h"
#include "tests/support/amounts.h"
#include "tools/engine/engine.h"

namespace bench {

/* Times f(amount) over the spread of amounts. */
template <class F>
void over_amounts(benchmark::State &state, F f) {
    const auto &in = amounts::spread();
    for (auto _ : state)
        for (const double v : in) benchmark::DoNotOptimize(f(v));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

/* Times a report function over one block per amount; args(amount) gives
   the block's parameters. */
template <class Args>
void over_blocks(benchmark::State &state, UFReportFunction fn, Args args) {
    std::vector<std::unique_ptr<ufengine::Call>> calls;
    for (const double v : amounts::spread()) calls.push_back(std::make_unique<ufengine::Call>(args(v), false));
    for (auto _ : state) {
        for (auto &c : calls) benchmark::DoNotOptimize(fn(c->block()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}

/* A currency conversion written out with its operands known, divide then
   multiply: no settings, no call; what the libraries' conversions are
   measured against. */
inline void over_inline_conversion(benchmark::State &state, double origem, double destino, int16_t casas) {
    over_amounts(state, [=](double v) {
        if (origem == 0.0 || destino == 0.0) return 0.0;
        return frame::arredonda_b(origem == destino ? v : v / origem * destino, casas);
    });
}

}  // namespace bench

#endif
