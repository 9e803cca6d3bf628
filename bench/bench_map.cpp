// One frame of the level map (120 spots, their paths, the star field) on the
// recording device, and building the map scene. Reports the draw calls and
// vertices of the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/user_data.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "map/level_map.h"

namespace {

// A map half played: solid paths behind spot 60, dashed ones ahead.
std::unique_ptr<engine::HeadlessRunner> openMap(int lastSpot) {
    UserData::resetInstance();
    auto runner = std::make_unique<engine::HeadlessRunner>();
    runner->initEngineOnly();
    runner->graphics().setRecording(false);
    engine::FileUtils::getInstance()->addSearchPath("gfx");
    engine::FileUtils::getInstance()->addSearchPath("sfx");
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("LastLevel", lastSpot);
    for (int spot = 1; spot < lastSpot; ++spot)
        store->setIntegerForKey("levelStar" + std::to_string(spot), 1 + spot % 3);
    engine::Director::getInstance()->runWithScene(LevelMap::createScene());
    runner->step(40);  // past the first scroll
    return runner;
}

void BM_MapFrame(benchmark::State& state) {
    auto runner = openMap(static_cast<int>(state.range(0)));
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60);
    const engine::RenderStats& stats = director->getRenderer()->getLastStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
    runner.reset();
    UserData::resetInstance();
}
BENCHMARK(BM_MapFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_MapBuild(benchmark::State& state) {
    auto runner = openMap(60);
    for (auto _ : state) {
        engine::Scene* scene = LevelMap::createScene();
        benchmark::DoNotOptimize(scene);
        engine::AutoreleasePool::instance().drain();
    }
    runner.reset();
    UserData::resetInstance();
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
