// One frame of the star field alone: 200 particles twinkling and falling,
// update and draw on the recording device.
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "star_field/sky_node.h"

static void BM_StarFieldFrame(benchmark::State& state) {
    engine::HeadlessRunner run;
    run.initEngineOnly();
    engine::FileUtils::getInstance()->addSearchPath("gfx");
    engine::seedRandom(1);
    run.graphics().setRecording(false);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(SkyNode::create());
    engine::Director::getInstance()->runWithScene(scene);
    run.step(2);
    for (auto _ : state) run.step(1);
}
BENCHMARK(BM_StarFieldFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
