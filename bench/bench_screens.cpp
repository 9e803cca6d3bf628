// Draw calls, vertices and frame time of the four main screens (home page,
// map, a level, the result screen) on the recording device, as the renderer
// counts them after batching.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "app/game_description.h"
#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "game/game_scene.h"
#include "headless_runner.h"
#include "home/home_page.h"

namespace {

// Launches the game headless, lets `reach` bring a screen up, settles it,
// then times single frames and reports the last frame's counts.
void measureScreen(benchmark::State& state, const std::function<void(engine::HeadlessRunner&)>& reach) {
    UserData::resetInstance();
    HomePage::resetFirstInit();
    engine::HeadlessRunner run;
    run.graphics().setRecording(false);
    run.launch(gameDescription());
    run.step(40);  // past the home page's loading
    reach(run);
    run.step(120);  // transitions and opening animations are over
    for (auto _ : state) run.step(1);
    const engine::RenderStats& stats = engine::Director::getInstance()->getRenderer()->getLastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
    UserData::resetInstance();
}

void replaceWith(engine::Scene* scene) { engine::Director::getInstance()->replaceScene(scene); }

}  // namespace

static void BM_HomeFrame(benchmark::State& state) {
    measureScreen(state, [](engine::HeadlessRunner&) {});
}

static void BM_MapFrame(benchmark::State& state) {
    measureScreen(state, [](engine::HeadlessRunner& run) { run.tap({160, 300}); });
}

static void BM_LevelFrame(benchmark::State& state) {
    measureScreen(state, [](engine::HeadlessRunner&) {
        UserData::getInstance()->setLevel(1);
        replaceWith(GameScene::createScene());
    });
}

static void BM_ResultFrame(benchmark::State& state) {
    measureScreen(state, [](engine::HeadlessRunner&) {
        UserData* data = UserData::getInstance();
        data->setLevel(2);  // the result screen finds the finished spot at current - 1
        data->setStar(3);
        replaceWith(GameOver::createScene());
    });
}

// The game's own share of start-up: launch (catalogue, spot table, store,
// home page with its images and fonts) and the first frame, without a window.
static void BM_LaunchToFirstHomeFrame(benchmark::State& state) {
    UserData::resetInstance();
    HomePage::resetFirstInit();
    for (auto _ : state) {
        auto run = std::make_unique<engine::HeadlessRunner>();
        run->graphics().setRecording(false);
        run->launch(gameDescription());
        run->step(1);
        state.PauseTiming();  // teardown is not start-up
        run.reset();
        UserData::resetInstance();
        HomePage::resetFirstInit();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LaunchToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ResultFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
