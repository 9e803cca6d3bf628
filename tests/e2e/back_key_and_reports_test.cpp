// The back key on every screen, and the analytics reports of one play.
#include "dialogs/game_pause.h"
#include "e2e_fixture.h"

TEST_F(E2eTest, BackKeyOnEveryScreen) {
    launch();
    auto* home = find<HomePage>();
    ASSERT_NE(home, nullptr);
    // Works while loading: shows the warning, then hides it.
    run().keyRelease(engine::KEY_BACK);
    EXPECT_EQ(home->getWarnLayer()->getChildrenCount(), 3u);
    run().keyRelease(engine::KEY_BACK);
    EXPECT_EQ(home->getWarnLayer()->getChildrenCount(), 0u);
    run().keyRelease(engine::KEY_ENTER);
    EXPECT_EQ(home->getWarnLayer()->getChildrenCount(), 0u);

    // The close button hides it as well; a touch beside the warning still plays.
    run().stepSeconds(0.6f);
    run().keyRelease(engine::KEY_BACK);
    run().tap({270, win().height / 2 + 108});
    run().step(1);
    EXPECT_EQ(home->getWarnLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());

    // Map -> home, which no longer loads.
    run().tap({160, 60});
    settle();
    ASSERT_NE(find<LevelMap>(), nullptr);
    run().keyRelease(engine::KEY_BACK);
    settle();
    home = find<HomePage>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    run().tap({160, 60});
    settle();
    LevelMap* map = find<LevelMap>();
    ASSERT_NE(map, nullptr);
    run().stepSeconds(0.6f);

    // Game -> map, also with the pause dialog open.
    ASSERT_NE(playSpot(map, 1), nullptr);
    run().keyRelease(engine::KEY_BACK);
    settle();
    map = find<LevelMap>();
    ASSERT_NE(map, nullptr);
    run().stepSeconds(0.6f);
    ASSERT_NE(playSpot(map, 1), nullptr);
    run().tap({30, win().height - 30});
    ASSERT_NE(dynamic_cast<GamePause*>(find<GameScene>()->getChildByTag(1010)), nullptr);
    run().keyRelease(engine::KEY_BACK);
    settle();
    map = find<LevelMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(UserData::getInstance()->getLevelStar(1), 0);
    run().stepSeconds(0.6f);

    // Result -> map.
    ASSERT_NE(winSpot(map, 1), nullptr);
    run().keyRelease(engine::KEY_BACK);
    settle();
    EXPECT_NE(find<LevelMap>(), nullptr);

    // Home's confirm button ends the program.
    run().keyRelease(engine::KEY_BACK);
    settle();
    run().keyRelease(engine::KEY_BACK);
    run().tap({160, win().height / 2 - 60});
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(E2eTest, OnePlayReportsItsMissionsInOrder) {
    GameOver* result = winSpot(toMap(), 1);
    ASSERT_NE(result, nullptr);
    std::vector<std::string> seen;
    for (const auto& r : reports_.reports)
        seen.push_back(r.kind + " " + r.name + (r.detail.empty() ? "" : " " + r.detail));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].rfind("start ", 0), 0u);
    EXPECT_EQ(reports_.reports[0].detail, "GooglePlay");
    EXPECT_EQ(reports_.reports[0].name.size(), 32u);
    EXPECT_EQ(reports_.reports[1].kind, "account");
    EXPECT_EQ(reports_.reports[1].name, analytics::getDeviceId());
    EXPECT_EQ(seen[2], "missionBegin Lv.1");
    EXPECT_EQ(seen[3], "missionBegin PLv.1");
    EXPECT_EQ(seen[4], "missionCompleted Lv.1");
    EXPECT_EQ(seen[5], "missionCompleted PLv.1");

    // Spot 12 is level 11; a play left through the pause dialog ends no mission.
    reports_.reports.clear();
    UserData::getInstance()->setLastUnlockLevel(12);
    run().tap(buttons(result)[3]->getPosition());
    settle();
    run().stepSeconds(0.6f);
    ASSERT_NE(playSpot(find<LevelMap>(), 12), nullptr);
    run().tap({30, win().height - 30});
    run().stepSeconds(0.7f);
    run().tap({win().width / 2, win().height / 2 - 75});
    settle();
    ASSERT_EQ(reports_.reports.size(), 2u);
    EXPECT_EQ(reports_.reports[0].name, "Lv.11");
    EXPECT_EQ(reports_.reports[1].name, "PLv.11");
}
