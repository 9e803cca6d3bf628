// The game's files in stages, as a page delivers them: every shipped file
// belongs to a stage, and each screen asks for no file of a stage that has
// not arrived when it is shown, the way a player reaches it (the home page
// with its exit warning, the map with its unlock dialog, a level with its
// dialogs, the home page's preload, the result screen). A screen waits for its files
// with the player's input held, the screen before it going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_description.h"
#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_arrival.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "game/game_scene.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "scenes/asset_stages.h"
#include "scenes/node_tags.h"
#include "stage_files.h"
#include "staged_arrival.h"
#include "support/game_process.h"
#include "support/scene_find.h"

namespace {

std::vector<engine::StageFiles> gameStages() {
    std::string error;
    std::vector<engine::StageFiles> stages = engine::stageFiles(gameDescription().assetStages, SKY_ASSET_ROOT, error);
    EXPECT_EQ(error, "");
    return stages;
}

size_t stageIndex(const char* name) {
    const auto stages = gameDescription().assetStages;
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return 0;
}

// The page's delivery: the first stage there, the others on their way; every
// lookup of a file on its way is noted.
class PageDelivery : public engine::StagedArrival {
public:
    PageDelivery() : StagedArrival(stagesAsShipped()) {}
    bool isComing(const std::string& path) const override {
        const bool coming = StagedArrival::isComing(path);
        if (coming) asked.push_back(path);
        return coming;
    }
    mutable std::vector<std::string> asked;

private:
    static std::vector<Stage> stagesAsShipped() {
        std::vector<Stage> stages;
        for (const engine::StageFiles& s : gameStages()) {
            Stage stage{s.name, {}, stages.empty()};
            for (const std::string& file : s.files) stage.files.push_back(std::string(SKY_ASSET_ROOT) + "/" + file);
            stages.push_back(stage);
        }
        return stages;
    }
};

TEST(Stages, EveryShippedFileHasAStageAndTheFirstHoldsWhatTheFirstFrameDraws) {
    const std::vector<engine::StageFiles> stages = gameStages();
    ASSERT_EQ(stages.size(), 6u);
    const std::vector<std::string>& first = stages[0].files;
    for (const std::string& file : gameDescription().firstImages)
        EXPECT_NE(std::find(first.begin(), first.end(), file), first.end()) << file;
    for (const char* file : {"manifest.txt", "gfx/aliases.txt", "gfx/NolvaSans-Medium.ttf", "gfx/NolvaRound-Bold.ttf"})
        EXPECT_NE(std::find(first.begin(), first.end(), file), first.end()) << file;
    EXPECT_EQ(stages.back().name, asset_stage::kMusic);
    EXPECT_EQ(stages.back().files, std::vector<std::string>{"sfx/background.mp3"});
}

class StagedPlay : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::forgetGameProcess();
        engine::FileArrival::setInstance(&delivery);
    }
    void TearDown() override {
        run.finish();
        engine::FileArrival::setInstance(nullptr);
        test_support::forgetGameProcess();
    }

    // Frames, with the shell's call at the start of each.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            delivery.runArrived();
            run.step(1);
        }
    }
    void arrive(const char* stage) { delivery.arrived(stageIndex(stage)); }
    template <class T>
    static T* shown() {
        return test_support::findInRunningScene<T>();
    }
    bool fading() { return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene()); }

    PageDelivery delivery;
    engine::HeadlessRunner run;
};

TEST_F(StagedPlay, EachScreenAsksForNoFileStillComingTheWayAPlayerReachesIt) {
    // The gate at spot 11 is the current spot: the map opens its unlock dialog.
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("LastLevel", 11);
    for (int spot = 1; spot <= 10; ++spot) store->setIntegerForKey("levelStar" + std::to_string(spot), 3);
    ASSERT_TRUE(run.launch(gameDescription()));

    // The home page and its exit warning on the back key, before the 0.5 s preload.
    step(10);
    ASSERT_NE(shown<HomePage>(), nullptr);
    run.keyRelease(engine::KEY_BACK);
    step(5);
    EXPECT_GT(shown<HomePage>()->getWarnLayer()->getChildrenCount(), 0u);
    run.keyRelease(engine::KEY_BACK);
    EXPECT_EQ(delivery.asked, std::vector<std::string>{});

    // The map's files alone: the home page takes its touch, which leads to the map.
    arrive(asset_stage::kMap);
    step(30);
    ASSERT_TRUE(HomePage::hasLoaded());
    run.tap({160, 300});
    step(80);
    LevelMap* map = shown<LevelMap>();
    ASSERT_NE(map, nullptr);
    map->goToGameScene(11);
    step(30);
    EXPECT_NE(map->getChildByTag(kUnlockDialogTag), nullptr);
    EXPECT_EQ(delivery.asked, std::vector<std::string>{});

    // A level: held until its play screen's files arrive, the map going on; then its dialogs.
    map->removeChildByTag(kUnlockDialogTag);
    map->goToGameScene(1);
    step(30);
    EXPECT_TRUE(delivery.isHolding());
    EXPECT_FALSE(fading());
    EXPECT_EQ(shown<LevelMap>(), map);
    arrive(asset_stage::kLevelPlay);
    step(1);
    EXPECT_FALSE(delivery.isHolding());
    EXPECT_TRUE(fading());
    step(80);
    GameScene* game = shown<GameScene>();
    ASSERT_NE(game, nullptr);
    game->gamePause();
    step(60);
    game->gameShare();
    step(60);
    EXPECT_EQ(delivery.asked, std::vector<std::string>{});

    // The result screen is held for the rest; the home page's preload, once it
    // is there, takes a frame a file.
    game->gameOver();
    step(30);
    EXPECT_TRUE(delivery.isHolding());
    arrive(asset_stage::kHomePreload);
    auto* textures = engine::Director::getInstance()->getTextureCache();
    step(1);
    EXPECT_EQ(textures->getTextureForKey("over_star_on.png"), nullptr);
    step(40);
    EXPECT_NE(textures->getTextureForKey("over_star_on.png"), nullptr);
    arrive(asset_stage::kLevels);
    step(150);
    EXPECT_NE(shown<GameOver>(), nullptr);
    EXPECT_EQ(delivery.asked, std::vector<std::string>{});
}

}  // namespace
