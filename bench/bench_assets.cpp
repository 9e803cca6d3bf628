// What checking a shipped file against the manifest costs (its read and its
// SHA-256), as the first use of each name pays it: the home page's images
// and font before the first frame, the music when sound starts, the sound
// effects when the home page preloads them. The desktop audio back end
// checks a sound, then SDL_mixer reads it again: this is the first read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "home/home_page.h"

namespace {

void checkFiles(benchmark::State& state, const std::vector<std::string>& names) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (auto _ : state) {
        // Forgets what each name led to (and whether it checked), keeps the manifest.
        files->setSearchPaths({"gfx", "sfx"});
        for (const std::string& name : names)
            if (files->fullPathForFilename(name).empty()) return state.SkipWithError(("no " + name).c_str());
    }
}

void BM_CheckAsset(benchmark::State& state, const std::string& name) { checkFiles(state, {name}); }
BENCHMARK_CAPTURE(BM_CheckAsset, home_bg, std::string("home_bg.jpg"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckAsset, home_logo, std::string("home_logo.png"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckAsset, font, std::string("Designosaur-Regular.otf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckAsset, music, std::string("background.mp3"))->Unit(benchmark::kMicrosecond);

void BM_CheckEffects(benchmark::State& state) {
    const auto effects = HomePage::preloadEffects();
    checkFiles(state, std::vector<std::string>(effects.begin(), effects.end()));
}
BENCHMARK(BM_CheckEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
