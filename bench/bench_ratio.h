#pragma once
// The ratio of a benchmark to its plain reference in the same run: each benchmark records its wall time per
// iteration (the least over repetitions, so a busy machine shows less), and the program prints the ratios
// once all have run. Run with --benchmark_repetitions=N on a shared machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_ratio {

inline std::map<std::string, double>& Figures()
{
    static std::map<std::string, double> figures;
    return figures;
}

// Made just before the timed loop, recorded just after it.
class cMeter
{
public:
    cMeter() : m_start(std::chrono::steady_clock::now()) {}

    void Record(const benchmark::State& state, const std::string& name) const
    {
        if (state.iterations() == 0) {
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        const double perIteration = seconds / static_cast<double>(state.iterations());
        auto [at, fresh] = Figures().try_emplace(name, perIteration);
        if (!fresh) {
            at->second = std::min(at->second, perIteration);
        }
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// Runs the benchmarks, then prints each (measured, reference) pair that both ran.
inline int Main(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-28s %-24s %12s %12s %8s\n", "measured", "reference", "us/iter", "ref us/iter", "ratio");
    for (const auto& [measured, reference] : ratios) {
        auto a = Figures().find(measured);
        auto b = Figures().find(reference);
        if (a == Figures().end() || b == Figures().end() || b->second <= 0.0) {
            continue;
        }
        std::printf("%-28s %-24s %12.2f %12.2f %7.2fx\n", measured.c_str(), reference.c_str(), a->second * 1e6,
                    b->second * 1e6, a->second / b->second);
    }
    return 0;
}

} // namespace bench_ratio
