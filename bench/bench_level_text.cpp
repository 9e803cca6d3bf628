// The level text parser on texts far longer than any level's: a draft a
// store was tampered with holds megabytes. The goal is linear time (the
// fitted complexity reads O(N)): the parser once erased from the front of
// its text per point, 9 s for 2.6 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "level_rules/level_text.h"

static void BM_ParseLongLevelText(benchmark::State& state) {
    std::string text;
    for (int64_t k = 0; k < state.range(0); ++k) text += "(100.05,200.05)";
    text += "#(1,2)#(3,4)#(0,1)";
    for (auto _ : state) {
        int points = 0;
        forEachDefinitionElement(text, [&points](int, int, const std::string&) { ++points; });
        benchmark::DoNotOptimize(points);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLongLevelText)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
