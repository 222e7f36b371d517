/* arredonda against the formula written out with two pow() calls, and a
   report function through a parameter block against the plain call. */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "frame/rounding.h"
#include <cstring>

#include "frame/frame.h"

extern "C" double UFAPI arredonda(double, int32_t);
extern "C" int32_t UFAPI CRWArredonda(void *);

namespace {

template <bool B>
double literal(double x, int16_t d) {
    const double s = x < 0 ? -1.0 : 1.0;
    const double c = std::pow(10.0, -static_cast<double>(d));
    const double p = std::pow(10.0, static_cast<double>(d));
    const double v = p * std::fabs(x) + 0.5;
    const double f = std::floor(v);
    double e;
    if (B) {
        e = v - f > 0.999 ? (f + 1) * c : f * c;
    } else {
        e = f * c;
        if (d == 0 && v - f > 0.99999) e = f + 1;
    }
    return s * e;
}

struct Input {
    double x;
    int16_t d;
};

const std::vector<Input> &inputs() {
    static const std::vector<Input> v = [] {
        std::vector<Input> out;
        double x = 0.137;
        for (int i = 0; i < 1024; ++i) {
            x = std::fmod(x * 7.31 + 13.7, 100000.0);
            out.push_back({i % 3 ? x : -x, static_cast<int16_t>(i % 5 - 1)});
        }
        return out;
    }();
    return v;
}

template <double (*F)(double, int16_t)>
void run(benchmark::State &state) {
    const auto &in = inputs();
    for (auto _ : state)
        for (const Input &i : in) benchmark::DoNotOptimize(F(i.x, i.d));
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_ArredondaA(benchmark::State &s) { run<frame::arredonda_a>(s); }
void BM_ArredondaA_PowFormula(benchmark::State &s) { run<literal<false>>(s); }
void BM_ArredondaB(benchmark::State &s) { run<frame::arredonda_b>(s); }
void BM_ArredondaB_PowFormula(benchmark::State &s) { run<literal<true>>(s); }
BENCHMARK(BM_ArredondaA);
BENCHMARK(BM_ArredondaA_PowFormula);
BENCHMARK(BM_ArredondaB);
BENCHMARK(BM_ArredondaB_PowFormula);

/* A parameter block as the engine hands it over: built once, called many
   times, as a report formula evaluated row after row. */
struct Block {
    unsigned char block[64] = {};
    unsigned char e1[32] = {}, e2[32] = {};
    Block(double value, double decimals) {
        const void *p1 = e1, *p2 = e2, *none = nullptr;
        std::memcpy(block + frame::kBlockFirstElement, &p1, sizeof p1);
        std::memcpy(e1 + frame::kElementNext, &p2, sizeof p2);
        std::memcpy(e2 + frame::kElementNext, &none, sizeof none);
        std::memcpy(e1 + frame::kElementValue, &value, sizeof value);
        std::memcpy(e2 + frame::kElementValue, &decimals, sizeof decimals);
    }
};

void BM_ReportThroughBlock(benchmark::State &state) {
    Block b(123456.789 * 100, 200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CRWArredonda(b.block));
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

BENCHMARK_MAIN();
