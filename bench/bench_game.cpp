// One frame of the game scene (update and draw on the recording device) on
// the largest level, true level 107 with eight rings, at spot 117.
#include <benchmark/benchmark.h>

#include "data/user_data.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/game_scene.h"
#include "headless_runner.h"

static void BM_GameSceneFrame(benchmark::State& state) {
    engine::HeadlessRunner run;
    run.initEngineOnly();
    engine::FileUtils::getInstance()->addSearchPath("gfx");
    engine::FileUtils::getInstance()->addSearchPath("sfx");
    UserData::resetInstance();
    engine::seedRandom(1);
    run.graphics().setRecording(false);
    UserData* data = UserData::getInstance();
    data->setLevel(117);
    engine::Director::getInstance()->runWithScene(GameScene::createScene());
    run.step(2);
    state.counters["rings"] = static_cast<double>(data->getBallMoveByLevel(data->getTrueLevel(117)).size());
    for (auto _ : state) run.step(1);
    UserData::resetInstance();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
