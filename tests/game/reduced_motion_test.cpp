// Less motion on the play field: the done button fully shown one frame after
// the level is solved (and a press then counts), the closing turn and shrink
// at their end state with the result still 0.6 s after the press, the answer
// button's nudge without its wiggle and pulse, and the spot-1 hand moving.
#include <gtest/gtest.h>

#include "engine/motion.h"
#include "play_fixture.h"
#include "scenes/node_tags.h"

namespace {

class LessMotionPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        engine::setReducedMotion(true);
    }
    void TearDown() override {
        engine::setReducedMotion(false);
        PlayTest::TearDown();
    }
};

}  // namespace

TEST_F(LessMotionPlayTest, DoneIsFullyShownAfterOneFrameAndTheFinishIsAtItsEndState) {
    playScene(1);
    ASSERT_NE(field()->getHelpHand(), nullptr);
    const engine::Vec2 handAt = field()->getHelpHand()->getPosition();
    run().stepSeconds(1.0f);
    EXPECT_NE(field()->getHelpHand()->getPosition(), handAt);  // the hand still shows the move

    solve();
    run().step(1);
    ASSERT_TRUE(field()->isDoneShown());
    run().step(1);
    EXPECT_EQ(field()->getDoneMenu()->getOpacity(), 255);
    EXPECT_EQ(field()->getDoneGlow()->getNumberOfRunningActions(), 0u);  // the spot-1 glow does not blink

    captureLog();
    pressDone();
    EXPECT_TRUE(field()->isWon());
    EXPECT_EQ(data()->getLevelStar(1), 3);
    run().step(1);
    EXPECT_FLOAT_EQ(field()->getPlayLayer()->getRotation(), 180.0f);
    EXPECT_FLOAT_EQ(field()->getPlayLayer()->getScale(), 0.0f);
    run().stepSeconds(0.5f);
    EXPECT_FALSE(logged("GameLayer::gameOver"));
    run().stepSeconds(0.1f);
    EXPECT_TRUE(logged("GameLayer::gameOver"));
}

TEST_F(LessMotionPlayTest, TheAnswerButtonsNudgeIsItsImageAlone) {
    playScene(4);
    engine::Node* button = scene_->getChildByTag(kButtonMenuTag)->getChildByTag(kAnswerButtonTag);
    engine::Node* glow = scene_->getChildByTag(kAnswerGlowTag);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(glow, nullptr);
    const uint8_t glowOpacity = glow->getOpacity();
    const float glowScale = glow->getScale();
    scene_->tipPlayer();
    EXPECT_TRUE(scene_->isTipHighlighted());
    run().stepSeconds(0.3f);
    EXPECT_EQ(button->getActionByTag(kWiggleActionTag), nullptr);
    EXPECT_FLOAT_EQ(button->getRotation(), 0.0f);
    EXPECT_EQ(glow->getActionByTag(kGlowActionTag), nullptr);
    EXPECT_EQ(glow->getOpacity(), glowOpacity);
    EXPECT_FLOAT_EQ(glow->getScale(), glowScale);
}
