// bench.cpp: the model's stages and a whole run's model work, fast and straightforward, and
// the draws alone that no correct program can do without.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"
#include "letterlijk.hpp"

namespace {

constexpr unsigned ZAAD = 1772366400; // the clock of 2026-03-01 12:00:00 UTC

// A fresh network of the given level under ZAAD.
void netwerk(int32_t procent) {
    maakgraaf();
    initgraaf();
    std::srand(ZAAD);
    verbind();
    reduceer(procent);
}

void BM_verbind(benchmark::State &s, void (*bouw)()) {
    maakgraaf();
    for (auto _ : s) {
        s.PauseTiming();
        initgraaf();
        std::srand(ZAAD);
        s.ResumeTiming();
        bouw();
    }
}

// Level 10 removes the most contacts.
void BM_reduceer(benchmark::State &s, void (*dun)(int32_t)) {
    for (auto _ : s) {
        s.PauseTiming();
        netwerk(100);
        s.ResumeTiming();
        dun(10);
    }
}

// Level 100 has the largest outbreaks.
void BM_groeisnelheid(benchmark::State &s, int32_t (*meet)()) {
    netwerk(100);
    for (auto _ : s) {
        std::srand(ZAAD);
        benchmark::DoNotOptimize(meet());
    }
}

void BM_dot(benchmark::State &s, int (*schrijf)()) {
    netwerk(100);
    std::srand(ZAAD);
    groeisnelheid();
    for (auto _ : s)
        benchmark::DoNotOptimize(schrijf());
}

void snel() {
    std::srand(ZAAD);
    letterlijk::doorloop(verbind, reduceer, groeisnelheid, dot);
}

void BM_sweep_snel(benchmark::State &s) {
    for (auto _ : s)
        snel();
}

void BM_sweep_letterlijk(benchmark::State &s) {
    for (auto _ : s) {
        std::srand(ZAAD);
        letterlijk::doorloop(letterlijk::verbind, letterlijk::reduceer, letterlijk::groeisnelheid,
                             letterlijk::dot);
    }
}

// As many draws as the sweep takes, and nothing else.
void BM_sweep_alleentrekkingen(benchmark::State &s) {
    snel();
    int volgende = std::rand();
    std::srand(ZAAD);
    long n = 0;
    while (std::rand() != volgende)
        n++;
    for (auto _ : s) {
        std::srand(ZAAD);
        for (long k = 0; k < n; k++)
            benchmark::DoNotOptimize(std::rand() % 100);
    }
    s.counters["trekkingen"] = static_cast<double>(n);
}

} // namespace

BENCHMARK_CAPTURE(BM_verbind, snel, verbind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_verbind, letterlijk, letterlijk::verbind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_reduceer, snel, reduceer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_reduceer, letterlijk, letterlijk::reduceer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_groeisnelheid, snel, groeisnelheid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_groeisnelheid, letterlijk, letterlijk::groeisnelheid)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_dot, snel, dot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_dot, letterlijk, letterlijk::dot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sweep_snel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_sweep_letterlijk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_sweep_alleentrekkingen)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    // The snapshots land in a folder of their own.
    std::string map = "/tmp/brasmolint-bench.XXXXXX";
    if (mkdtemp(map.data()) == nullptr || chdir(map.c_str()) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf '" + map + "'").c_str());
    return 0;
}
