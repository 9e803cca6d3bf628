// The whole game on the headless runner, started with the game's options as
// the program reads them (--sky, --daily, --editor), over an in-memory store
// that holds a player's progress on the map, with the analytics reports
// recorded; and what a player does in a play: drag the rings, press done,
// press a result button.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_driver.h"
#include "app/game_description.h"
#include "bridge/analytics.h"
#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "editor_gestures.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "scenes/node_tags.h"
#include "shell_options.h"
#include "support/game_process.h"
#include "support/scene_find.h"

class SkyGameTest : public ::testing::Test, protected EditorGestures {
protected:
    void SetUp() override {
        forgetProcess();
        analytics::setSink(&reports_);
        runner_ = std::make_unique<engine::HeadlessRunner>();
        // A player part of the way along the map, with a bought answer and sound off.
        store().setIntegerForKey("LastLevel", 14);
        for (int spot = 1; spot <= 12; ++spot) {
            if (spot != 11) store().setIntegerForKey("levelStar" + std::to_string(spot), spot % 3 + 1);
        }
        store().setIntegerForKey("Prize", 4);
        store().setIntegerForKey("CostStar", 26);
        store().setIntegerForKey("GemsTip5", 1);
        store().setBoolForKey("Sound", true);
        store().flush();
    }

    void TearDown() override {
        runner_.reset();
        forgetProcess();
        analytics::setSink(nullptr);
    }

    // What a new process would not know, with the description it starts from.
    void forgetProcess() {
        test_support::forgetGameProcess();
        game_ = gameDescription();
    }

    engine::HeadlessRunner& run() override { return *runner_; }

    /// A new process on the same store (what it holds is kept).
    void restart() {
        const engine::SettingsStore::Values kept = values();
        runner_.reset();
        forgetProcess();
        runner_ = std::make_unique<engine::HeadlessRunner>();
        for (const auto& [key, value] : kept) store().setStringForKey(key, value);
        store().flush();
    }

    /// Reads `args` as the program reads its command line; false, with `error`, when it refuses them.
    bool readOptions(const std::vector<std::string>& args, std::string& error) {
        engine::ShellOptions options;
        return engine::parseShellOptions(args, game_, options, error);
    }

    /// Reads `args` and launches the game; one frame runs.
    void launch(const std::vector<std::string>& args) {
        std::string error;
        ASSERT_TRUE(readOptions(args, error)) << error;
        run().launch(game_);
        run().step(1);
    }

    static engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
    /// Everything the store holds, as text by key.
    static engine::SettingsStore::Values values() {
        return dynamic_cast<engine::MemorySettingsStore&>(store()).values();
    }
    /// The store's values but the skies' own keys.
    static engine::SettingsStore::Values mapKeys() {
        engine::SettingsStore::Values kept = values();
        std::erase_if(kept, [](const auto& entry) { return entry.first.rfind("Sky", 0) == 0; });
        return kept;
    }

    /// The first node of type T among the running scene's children.
    template <class T>
    static T* find() {
        return test_support::findInRunningScene<T>();
    }
    static GameLayer* field() {
        GameScene* game = find<GameScene>();
        return game ? dynamic_cast<GameLayer*>(game->getChildByTag(kGameLayerTag)) : nullptr;
    }

    /// Runs frames until no transition runs (at most 3 s), then one more.
    void settle() {
        for (int i = 0; i < 180 && engine::Director::getInstance()->isInTransition(); ++i) run().step(1);
        run().step(1);
    }

    /// Drags each ring of the play to `to` (design units), last first, as a player would.
    void dragRings(const std::vector<engine::Vec2>& to) {
        const auto& rings = field()->getRingSprites();
        ASSERT_EQ(rings.size(), to.size());
        for (size_t i = rings.size(); i-- > 0;) drag(rings[i]->getPosition(), to[i]);
    }

    /// Waits for the done button, presses it and waits for the result screen.
    GameOver* pressDone() {
        GameLayer* play = field();
        if (!play) return nullptr;
        for (int i = 0; i < 120 && play->getDoneMenu()->getOpacity() < 255; ++i) run().step(1);
        if (play->getDoneMenu()->getOpacity() < 255) return nullptr;
        auto* done = dynamic_cast<engine::MenuItem*>(play->getDoneMenu()->getChildren().front());
        tap(done->getPosition());
        run().stepSeconds(0.7f);
        settle();
        return find<GameOver>();
    }

    /// A button of the result screen: 0 next, 1 retry, 2 share, 3 quit.
    static engine::Vec2 resultButton(int index) {
        const float w = win().width, h = win().height;
        const engine::Vec2 at[] = {
            {w / 2, h / 2}, {w / 2 - 60, h / 2 - 70}, {w / 2 + 60, h / 2 - 70}, {w / 2, h / 2 - 130}};
        return at[index];
    }

    /// The autoplayer, run until it finishes (at most a minute of play); its exit status.
    int autoplay() {
        AutoplayDriver driver;
        for (uint64_t frame = 0; frame < 60 * 60 && !driver.finished(); ++frame) {
            driver.beforeFrame(frame);
            run().step(1);
        }
        EXPECT_TRUE(driver.finished());
        EXPECT_EQ(driver.failure(), "");
        return driver.exitCode();
    }

    /// The kinds of the reports so far.
    std::vector<std::string> reportKinds() const {
        std::vector<std::string> kinds;
        for (const analytics::Report& r : reports_.reports) kinds.push_back(r.kind);
        return kinds;
    }

    analytics::RecordingSink reports_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    engine::AppDescription game_ = gameDescription();  // one process's: its options and its start share a request
};
