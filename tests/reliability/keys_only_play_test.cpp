// The whole map by keys alone: the keys-only autoplayer from the home page
// through every level and gate, pressing only the keys a keyboard player has.
// Minutes under the sanitizers, so it runs in the release build (scripts/test);
// the debug suite plays it over the first gate (tests/e2e).
#include <gtest/gtest.h>

#include "app/autoplay_driver.h"
#include "app/game_description.h"
#include "data/user_data.h"
#include "headless_runner.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

TEST(KeysOnlyPlay, WinsEveryLevelWithThreeStarsOpensEveryGateAndUsesTheAnswerDialog) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the release build plays the whole map (scripts/test)";
#endif
    const test_support::TempFolder folder;
    test_support::forgetGameProcess();
    {
        engine::HeadlessRunner run(engine::HeadlessOptions{.dataDir = folder.path()});
        run.launch(gameDescription());
        AutoplayDriver driver(120, 0, true);
        for (uint64_t frame = 0; frame < 60 * 60 * 60 && !driver.finished(); ++frame) {
            driver.beforeFrame(frame);
            run.step(1);
        }
        ASSERT_TRUE(driver.finished());
        EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
        EXPECT_EQ(driver.levelsPlayed(), 110);
        EXPECT_TRUE(driver.answerUsed());
        UserData* data = UserData::getInstance();
        EXPECT_EQ(data->getTotalStar(), 330);
        EXPECT_EQ(data->getLastUnlockLevel(), 120);
    }
    test_support::forgetGameProcess();
}
