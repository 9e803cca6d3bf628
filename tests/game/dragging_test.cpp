// Picking, dragging and releasing rings; the spot-1 hand and the 60 s hint.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action.h"
#include "play_fixture.h"

namespace {

constexpr int kFps = 60;

}  // namespace

// A ring can be picked when the touch is less than one image width from its centre. If several
// qualify, the order of the rings decides and not the distance.
TEST_F(PlayTest, TouchPicksTheFirstRingWithinStrictlyOneImageWidth) {
    playField(1);
    const float w = ring(0)->getContentSize().width;
    ring(0)->setPosition(100, 300);
    ring(1)->setPosition(100 + w / 4, 300);

    // Between the two rings and closer to the second: the first in ring order wins.
    run().touchDown({100 + w / 5, 300});
    // The touch is w/5 from ring 0 and only w/20 from ring 1, yet ring 0 is picked because it
    // comes first.
    EXPECT_EQ(field()->getDraggedRing(), ring(0));
    run().touchUp({100 + w / 5, 300});

    // Move ring 1 out of the way and probe the reach of ring 0 alone.
    ring(1)->setPosition(250, 100);
    struct Case {
        engine::Vec2 touch;
        bool picked;
    };
    // A distance of exactly w misses and 0.01 less hits. The first miss comes right after ring 0
    // was dragged, so it also shows that a new touch drops the old reference.
    for (const Case& c : {Case{{100 + w, 300}, false}, Case{{100, 300 - w}, false}, Case{{100 + w - 0.01f, 300}, true},
                          Case{{100, 300}, true}}) {
        SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
        run().touchDown(c.touch);
        EXPECT_EQ(field()->getDraggedRing(), c.picked ? ring(0) : nullptr);
        run().touchUp(c.touch);
    }
}

TEST_F(PlayTest, PickedRingBrightensAndFadesBackOnRelease) {
    playField(4);
    const engine::Vec2 at = ring(0)->getPosition();
    run().touchDown(at);
    // 0.45 s is enough for the fade to finish. The ring goes from its resting opacity of 169 to
    // 255, and its child with tag 1 from 0 to 255, and both return after the release.
    run().stepSeconds(0.45f);
    EXPECT_EQ(ring(0)->getOpacity(), 255);
    EXPECT_EQ(ring(0)->getChildByTag(1)->getOpacity(), 255);
    run().touchUp(at);
    run().stepSeconds(0.45f);
    EXPECT_EQ(ring(0)->getOpacity(), 169);
    EXPECT_EQ(ring(0)->getChildByTag(1)->getOpacity(), 0);
    // The reference stays until the next touch begins.
    EXPECT_EQ(field()->getDraggedRing(), ring(0));
}

// The finger rarely lands on the centre of a ring. The ring keeps that distance if its centre is
// to the right of the finger, but its centre snaps to the finger's x if it was to the left. The
// vertical distance is kept both ways.
TEST_F(PlayTest, GrabOffsetKeepsLeftAndVerticalDistanceButDropsRightDistance) {
    playField(4);
    struct Case {
        float grabDx, grabDy;  // finger minus ring centre
        float ringDx, ringDy;  // ring centre minus finger while dragged
    };
    // Grabbed at (7, -4) from the centre, the ring then follows at (0, 4) from the finger: the 7
    // is dropped and the -4 is kept. Grabbed at (-10, 6) it follows at (10, -6), with both parts
    // kept.
    for (const Case& c : {Case{-10, 0, 10, 0}, Case{10, 0, 0, 0}, Case{-10, 6, 10, -6}, Case{7, -4, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.grabDx << "," << c.grabDy);
        ring(0)->setPosition(150, 300);
        // The other rings are parked near the lower left corner, so that they do not lie where the
        // test drags ring 0.
        for (std::size_t k = 1; k < field()->getRingSprites().size(); ++k) ring(k)->setPosition(10, 10 + 5.0f * k);
        run().touchDown({150 + c.grabDx, 300 + c.grabDy});
        ASSERT_EQ(field()->getDraggedRing(), ring(0));
        for (const engine::Vec2& p : {engine::Vec2(120, 250), engine::Vec2(200, 400)}) {
            run().touchMove(p);
            EXPECT_FLOAT_EQ(ring(0)->getPositionX(), p.x + c.ringDx);
            EXPECT_FLOAT_EQ(ring(0)->getPositionY(), p.y + c.ringDy);
        }
        run().touchUp({200, 400});
    }
}

TEST_F(PlayTest, RingIsHeldAtTheRightEdgeOnly) {
    playField(4);
    ring(0)->setPosition(150, 300);
    for (std::size_t k = 1; k < field()->getRingSprites().size(); ++k) ring(k)->setPosition(10, 10 + 5.0f * k);
    // Grabbed exactly at its centre, so there is no offset and the ring's position should equal
    // the finger's unless the edge holds it.
    run().touchDown({150, 300});
    struct Case {
        engine::Vec2 to, expected;
    };
    // Only x above 320 is held back: 400 becomes 320. The left, lower and upper sides let the ring
    // leave, and 320 itself is allowed.
    for (const Case& c : {Case{{400, 300}, {320, 300}}, Case{{150, -50}, {150, -50}}, Case{{-50, 300}, {-50, 300}},
                          Case{{150, 700}, {150, 700}}, Case{{320, 10}, {320, 10}}}) {
        run().touchMove(c.to);
        EXPECT_EQ(ring(0)->getPosition(), c.expected);
    }
    run().touchUp({0, 0});
}

TEST_F(PlayTest, TouchThatPicksNothingMovesNothing) {
    playField(4);
    std::vector<engine::Vec2> before;
    for (const auto& r : field()->getRingSprites()) before.push_back(r->getPosition());
    run().touchDown({-200, -200});
    EXPECT_EQ(field()->getDraggedRing(), nullptr);
    // The move crosses the field with no ring picked. A drag handler that relied on a ring being
    // there would fail here.
    run().touchMove({100, 100});
    run().touchUp({100, 100});
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(ring(k)->getPosition(), before[k]);
}

TEST_F(PlayTest, SpotOneHandStartsJustAfterATenthOfASecondAndAfterEveryRelease) {
    playField(1);  // one frame has run
    engine::Sprite* hand = field()->getHelpHand();
    // playField() has already run one frame, so counting starts at 1. The limit of 30 ends the
    // loop if the hand never starts.
    int frames = 1;
    while (hand->getNumberOfRunningActions() == 0 && frames < 30) {
        run().step(1);
        ++frames;
    }
    // The hand timer passes 0.1 s on the seventh frame and the hand starts on the eighth check at the latest.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);

    run().stepSeconds(0.3f);
    EXPECT_GT(hand->getOpacity(), 0);

    // A touch fades it out and stops its loop; it returns 0.1 s after the finger lifts.
    run().touchDown({300, 20});
    // Long enough for the fade-out to end, after which the hand must have no action left that
    // could light it again.
    run().stepSeconds(0.4f);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    // Ten times the normal delay passes with the finger down, so the delay must start counting at
    // the release and not at the touch.
    run().stepSeconds(1.0f);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);  // not while the finger is down
    run().touchUp({300, 20});
    // Nine frames: the 0.1 s delay and a few frames to spare.
    run().stepSeconds(0.15f);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayTest, SpotOneHandTravelsAtAQuarterWindowPerSecondWithAMinimum) {
    struct Case {
        float distance, seconds;
    };
    // The speed is 80 a second, so 160 takes 2 s and 120 takes 1.5 s. A distance of 40 would take
    // 0.5 s and 24 would take 0.3 s, and both are raised to the minimum of 0.6 s.
    for (const Case& c : {Case{40, 0.6f}, Case{160, 2.0f}, Case{24, 0.6f}, Case{120, 1.5f}}) {
        SCOPED_TRACE(c.distance);
        playField(1);
        const engine::Vec2 b = field()->getStars().front();
        const engine::Vec2 a(b.x, b.y + c.distance);
        // The hand travels from ring 0 to the first star, so placing the ring straight above the
        // star sets the distance.
        ring(0)->setPosition(a);
        engine::Sprite* hand = field()->getHelpHand();
        // Count the frames the fingertip spends between A and B.
        int moving = 0;
        bool started = false, arrived = false;
        for (int i = 0; i < 5 * kFps && !arrived; ++i) {
            run().step(1);
            const engine::Vec2 p = hand->getPosition();
            // Counting begins once the hand has been exactly at A, which leaves out the frames
            // before it takes up its starting place.
            started = started || p == a;
            if (p == b)
                arrived = true;
            else if (started && p.y < a.y && p.y > b.y)
                ++moving;
        }
        EXPECT_TRUE(arrived);
        // 2 s are 120 frames. The margin of 1.5 allows for frames that fall on either end of the
        // trip and are not counted.
        EXPECT_NEAR(moving, c.seconds * kFps, 1.5);
        EXPECT_EQ(hand->getPositionX(), b.x);
    }
}

TEST_F(PlayTest, AnswerButtonHintFiresOnceAfterSixtySecondsAndAgainOnlyAfterReset) {
    // Thousands of frames run here and the test reads nothing that was drawn, so recording is
    // switched off.
    run().graphics().setRecording(false);
    playScene(5);
    // 59 s must be too early and 61 s enough, which brackets the 60 s limit without depending on
    // the exact frame.
    run().step(59 * kFps);
    EXPECT_FALSE(scene_->isTipHighlighted());
    run().step(2 * kFps);
    EXPECT_TRUE(scene_->isTipHighlighted());
    EXPECT_TRUE(field()->isHintGiven());
    // Firing sets the timer back to 0 and marks the hint as given. That mark has to keep the timer
    // still, as the 70 s below check.
    EXPECT_FLOAT_EQ(field()->getHintTimer(), 0);
    engine::Node* button = scene_->getChildByTag(100)->getChildByTag(101);
    EXPECT_NE(button->getActionByTag(200), nullptr);
    EXPECT_NE(scene_->getChildByTag(300)->getActionByTag(201), nullptr);

    // The timer stays stopped: nothing more fires until the reset.
    run().step(70 * kFps);
    EXPECT_FLOAT_EQ(field()->getHintTimer(), 0);

    // Clears both the highlight and the mark, so a full new 60 s has to pass before the hint comes
    // again.
    scene_->resetTipPlayer();
    EXPECT_FALSE(scene_->isTipHighlighted());
    EXPECT_FALSE(field()->isHintGiven());
    run().step(59 * kFps);
    EXPECT_FALSE(scene_->isTipHighlighted());
    run().step(2 * kFps);
    EXPECT_TRUE(scene_->isTipHighlighted());
}

TEST_F(PlayTest, HintsStandStillWhileTheDoneButtonIsOffered) {
    run().graphics().setRecording(false);
    playScene(5);
    solve();
    run().step(1);
    ASSERT_TRUE(field()->isDoneShown());
    const float timer = field()->getHintTimer();
    // 65 s would be enough to fire the hint if the timer were running, so an unchanged timer shows
    // that it is really held.
    run().step(65 * kFps);
    EXPECT_FLOAT_EQ(field()->getHintTimer(), timer);
    EXPECT_FALSE(scene_->isTipHighlighted());
}

TEST_F(PlayTest, AnswerButtonPressedEarlyHighlightsWithoutWiggleOrGlow) {
    playScene(5);
    captureLog();
    scene_->gameShare();
    EXPECT_TRUE(logged("GameScene::gameShare"));
    EXPECT_TRUE(scene_->isTipHighlighted());
    EXPECT_NE(scene_->getChildByTag(1030), nullptr);
    // Time for a wiggle or glow to show itself. The next test finds the button turned after only
    // 0.3 s of the pulse.
    run().stepSeconds(0.5f);
    auto* button = dynamic_cast<engine::MenuItemImage*>(scene_->getChildByTag(100)->getChildByTag(101));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getRotation(), 0);
    EXPECT_EQ(button->getActionByTag(200), nullptr);
    EXPECT_EQ(scene_->getChildByTag(300)->getOpacity(), 0);
    auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    ASSERT_NE(image, nullptr);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    EXPECT_EQ(image->getTexture(), cache->getTextureForKey("game_btn_share_light.png"));

    scene_->resetTipPlayer();
    // Fetched again after the reset, so the check looks at the image the button shows now and not
    // at the one from before.
    image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    EXPECT_EQ(image->getTexture(), cache->getTextureForKey("game_btn_share.png"));
    EXPECT_FALSE(scene_->isTipHighlighted());
}

TEST_F(PlayTest, AnswerButtonPressedDuringThePulseFreezesIt) {
    playScene(5);
    scene_->tipPlayer();
    // The glow lasts about 0.4 s and the wiggle about 2 s, so both are under way at this point.
    run().stepSeconds(0.3f);  // mid-pulse: the glow is lit and the button turned
    engine::Node* button = scene_->getChildByTag(100)->getChildByTag(101);
    engine::Node* glow = scene_->getChildByTag(300);
    ASSERT_NE(button->getRotation(), 0);
    scene_->gameShare();
    // Read after gameShare(), since these are the values at which the glow has to stand still. The
    // button, by contrast, goes straight back to 0.
    const uint8_t opacity = glow->getOpacity();
    const float scale = glow->getScale();
    EXPECT_GT(opacity, 0);
    run().stepSeconds(1.0f);
    EXPECT_EQ(button->getRotation(), 0);
    EXPECT_EQ(glow->getOpacity(), opacity);
    EXPECT_EQ(glow->getScale(), scale);
}

TEST_F(PlayTest, PauseDialogLeavesThePlayFieldRunning) {
    playScene(5);
    solve();
    run().step(1);
    ASSERT_TRUE(field()->isDoneShown());
    // Moving one ring far off is enough to unsolve the field. The others keep their solved places,
    // so putting ring 0 back later completes the solution again.
    ring(0)->setPosition(-300, -300);  // unsolve, so the hint timer runs again
    run().stepSeconds(0.5f);
    ASSERT_FALSE(field()->isDoneShown());
    captureLog();
    scene_->gamePause();
    EXPECT_TRUE(logged("GameScene::gamePause"));
    ASSERT_NE(scene_->getChildByTag(1010), nullptr);
    const float before = field()->getHintTimer();
    run().stepSeconds(1.0f);
    // One second under the open dialog must add one second to the timer. The margin of 0.05 is
    // three frames.
    EXPECT_NEAR(field()->getHintTimer() - before, 1.0f, 0.05f);
    // Solving beneath the dialog still offers the done button.
    ring(0)->setPosition(field()->getAnswerRings()[0].position);
    run().step(1);
    EXPECT_TRUE(field()->isDoneShown());
}

TEST_F(PlayTest, AnswerButtonWigglesAndGlowsTogetherOnceEveryThirtyTwoSeconds) {
    run().graphics().setRecording(false);
    playScene(5);
    scene_->tipPlayer();
    engine::Node* button = scene_->getChildByTag(100)->getChildByTag(101);
    engine::Node* glow = scene_->getChildByTag(300);
    float maxRotation = 0, minRotation = 0, maxScale = 0;
    // -1 stands for not seen. A value that is never set stays there and fails its check below.
    int lastTurned = -1, lastLit = -1, firstTurnedAgain = -1, firstLitAgain = -1;
    for (int frame = 1; frame <= 33 * kFps; ++frame) {
        run().step(1);
        const bool turned = button->getRotation() != 0;
        const bool lit = glow->getOpacity() > 0;
        // The split at 30 s lies in the quiet stretch between the two rounds, so the last frames
        // of the first round and the first frames of the second cannot mix.
        if (frame < 30 * kFps) {
            maxRotation = std::max(maxRotation, button->getRotation());
            minRotation = std::min(minRotation, button->getRotation());
            maxScale = std::max(maxScale, glow->getScale());
            if (turned) lastTurned = frame;
            if (lit) lastLit = frame;
        } else {
            if (turned && firstTurnedAgain < 0) firstTurnedAgain = frame;
            if (lit && firstLitAgain < 0) firstLitAgain = frame;
        }
    }
    EXPECT_NEAR(maxRotation, 15.0f, 0.01f);
    EXPECT_NEAR(minRotation, -15.0f, 0.01f);
    EXPECT_NEAR(maxScale, 1.5f, 0.01f);
    EXPECT_NEAR(lastTurned, 2.1 * kFps, 1.5);  // five swings and the 0.1 s return
    // 0.4 s is frame 24, while the wiggle goes on to frame 126. The two start together but do not
    // end together.
    EXPECT_NEAR(lastLit, 0.4 * kFps, 1.5);
    // 32.1 s is frame 1926, which is 30 s after the wiggle came to rest at 2.1 s. The glow has to
    // wait for the same frame, although it went dark much earlier.
    EXPECT_NEAR(firstTurnedAgain, 32.1 * kFps, 1.5);
    EXPECT_NEAR(firstLitAgain, 32.1 * kFps, 1.5);
}

TEST_F(PlayTest, TouchOnAHeadUpButtonAlsoReachesThePlayField) {
    playScene(5);
    scene_->showTips();
    run().step(1);
    ASSERT_TRUE(field()->isShowAnswer());
    // A single tap has two effects: the button opens the dialog with tag 1010, and the play field
    // hears the same touch and stops showing the answer.
    run().tap({30, win().height - 30});  // the pause button
    run().step(1);
    EXPECT_NE(scene_->getChildByTag(1010), nullptr);
    EXPECT_FALSE(field()->isShowAnswer());
}
