// Shared set-up of the end-to-end tests: the real game launched on the
// headless shell over a fresh SQLite store in a temporary folder, with the
// analytics reports recorded, and helpers that act as a player would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_description.h"
#include "bridge/analytics.h"
#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "support/game_process.h"
#include "support/play_steps.h"
#include "support/scene_find.h"
#include "support/temp_folder.h"

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::forgetGameProcess();
        analytics::setSink(&reports_);
        runner_ = std::make_unique<engine::HeadlessRunner>(engine::HeadlessOptions{.dataDir = dir_});
    }

    void TearDown() override {
        runner_.reset();
        test_support::forgetGameProcess();
        analytics::setSink(nullptr);
    }

    engine::HeadlessRunner& run() { return *runner_; }

    /// Writes saved progress before the game starts (the store of this test's folder).
    void seed(const std::vector<std::pair<std::string, int>>& keys) {
        auto* store = engine::SettingsStore::getInstance();
        for (const auto& [key, value] : keys) store->setIntegerForKey(key, value);
        store->flush();
    }

    /// Stars saved for spots 1..last-1 (gates skipped) and the unlock mark at `last`.
    void seedProgress(int last, int starsEach) {
        std::vector<std::pair<std::string, int>> keys{{"LastLevel", last}};
        for (int spot = 1; spot < last; ++spot) {
            if (spot % 11 == 0) continue;
            keys.emplace_back("levelStar" + std::to_string(spot), starsEach);
        }
        seed(keys);
    }

    /// Ends this "process" and starts the game again on the same store.
    void restart() {
        runner_.reset();
        test_support::forgetGameProcess();
        runner_ = std::make_unique<engine::HeadlessRunner>(engine::HeadlessOptions{.dataDir = dir_});
        launch();
    }

    void launch() { run().launch(gameDescription()); }

    static engine::Size win() { return engine::Director::getInstance()->getWinSize(); }

    /// The first node of type T among the running scene's children.
    template <class T>
    static T* find() {
        return test_support::findInRunningScene<T>();
    }

    template <class T>
    static T* findIn(engine::Node* parent) {
        return test_support::findChild<T>(parent);
    }

    /// Runs frames until no transition runs (at most 3 s).
    void settle() { test_support::settle(run()); }

    /// Home page, loaded, then a touch to the map; the map's first scroll done.
    LevelMap* toMap() {
        launch();
        run().stepSeconds(0.6f);
        run().tap({160, 100});
        settle();
        run().stepSeconds(0.6f);
        return find<LevelMap>();
    }

    /// Scrolls the map until spot `spot` is well inside the window; returns its screen position.
    engine::Vec2 bringIntoView(LevelMap* map, int spot) {
        const engine::Vec2 local = UserData::getInstance()->getLevelMenuItemByLevel(spot).position;
        for (int attempt = 0; attempt < 40; ++attempt) {
            const engine::Vec2 at = map->getContentLayer()->convertToWorldSpace(local);
            if (at.y > 80 && at.y < win().height - 100) return at;
            const float by = std::max(-300.0f, std::min(300.0f, win().height / 2 - at.y));
            const engine::Vec2 from(160, win().height / 2 - by / 2);
            run().touchDown(from);
            run().step(1);
            for (int i = 1; i <= 20; ++i) {
                run().touchMove(from + engine::Vec2(0, by * static_cast<float>(i) / 20));
                run().step(1);
            }
            for (int i = 0; i < 6; ++i) {
                run().touchMove(from + engine::Vec2(0, by));
                run().step(1);
            }
            run().touchUp(from + engine::Vec2(0, by));
            run().stepSeconds(1.0f);
        }
        ADD_FAILURE() << "spot " << spot << " never came into view";
        return {};
    }

    /// From the map, taps spot `spot` and waits for the game scene.
    GameLayer* playSpot(LevelMap* map, int spot) {
        run().tap(bringIntoView(map, spot));
        settle();
        auto* game = find<GameScene>();
        if (!game) return nullptr;
        return dynamic_cast<GameLayer*>(game->getChildByTag(1000));
    }

    /// Drags every ring to its answer position, touching each exactly at its centre.
    void solve(GameLayer* field) {
        UserData* data = UserData::getInstance();
        const auto answer = data->getBallMoveTipByLevel(data->getTrueLevel(data->getLevel()));
        const auto& rings = field->getRingSprites();
        ASSERT_EQ(answer.size(), rings.size());
        // Last ring first: an earlier ring wins a touch within its reach.
        for (std::size_t i = rings.size(); i-- > 0;) {
            run().drag(rings[i]->getPosition(), answer[i].position, 8);
        }
    }

    /// Waits for the done button to be fully shown and presses it.
    void pressDone(GameLayer* field) { ASSERT_TRUE(test_support::pressDone(run(), field)); }

    /// Plays the map's spot to its result screen.
    GameOver* winSpot(LevelMap* map, int spot) {
        GameLayer* field = playSpot(map, spot);
        if (!field) return nullptr;
        solve(field);
        pressDone(field);
        run().stepSeconds(0.7f);
        settle();
        return find<GameOver>();
    }

    /// The menu buttons of a layer's first menu, in adding order.
    static std::vector<engine::MenuItem*> buttons(engine::Node* parent) {
        std::vector<engine::MenuItem*> items;
        if (auto* menu = findIn<engine::Menu>(parent)) {
            for (engine::Node* child : menu->getChildren()) {
                if (auto* item = dynamic_cast<engine::MenuItem*>(child)) items.push_back(item);
            }
        }
        return items;
    }

    test_support::TempFolder folder_;
    std::string dir_ = folder_.path();
    analytics::RecordingSink reports_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};
