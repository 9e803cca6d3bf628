// The autoplayer on the headless shell: the whole map, every level perfect.
#include "app/autoplay_driver.h"
#include "e2e_fixture.h"

TEST_F(E2eTest, AutoplayWinsEveryLevelOfTheMap) {
    launch();
    AutoplayDriver driver;
    // The limit of 216000 steps makes a stuck driver fail the check below instead of hanging the
    // test. The driver acts before each step, so the step carries out what it did.
    for (uint64_t frame = 0; frame < 60 * 60 * 60 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    EXPECT_EQ(driver.levelsPlayed(), 110);
    UserData* data = UserData::getInstance();
    // 3 stars for each of the 110 levels, and below one gem for each.
    EXPECT_EQ(data->getTotalStar(), 330);
    EXPECT_EQ(data->getLastUnlockLevel(), 120);
    EXPECT_EQ(data->getCostStar(), 270);
    EXPECT_EQ(data->getPrize(), 110);
}

TEST_F(E2eTest, AutoplayEarnsTheStarsAGateAsksForByReplaying) {
    // Spots 1..10 won with 2 stars each: 20 of the 26 stars the first gate asks for.
    seedProgress(11, 2);
    launch();
    AutoplayDriver driver(12);
    for (uint64_t frame = 0; frame < 60 * 60 * 20 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    UserData* data = UserData::getInstance();
    // Six more stars would satisfy the gate, yet all ten spots are expected to end at 3.
    for (int spot = 1; spot <= 10; ++spot) EXPECT_EQ(data->getLevelStar(spot), 3) << spot;
    EXPECT_GE(data->getLastUnlockLevel(), 12);
}

TEST_F(E2eTest, AutoplayResumesAPausedLevelAndPlaysOn) {
    ASSERT_NE(playSpot(toMap(), 1), nullptr);
    // Opens the pause dialog before the driver exists, so the driver starts on a screen it did not
    // open itself.
    run().tap({30, win().height - 30});
    ASSERT_NE(find<GameScene>()->getChildByTag(1010), nullptr);
    AutoplayDriver driver(2);
    for (uint64_t frame = 0; frame < 60 * 60 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    EXPECT_EQ(UserData::getInstance()->getLevelStar(1), 3);
    EXPECT_EQ(UserData::getInstance()->getLevelStar(2), 3);
}

TEST_F(E2eTest, AutoplayReplaysAnOpenLevelShortOfThreeStars) {
    // Spots 1..7 open, all perfect but spot 6 with one star.
    seedProgress(8, 3);
    // Must follow seedProgress, which writes 3 stars for this spot too; both come before the
    // launch so the game starts from them.
    seed({{"levelStar6", 1}});
    launch();
    AutoplayDriver driver(8);
    for (uint64_t frame = 0; frame < 60 * 60 * 10 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    // Spot 6 must be raised from 1 star to 3 even though later spots are already open.
    EXPECT_EQ(UserData::getInstance()->getLevelStar(6), 3);
    EXPECT_EQ(UserData::getInstance()->getLevelStar(8), 3);
}

TEST_F(E2eTest, AutoplayGivesUpOnAScreenThatNeverMovesOn) {
    launch();
    // A screen the autoplayer knows nothing of: nothing it does changes it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    AutoplayDriver driver;
    // 7200 steps are only the outer limit: the driver has to give up by itself before them, or
    // finished() is still false below.
    for (uint64_t frame = 0; frame < 60 * 60 * 2 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    ASSERT_TRUE(driver.finished());
    // Giving up has its own exit code, unlike the 0 of the winning runs, and a message that names
    // the reason.
    EXPECT_EQ(driver.exitCode(), 2);
    EXPECT_NE(driver.failure().find("no progress on this screen"), std::string::npos) << driver.failure();
}
