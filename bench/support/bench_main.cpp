// Benchmark programs find the shipped assets where the build keeps them.
#include <benchmark/benchmark.h>

#include "engine/file_utils.h"

int main(int argc, char** argv) {
    engine::FileUtils::setAssetRoot(SKY_ASSET_ROOT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
