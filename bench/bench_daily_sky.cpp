// The sky of the day: making one day's level (plan, generation, proof and its
// code), for each day of a year. The goal is under 100 ms a day; the counters
// give the median and the worst of the 365 days in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "sky_codes/daily_sky.h"

namespace {

std::vector<skies::CivilDate> daysOf(int year) {
    std::vector<skies::CivilDate> days;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            if (skies::isValidDate({year, m, d})) days.push_back({year, m, d});
        }
    }
    return days;
}

}  // namespace

static void BM_DailySkyOverAYear(benchmark::State& state) {
    const std::vector<skies::CivilDate> days = daysOf(2026);
    benchmark::DoNotOptimize(skies::dailySky(days.front()));  // the catalogue's shape plan, made once per run
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (const skies::CivilDate& day : days) {
            const auto start = std::chrono::steady_clock::now();
            const skies::DailySky sky = skies::dailySky(day);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!sky.ok) state.SkipWithError(sky.reason.c_str());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["days"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_DailySkyOverAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
