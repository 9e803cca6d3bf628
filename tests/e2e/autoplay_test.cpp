// The autoplayer on the headless shell: through the first two gates with
// every level perfect. (The whole map is a separate, longer run.)
#include "app/autoplay_driver.h"
#include "e2e_fixture.h"

TEST_F(E2eTest, AutoplayWinsEveryLevelThroughTheSecondGate) {
    launch();
    run().graphics().setRecording(false);
    AutoplayDriver driver(23);
    uint64_t frame = 0;
    for (; frame < 60 * 60 * 20 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
    }
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    EXPECT_EQ(driver.levelsPlayed(), 21);
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getTotalStar(), 63);
    EXPECT_EQ(data->getLastUnlockLevel(), 24);
    EXPECT_EQ(data->getCostStar(), 54);
}
