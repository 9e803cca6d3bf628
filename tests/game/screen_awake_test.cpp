// The screen is kept on while a level is played: asked for as the level
// enters, let go while its pause dialog shows, asked for again on resume,
// and let go when the level is left.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/game_pause.h"
#include "engine/screen_awake.h"
#include "play_fixture.h"
#include "scenes/node_tags.h"

namespace {

class ScreenAwakeTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        engine::setScreenKeeper([this](bool on) { asked.push_back(on); });
    }
    void TearDown() override {
        engine::setScreenKeeper(nullptr);
        PlayTest::TearDown();
    }
    std::vector<bool> asked;
};

TEST_F(ScreenAwakeTest, OnWhileALevelIsPlayedOffWhilePausedAndOnceLeft) {
    GameScene* game = playScene(1);
    EXPECT_EQ(asked, std::vector<bool>{true});
    game->gamePause();
    run().step(2);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    auto* pause = dynamic_cast<GamePause*>(game->getChildByTag(kPauseDialogTag));
    ASSERT_NE(pause, nullptr);
    pause->onResume();
    run().stepSeconds(1.5f);  // it fades out, then leaves
    EXPECT_EQ(game->getChildByTag(kPauseDialogTag), nullptr);
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));

    game->gamePause();
    run().step(2);
    start(engine::Scene::create());  // left from the pause dialog: the level goes, and its dialog with it
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
