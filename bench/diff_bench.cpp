#include "diff/unified_diff.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A file of lineTotal distinct lines, and the same with `changes` lines edited, spread evenly.
std::pair<std::string, std::string> MakePair(std::size_t lineTotal, std::size_t changes)
{
    std::string before, after;
    const std::size_t every = changes ? lineTotal / changes : lineTotal + 1;
    for (std::size_t i = 0; i < lineTotal; ++i) {
        const std::string line = "line " + std::to_string(i) + " of some ordinary text\n";
        before += line;
        after += (i % every == every / 2) ? "edited " + line : line;
    }
    return {before, after};
}

void UnifiedDiffOfABigFile(benchmark::State& state)
{
    const auto [before, after] = MakePair(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UnifiedDiff("/file.txt", before, after));
    state.SetLabel(std::to_string(state.range(0)) + " lines, " + std::to_string(state.range(1)) + " changed");
}
BENCHMARK(UnifiedDiffOfABigFile)
    ->Args({100000, 5})
    ->Args({100000, 500})
    ->Args({100000, 5000})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
