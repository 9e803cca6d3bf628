// Building UserData: parsing all 110 levels of the catalogue and laying out
// the 120 map spots, as the home page's first visit does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "data/user_data.h"
#include "headless_runner.h"

static void BM_BuildUserData(benchmark::State& state) {
    engine::HeadlessRunner runner;
    runner.initEngineOnly();
    for (auto _ : state) {
        UserData::resetInstance();
        benchmark::DoNotOptimize(UserData::getInstance());
    }
    UserData::resetInstance();
}
BENCHMARK(BM_BuildUserData)->Unit(benchmark::kMicrosecond);

// The same on the SQLite store, whose reads the spot table makes 600 of.
static void BM_BuildUserDataOnSqlite(benchmark::State& state) {
    char dir[] = "/tmp/sky_bench_XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::HeadlessOptions options;
        options.dataDir = dir;
        engine::HeadlessRunner runner(options);
        runner.initEngineOnly();
        for (auto _ : state) {
            UserData::resetInstance();
            benchmark::DoNotOptimize(UserData::getInstance());
        }
        UserData::resetInstance();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildUserDataOnSqlite)->Unit(benchmark::kMicrosecond);
