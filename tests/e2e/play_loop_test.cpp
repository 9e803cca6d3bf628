// A player's way through the game: home page, map, a level solved by
// dragging, the result screen, and on with Next, Retry and Quit.
#include <algorithm>

#include "e2e_fixture.h"
#include "engine/texture.h"
#include "map/level_menu_item.h"

namespace {

// Compares texture identity, not pixels: the sprite must hold the very texture the cache keeps
// under that file name. A null sprite gives false, so callers can pass a dynamic_cast result
// unchecked.
bool usesImage(engine::Sprite* sprite, const char* file) {
    return sprite && sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(file);
}

}  // namespace

// Launches by hand because toMap() waits out the loading before its touch, and the early touch is
// what is tested here.
TEST_F(E2eTest, HomeIgnoresTouchWhileLoadingThenLeadsToMap) {
    launch();
    auto* home = find<HomePage>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getLoadingLabel()->getString(), "LOADING");

    run().tap({160, 300});
    run().stepSeconds(0.2f);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(find<HomePage>(), home);

    // With the 0.2 s above this makes 0.6 s, the wait toMap() also allows before it touches the
    // page.
    run().stepSeconds(0.4f);
    EXPECT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    EXPECT_TRUE(HomePage::hasLoaded());
    // The preloading put the result screen's pictures in the cache.
    EXPECT_NE(engine::Director::getInstance()->getTextureCache()->getTextureForKey("over_star_on.png"), nullptr);

    // A touch on the logo counts as well.
    run().tap({160, 355});
    // Checked before settle(), which runs frames until the transition is over.
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    settle();
    EXPECT_NE(find<LevelMap>(), nullptr);
}

// Takes the steps of winSpot() one by one, so that the current level can be read before the win
// moves it from 1 to 2.
TEST_F(E2eTest, SpotOneSolvedGivesThreeStarsAndTheGemThenNextPlaysSpotTwo) {
    LevelMap* map = toMap();
    ASSERT_NE(map, nullptr);
    GameLayer* field = playSpot(map, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(UserData::getInstance()->getLevel(), 1);

    solve(field);
    pressDone(field);
    // Gives the result screen's transition time to begin; settle() stops as soon as it finds none
    // running.
    run().stepSeconds(0.7f);
    settle();
    auto* result = find<GameOver>();
    ASSERT_NE(result, nullptr);

    UserData* data = UserData::getInstance();
    // The win has already moved the current level on, while the stars are kept under the spot just
    // played.
    EXPECT_EQ(data->getLevel(), 2);
    EXPECT_EQ(data->getStar(), 3);
    EXPECT_EQ(data->getLevelStar(1), 3);
    EXPECT_EQ(data->getPrize(), 1);
    EXPECT_EQ(data->getLastUnlockLevel(), 2);

    // Children: background, star row, title, menu.
    const auto& layerChildren = result->getChildren();
    ASSERT_EQ(layerChildren.size(), 4u);
    EXPECT_TRUE(usesImage(dynamic_cast<engine::Sprite*>(layerChildren[0]), "over_perfect_bg.jpg"));
    EXPECT_TRUE(usesImage(dynamic_cast<engine::Sprite*>(layerChildren[2]), "over_title_4.png"));
    engine::Node* row = layerChildren[1];
    // Flower, three slots of three, and the gem's glow, icon and "+1".
    ASSERT_EQ(row->getChildrenCount(), 13u);
    // The row holds 1 + 3 * 3 + 3 = 13 children, so index 12 is the last one; the size assertion
    // above keeps this access in range.
    auto* plusOne = dynamic_cast<engine::Label*>(row->getChildren()[12]);
    ASSERT_NE(plusOne, nullptr);
    EXPECT_EQ(plusOne->getString(), "+1");

    run().stepSeconds(3.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row->getChildByTag(i)->getOpacity(), 255) << "star " << i;
    EXPECT_EQ(plusOne->getOpacity(), 255);
    // Only the presence of each sound is checked, not its order or how often it played.
    const auto effects = run().audio().effectsPlayed();
    for (const char* sound : {"sfx_win_star_1.mp3", "sfx_win_star_2.mp3", "sfx_win_star_3.mp3", "sfx_over_gem.mp3"}) {
        EXPECT_NE(std::find(effects.begin(), effects.end(), sound), effects.end()) << sound;
    }

    auto items = buttons(result);
    ASSERT_EQ(items.size(), 4u);
    run().tap(items[0]->getPosition());  // Next
    settle();
    auto* game = find<GameScene>();
    ASSERT_NE(game, nullptr);
    // Still 2, not 3: the win made the step, and Next plays the level already set.
    EXPECT_EQ(data->getLevel(), 2);
}

TEST_F(E2eTest, RetryReplaysTheSpotAndQuitShowsTheMapWithProgress) {
    LevelMap* map = toMap();
    ASSERT_NE(map, nullptr);
    GameOver* result = winSpot(map, 1);
    ASSERT_NE(result, nullptr);

    run().tap(buttons(result)[1]->getPosition());  // Retry
    settle();
    auto* game = find<GameScene>();
    ASSERT_NE(game, nullptr);
    UserData* data = UserData::getInstance();
    // The win had left the level at 2, so Retry has to set it back.
    EXPECT_EQ(data->getLevel(), 1);

    // A second perfect play gives no second gem.
    auto* field = dynamic_cast<GameLayer*>(game->getChildByTag(1000));
    ASSERT_NE(field, nullptr);
    solve(field);
    pressDone(field);
    run().stepSeconds(0.7f);
    settle();
    // Looked up afresh, since the earlier result belonged to the scene that Retry left.
    result = find<GameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(data->getPrize(), 1);
    // The flower and three slots of three make 10; the gem's three nodes are absent.
    EXPECT_EQ(result->getChildren()[1]->getChildrenCount(), 10u);

    run().tap(buttons(result)[3]->getPosition());  // Quit
    settle();
    map = find<LevelMap>();
    ASSERT_NE(map, nullptr);
    // The map's content layer tags each of these items with its spot number.
    auto* spot1 = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(1));
    auto* spot2 = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(2));
    ASSERT_NE(spot1, nullptr);
    ASSERT_NE(spot2, nullptr);
    EXPECT_EQ(spot1->getMenuItem().itemID, 3);
    EXPECT_FALSE(spot1->getRingSprite()->isVisible());
    EXPECT_TRUE(spot2->getRingSprite()->isVisible());
    // Two wins of three stars on one spot still total 3, not 6: a replay does not add to the sum.
    EXPECT_EQ(map->getStarLabel()->getString(), "3");
    EXPECT_EQ(map->getGemLabel()->getString(), "1");
}

TEST_F(E2eTest, ProgressSurvivesARestartOnTheSameStore) {
    LevelMap* map = toMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(winSpot(map, 1), nullptr);

    restart();
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getLevelStar(1), 3);
    EXPECT_EQ(data->getPrize(), 1);
    EXPECT_EQ(data->getLastUnlockLevel(), 2);

    // A new process loads again before it takes a touch.
    EXPECT_EQ(find<HomePage>()->getLoadingLabel()->getString(), "LOADING");
    // The steps of toMap() without its launch(), which restart() has already done.
    run().stepSeconds(0.6f);
    run().tap({160, 100});
    settle();
    map = find<LevelMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getShownCurrentSpot(), 2);
    EXPECT_EQ(map->getStarLabel()->getString(), "3");
}
