// A headless engine with a running, empty scene, plus helpers to read what
// the recording device drew.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "headless_runner.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.initEngineOnly();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Red channel of every quad drawn since the last clear, in drawing order.
    std::vector<int> drawnReds() {
        std::vector<int> reds;
        for (const auto& call : run.graphics().calls()) {
            if (call.op != "drawQuads") continue;
            for (int q = 0; q < call.count; ++q) reds.push_back(call.colors[static_cast<size_t>(q) * 16]);
        }
        return reds;
    }

    /// Counts in `count` the touches that begin on a listener of `target`'s.
    static void countTouchesOn(engine::Node* target, int& count) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&count](engine::Touch*) {
            ++count;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    }

    /// Runs one frame and returns the reds it drew.
    std::vector<int> drawOneFrame() {
        run.graphics().clear();
        run.step(1);
        return drawnReds();
    }

    engine::HeadlessRunner run;
    engine::Scene* scene = nullptr;  // owned by the director
};
