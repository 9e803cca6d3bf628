// Set-up for tests of single screens: the engine without the game's start-up
// (asset folders added by hand), an in-memory store that a test fills before
// UserData is made, and the recording back ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/analytics.h"
#include "data/user_data.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "support/game_process.h"
#include "support/scene_find.h"

class ScreenTest : public ::testing::Test {
public:
    /// Saved progress; call before the first UserData::getInstance().
    static void seed(const std::vector<std::pair<std::string, int>>& keys) {
        auto* store = engine::SettingsStore::getInstance();
        for (const auto& [key, value] : keys) store->setIntegerForKey(key, value);
    }

protected:
    void SetUp() override {
        test_support::forgetGameProcess();
        reports_.reports.clear();
        analytics::setSink(&reports_);
        runner_ = std::make_unique<engine::HeadlessRunner>(options_);
        runner_->initEngineOnly();
        engine::FileUtils::getInstance()->addSearchPath("gfx");
        engine::FileUtils::getInstance()->addSearchPath("sfx");
    }

    void TearDown() override {
        runner_.reset();
        test_support::forgetGameProcess();
        analytics::setSink(nullptr);
    }

    engine::HeadlessRunner& run() { return *runner_; }

    /// Runs `scene` as the first scene and lets it enter.
    void show(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        run().step(1);
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    /// The scene that a started fade leads to (null when none started).
    engine::Scene* nextScene() {
        run().step(1);
        auto* fade = dynamic_cast<engine::TransitionFade*>(running());
        return fade ? fade->getInScene() : nullptr;
    }

    template <class T>
    static T* findIn(engine::Node* parent) {
        return test_support::findChild<T>(parent);
    }

    static bool usesImage(engine::Node* node, const char* file) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(file);
    }

    /// Every effect so far played once, at pitch 1, pan 0 and gain 1.
    void expectPlainEffects() {
        for (const auto& call : run().audio().calls()) {
            if (call.op != "playEffect") continue;
            SCOPED_TRACE(call.file);
            EXPECT_FALSE(call.loop);
            EXPECT_FLOAT_EQ(call.pitch, 1.0f);
            EXPECT_FLOAT_EQ(call.pan, 0.0f);
            EXPECT_FLOAT_EQ(call.gain, 1.0f);
        }
    }

    analytics::RecordingSink reports_;
    /// The runner's window and store; a test may change them before SetUp runs.
    engine::HeadlessOptions options_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};
