// Lighting stars, uncovering hidden stars, the done button and the end of a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/label.h"
#include "engine/transition.h"
#include "map/level_map.h"
#include "play_fixture.h"

namespace {

// Accepts any of the three lighting sounds, since a test that sets no seed cannot know which one
// gets drawn.
bool isBlueLight(const std::string& file) {
    return file == "sfx_game_bule_light_1.mp3" || file == "sfx_game_bule_light_2.mp3" ||
           file == "sfx_game_bule_light_3.mp3";
}

// Counts exact name matches, so a sound played twice shows up as 2. The cast keeps later
// comparisons with plain int values free of signed/unsigned mixing.
int countOf(const std::vector<std::string>& files, const std::string& file) {
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

}  // namespace

TEST_F(PlayTest, StarUnderARingLightsWithItsTagAndDimsWhenTheRingLeaves) {
    playField(4);
    run().audio().clear();
    const float r = ring(0)->getContentSize().width / 2 + 2;  // reach of the ring-radius test
    // Park every ring far away, then bring ring 0 next to star 0.
    for (std::size_t k = 0; k < field()->getRingSprites().size(); ++k) ring(k)->setPosition(-500, -500 - 100.0f * k);
    // With the other stars and the hidden stars moved well away from the parked rings, star 0 is
    // the only one that can change, and the single effect expected below must be its own.
    for (std::size_t k = 1; k < field()->getStarSprites().size(); ++k) star(k)->setPosition(600, 100.0f * k);
    for (const auto& h : field()->getHiddenStarSprites()) h->setPosition(700, 100);
    run().stepSeconds(0.5f);  // let any dimming started by the parking finish
    run().audio().clear();
    EXPECT_EQ(star(0)->getTag(), 0);

    const engine::Vec2 s = star(0)->getPosition();
    ring(0)->setPosition(s.x + r - 0.1f, s.y);
    run().step(1);
    EXPECT_EQ(star(0)->getTag(), 1);
    // One step is enough for the bright child to reach 196, while the sprite's own dot takes
    // longer to fade out and is checked after a further 0.4 s.
    EXPECT_EQ(star(0)->getChildByTag(1)->getOpacity(), 196);
    auto effects = run().audio().effectsPlayed();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(isBlueLight(effects[0]));
    for (const auto& call : run().audio().calls()) {
        EXPECT_FALSE(call.loop);
        EXPECT_EQ(call.pitch, 1.0f);
        EXPECT_EQ(call.pan, 0.0f);
        EXPECT_EQ(call.gain, 1.0f);
    }
    run().stepSeconds(0.4f);
    EXPECT_EQ(star(0)->getOpacity(), 0);  // the dim dot gives way to the bright one
    EXPECT_FLOAT_EQ(star(0)->getChildByTag(1)->getScale(), 1.4f);

    // Staying lit plays nothing more; leaving the reach dims it.
    ring(0)->setPosition(s.x + r + 0.1f, s.y);
    // Tags are refreshed by the frame update, not by setPosition, so a step has to run before the
    // tag is read. The opacities follow later, hence the extra half second.
    run().step(1);
    EXPECT_EQ(star(0)->getTag(), 0);
    run().stepSeconds(0.5f);
    EXPECT_EQ(star(0)->getOpacity(), 255);
    EXPECT_EQ(star(0)->getChildByTag(1)->getOpacity(), 0);
    EXPECT_EQ(run().audio().effectsPlayed().size(), 1u);
}

// Covers the link test apart from the ring radius test. The link runs level from (0,100) to
// (100,100), so a star's distance from it is simply the difference in y while x lies between the
// ends.
TEST_F(PlayTest, StarOnALinkLightsOnlyCloserThanFiveUnitsBetweenTheEnds) {
    playField(1);  // two rings joined by one link
    // The other cases rest on this premise: if spot 1 had no link from ring 0, there would be no
    // segment to measure against.
    ASSERT_EQ(field()->getRings()[0].links, std::vector<int>{1001});
    for (std::size_t k = 1; k < field()->getStarSprites().size(); ++k) star(k)->setPosition(-300, -300);
    ring(0)->setPosition(0, 100);
    ring(1)->setPosition(100, 100);
    struct Case {
        engine::Vec2 star;
        bool lit;
    };
    // The limit is strict: y 104.9 is 4.9 away and lights, y 105 is exactly 5 away and does not.
    // (130,100) lies on the extended line but 30 past the end, so it stays dark, while both end
    // points count as on the link.
    for (const Case& c : {Case{{50, 104.9f}, true}, Case{{50, 105}, false}, Case{{50, 95.1f}, true},
                          Case{{130, 100}, false}, Case{{0, 100}, true}, Case{{100, 100}, true}}) {
        SCOPED_TRACE(testing::Message() << c.star.x << "," << c.star.y);
        star(0)->setPosition(c.star);
        // The same point is put to CheckDot directly and then to the frame update through the tag,
        // so the two answers cannot drift apart unnoticed.
        EXPECT_EQ(field()->CheckDot(c.star), c.lit);
        run().step(1);
        EXPECT_EQ(star(0)->getTag(), c.lit ? 1 : 0);
    }
}

// Muting has to skip the random choice of a lighting sound too, not just the playback, and the
// generator's sequence reveals whether it did.
TEST_F(PlayTest, WithSoundOffNoEffectIsPlayedAndNoRandomNumberDrawn) {
    data()->setSound(false);
    playField(4);
    run().audio().clear();
    // The seed is set after the field is built and before solving, so only draws made while stars
    // light up and the done button appears could shift the sequence.
    engine::seedRandom(99);
    solve();
    run().step(2);
    EXPECT_TRUE(field()->isDoneShown());
    EXPECT_TRUE(run().audio().effectsPlayed().empty());
    // If nothing was drawn, this is the first number of seed 99 and equals the first number after
    // reseeding. A single hidden draw would make it the second number instead.
    const float next = engine::randomUnit();
    engine::seedRandom(99);
    EXPECT_EQ(next, engine::randomUnit());  // the play field drew nothing
}

// A hidden star's visibility works one way here: a link turns it on, and dimming lowers only its
// opacity. Code that wants to know whether it is linked now must read the tag, not isVisible.
TEST_F(PlayTest, HiddenStarsAppearOnALinkAndStayVisibleWhenDimmed) {
    playField(1);
    solve();
    run().step(1);
    int uncovered = 0;
    for (const auto& h : field()->getHiddenStarSprites())
        if (h->getTag() == 1) {
            ++uncovered;
            EXPECT_TRUE(h->isVisible());
            EXPECT_EQ(h->getOpacity(), 128);
        }
    EXPECT_EQ(uncovered, 3);
    EXPECT_EQ(countOf(run().audio().effectsPlayed(), "sfx_game_yellow_light.mp3"), 3);

    // Take the rings away: the hidden stars dim to opacity 0 but stay visible.
    ring(0)->setPosition(-400, -400);
    // Both rings move, because the link between them moves too. Leaving one behind would stretch
    // the link back across the field, where it could still touch a star.
    ring(1)->setPosition(-400, -300);
    // The first step clears the tags and starts the dimming; the 0.6 s that follow let the fade
    // run to its end before the opacity is read.
    run().step(1);
    run().stepSeconds(0.6f);
    for (const auto& h : field()->getHiddenStarSprites()) {
        EXPECT_EQ(h->getTag(), 0);
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->getOpacity(), 0);
    }
}

// The done button counts as shown as soon as the level is solved, but it accepts a press only once
// its fade has nearly finished. The press here lands between those two moments.
TEST_F(PlayTest, SolvedLevelFadesTheDoneButtonInAndIgnoresAPressDuringTheFade) {
    playScene(1);
    run().audio().clear();
    solve();
    run().step(1);
    ASSERT_TRUE(field()->isDoneShown());
    EXPECT_TRUE(field()->getDoneMenu()->isVisible());
    EXPECT_EQ(countOf(run().audio().effectsPlayed(), "sfx_game_done.mp3"), 1);
    EXPECT_EQ(field()->getHintLabel()->getString(), "Tap the green button to complete the level");
    EXPECT_EQ(field()->getHintLabel()->getColor(), engine::Color3B(60, 255, 0));
    EXPECT_TRUE(field()->getDoneGlow()->isVisible());
    ASSERT_NE(field()->getChildByTag(101), nullptr);

    // Released 0.25 s into the fade: opacity still below 250, nothing happens.
    run().step(13);
    // Guards the premise: with a quicker fade the press would be accepted, and the checks below
    // would fail for the wrong reason.
    ASSERT_LT(field()->getDoneMenu()->getOpacity(), 250);
    pressDone();
    run().step(1);
    EXPECT_FALSE(field()->isWon());
    EXPECT_EQ(data()->getLevel(), 1);

    run().stepSeconds(0.3f);
    EXPECT_EQ(field()->getDoneMenu()->getOpacity(), 255);
    EXPECT_EQ(field()->getChildByTag(101)->getOpacity(), 255);
}

// Follows an accepted press to the scene change. Progress is saved during the press itself, before
// any frame runs, while the hand-over waits for the closing animation.
TEST_F(PlayTest, AcceptedPressSavesStarsAndGemAdvancesTheSpotAndEndsAfterSixTenths) {
    // Read before the level is played, so the gem is checked as a gain of one and not against a
    // fixed total.
    const int prize = data()->getPrize();
    playScene(1);
    solve();
    // Half a second takes the button past its fade, so the press below is accepted.
    run().stepSeconds(0.5f);
    int linked = 0;
    // A tag is 1 while the star is linked and 0 otherwise, so the sum is the number of linked
    // hidden stars.
    for (const auto& h : field()->getHiddenStarSprites()) linked += h->getTag();
    ASSERT_EQ(linked, 3);

    // Capturing must begin before the press, because the gameWin line is logged during it.
    captureLog();
    pressDone();
    EXPECT_TRUE(field()->isWon());
    EXPECT_TRUE(logged("GameLayer::gameWin"));
    EXPECT_EQ(data()->getLevelStar(1), 3);
    EXPECT_EQ(data()->getPrize(), prize + 1);
    EXPECT_EQ(data()->getLevel(), 2);
    EXPECT_EQ(data()->getLastUnlockLevel(), 2);
    for (const auto& r : field()->getRingSprites()) EXPECT_FALSE(r->isVisible());

    int frames = 0;
    // The cap of 60 frames makes a hand-over that never comes fail the checks below instead of
    // looping forever.
    while (!logged("GameScene::gameOver") && frames < 60) {
        run().step(1);
        ++frames;
    }
    EXPECT_TRUE(logged("GameLayer::gameOver"));
    EXPECT_GE(frames, 36);  // 0.6 s at 60 frames a second
    EXPECT_LE(frames, 37);
    // The transition is looked for one step after the gameOver line, not in the same frame.
    run().step(1);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
}

// The result counts the hidden stars linked at the moment of the press, not those uncovered at
// some time. One star is uncovered and then moved away, which leaves a result of 2 and the gem
// count as it was.
TEST_F(PlayTest, TwoHiddenStarsOnLinksAtThePressRecordTwoStarsAndNoGem) {
    const int prize = data()->getPrize();
    playField(1);
    solve();
    run().step(1);
    // Move the hidden star that is not under a ring off the link: it was uncovered before.
    engine::Sprite* onLink = nullptr;
    // Picks a hidden star whose centre is farther than half a ring's width from each ring, so only
    // the link can have uncovered it. If several qualify, the last one is used.
    for (const auto& h : field()->getHiddenStarSprites()) {
        bool underRing = false;
        for (const auto& r : field()->getRingSprites())
            underRing = underRing || h->getPosition().distance(r->getPosition()) < r->getContentSize().width / 2;
        if (!underRing) onLink = h.get();
    }
    ASSERT_NE(onLink, nullptr);
    onLink->setPosition(-100, -100);
    run().stepSeconds(0.4f);
    // Still visible although no longer counted: the drop to 2 comes from the current link state.
    EXPECT_TRUE(onLink->isVisible());
    EXPECT_EQ(data()->getStar(), 2);
    pressDone();
    EXPECT_TRUE(field()->isWon());
    EXPECT_EQ(data()->getLevelStar(1), 2);
    EXPECT_EQ(data()->getPrize(), prize);
}

// While the answer shows, the star count is 3 whatever the player achieved. A press then must only
// close the answer, or a result of 2 would be saved as 3.
TEST_F(PlayTest, DonePressedWhileTheAnswerShowsOnlyClosesTheAnswer) {
    playField(1);
    solve();
    // Keep one hidden star off every link, so the real result is 2.
    engine::Sprite* offLink = nullptr;
    for (const auto& h : field()->getHiddenStarSprites()) {
        bool underRing = false;
        for (const auto& r : field()->getRingSprites())
            underRing = underRing || h->getPosition().distance(r->getPosition()) < r->getContentSize().width / 2;
        if (!underRing) offLink = h.get();
    }
    ASSERT_NE(offLink, nullptr);
    offLink->setPosition(-100, -100);
    run().stepSeconds(0.5f);
    ASSERT_EQ(data()->getStar(), 2);

    field()->setShowTip(true);  // the answer was bought while the done button was up
    run().step(2);
    ASSERT_EQ(data()->getStar(), 3);
    pressDone();
    EXPECT_FALSE(field()->isWon());
    // The count returns to the player's own 2 only after the update has run with the answer
    // closed, so the second press comes after these steps.
    run().step(2);
    EXPECT_EQ(data()->getStar(), 2);
    pressDone();
    EXPECT_TRUE(field()->isWon());
    EXPECT_EQ(data()->getLevelStar(1), 2);
}

// Hiding has two stages: the shown flag, glow and hint switch back in the next frame, while the
// menu stays visible until its fade-out ends about 0.3 s later.
TEST_F(PlayTest, BreakingTheSolutionHidesTheDoneButtonAgain) {
    playField(1);
    solve();
    run().stepSeconds(0.4f);
    ASSERT_TRUE(field()->isDoneShown());
    ring(0)->setPosition(-300, -300);
    run().step(1);
    EXPECT_FALSE(field()->isDoneShown());
    EXPECT_FALSE(field()->getDoneGlow()->isVisible());
    EXPECT_EQ(field()->getHintLabel()->getString(), "Drag the ring to link all stars.");
    EXPECT_EQ(field()->getHintLabel()->getColor(), engine::Color3B(62, 200, 255));
    EXPECT_TRUE(field()->getDoneMenu()->isVisible());
    run().stepSeconds(0.32f);
    EXPECT_FALSE(field()->getDoneMenu()->isVisible());
    EXPECT_EQ(field()->getChildByTag(101)->getOpacity(), 0);
}

TEST_F(PlayTest, HintTextOfSpotsTwoAndThreeStaysWhenSolved) {
    for (int spot : {2, 3}) {
        SCOPED_TRACE(spot);
        playField(spot);
        const std::string before = field()->getHintLabel()->getString();
        solve();
        run().step(1);
        // Makes sure the level really is solved; otherwise an unchanged hint would prove nothing.
        ASSERT_TRUE(field()->isDoneShown());
        EXPECT_EQ(field()->getHintLabel()->getString(), before);
        // The glow may have its visible flag set as long as its opacity is 0, so the check fails
        // only when it could be seen.
        EXPECT_FALSE(field()->getDoneGlow()->isVisible() && field()->getDoneGlow()->getOpacity() > 0);
    }
}

// The answer display puts hands in place of the rings and lights every star, yet this must not
// count as solving the level, so no done button may appear.
TEST_F(PlayTest, AnswerDisplayLightsEverythingOffersNoDoneButtonAndClosesAtATouch) {
    playScene(4);
    scene_->showTips();
    run().step(1);
    EXPECT_TRUE(field()->isShowAnswer());
    for (const auto& h : field()->getAnswerHands()) EXPECT_TRUE(h->isVisible());
    for (const auto& r : field()->getRingSprites()) EXPECT_FALSE(r->isVisible());
    for (const auto& s : field()->getStarSprites()) EXPECT_EQ(s->getTag(), 1);
    for (const auto& h : field()->getHiddenStarSprites()) EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(field()->isDoneShown());
    EXPECT_FALSE(field()->getDoneMenu()->isVisible());
    EXPECT_EQ(data()->getStar(), static_cast<int>(field()->getHiddenStarSprites().size()));
    EXPECT_TRUE(field()->getChildByTag(10000)->isVisible());

    // The touch has negative coordinates, away from the field's contents, which shows that closing
    // the answer does not depend on hitting something.
    run().touchDown({-50, -50});
    run().touchUp({-50, -50});
    run().step(1);
    EXPECT_FALSE(field()->isShowAnswer());
    for (const auto& r : field()->getRingSprites()) EXPECT_TRUE(r->isVisible());
    for (const auto& h : field()->getAnswerHands()) EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(field()->getChildByTag(10000)->isVisible());
}

// Runs once without a dialog and once each with the pause dialog (1010) and the share dialog
// (1030) open. The level is solved but not confirmed, so leaving must record nothing.
TEST_F(PlayTest, BackKeyLeavesForTheMapWithoutTouchingProgress) {
    for (int dialog : {0, 1010, 1030}) {
        SCOPED_TRACE(dialog);
        playScene(4);
        solve();
        run().step(1);
        if (dialog == 1010) scene_->gamePause();
        if (dialog == 1030) scene_->gameShare();
        run().stepSeconds(0.2f);
        if (dialog) {
            ASSERT_NE(scene_->getChildByTag(dialog), nullptr);
        }
        run().keyRelease(engine::KEY_ENTER);
        run().step(1);
        EXPECT_FALSE(engine::Director::getInstance()->isInTransition());  // other keys are ignored
        run().keyRelease(engine::KEY_BACK);
        run().step(1);
        // During the change the transition itself is the running scene, and the map is found only
        // through its incoming scene.
        auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_NEAR(fade->getDuration(), 1.0f, 1e-6f);
        ASSERT_FALSE(fade->getInScene()->getChildren().empty());
        bool map = false;
        for (engine::Node* child : fade->getInScene()->getChildren()) map = map || dynamic_cast<LevelMap*>(child);
        EXPECT_TRUE(map);
        // Outlasts the one-second fade, so the next round does not start in the middle of a
        // transition.
        run().stepSeconds(1.1f);
        EXPECT_EQ(data()->getLevel(), 4);
        EXPECT_EQ(data()->getLevelStar(4), 0);
    }
}

// Repeats the generator's draw in the test to predict the file, then checks that the game played
// that file and used up exactly one number.
TEST_F(PlayTest, LightingSoundIsChosenByOneDrawOfTheGenerator) {
    playField(4);
    for (std::size_t k = 0; k < field()->getRingSprites().size(); ++k) ring(k)->setPosition(-500, -500 - 100.0f * k);
    for (std::size_t k = 1; k < field()->getStarSprites().size(); ++k) star(k)->setPosition(600, 100.0f * k);
    for (const auto& h : field()->getHiddenStarSprites()) h->setPosition(700, 100);
    run().stepSeconds(0.5f);
    const engine::Vec2 s = star(0)->getPosition();
    // Ordered by remainder, which is why file 3 comes first: remainder 0 plays file 3, 1 plays
    // file 1 and 2 plays file 2.
    const char* const files[3] = {"sfx_game_bule_light_3.mp3", "sfx_game_bule_light_1.mp3",
                                  "sfx_game_bule_light_2.mp3"};
    bool seen[3] = {false, false, false};
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        // A draw of 0.57, for example, becomes 5, and 5 % 3 is 2, so file 2 is expected.
        const int k = static_cast<int>(engine::randomUnit() * 10);
        const float following = engine::randomUnit();
        // Reseeding rewinds the sequence so that the game draws the same number the prediction
        // used.
        engine::seedRandom(seed);
        run().audio().clear();
        ring(0)->setPosition(s);
        run().step(1);
        ASSERT_EQ(star(0)->getTag(), 1);
        EXPECT_EQ(run().audio().effectsPlayed(), std::vector<std::string>{files[k % 3]});
        EXPECT_EQ(engine::randomUnit(), following);  // exactly one draw
        seen[k % 3] = true;
        // The sound plays only when a star goes from dark to lit, so the ring has to leave and the
        // tag return to 0 before the next seed.
        ring(0)->setPosition(-500, -500);
        run().step(1);
        ASSERT_EQ(star(0)->getTag(), 0);
    }
    // Makes sure the forty seeds reached each of the three files; otherwise a wrong entry could go
    // untested.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(PlayTest, AcceptedPressTurnsAndShrinksThePlayLayerAndCoversTheWindowWithTheDoneLight) {
    playField(1);
    solve();
    run().stepSeconds(0.5f);
    auto* light = dynamic_cast<engine::Sprite*>(field()->getChildByTag(101));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getLocalZOrder(), 0);
    EXPECT_EQ(light->getPosition(), engine::Vec2(win().width / 2, win().height / 2));
    const engine::Size size = light->getContentSize();
    // Taking the larger ratio covers both directions. A 100 by 100 image in a 320 by 480 window
    // needs 4.8; the smaller ratio, 3.2, would leave strips uncovered.
    EXPECT_FLOAT_EQ(light->getScale(), std::max(win().width / size.width, win().height / size.height));
    EXPECT_EQ(field()->getDoneMenu()->getLocalZOrder(), 1);

    pressDone();
    ASSERT_TRUE(field()->isWon());
    EXPECT_EQ(field()->getPlayLayer()->getNumberOfRunningActions(), 1u);
    run().stepSeconds(0.5f);
    // Half of the 180 degree turn is 90. The wide range checks that the turn is well under way
    // without fixing its exact curve.
    EXPECT_GT(field()->getPlayLayer()->getRotation(), 45.0f);
    EXPECT_LT(field()->getPlayLayer()->getRotation(), 135.0f);
    run().stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(field()->getPlayLayer()->getRotation(), 180.0f);
    EXPECT_FLOAT_EQ(field()->getPlayLayer()->getScale(), 0.0f);
    // Without a parent scene the hand-over does nothing; the field stays.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), field()->getParent());
}

// A spot whose level data is empty must build an empty field that survives touches and a tip
// request. Having no stars left to light must not count as solved.
TEST_F(PlayTest, SpotWithoutLevelDataHasNothingToPlayAndNeverCompletes) {
    for (int spot : {131, 500}) {
        SCOPED_TRACE(spot);
        ASSERT_TRUE(data()->getBallMoveByLevel(data()->getTrueLevel(spot)).empty());
        playScene(spot);
        EXPECT_TRUE(field()->getRingSprites().empty());
        EXPECT_TRUE(field()->getStarSprites().empty());
        EXPECT_TRUE(field()->getHiddenStarSprites().empty());
        EXPECT_TRUE(field()->getAnswerHands().empty());
        EXPECT_EQ(field()->getHelpHand(), nullptr);
        run().touchDown({100, 100});
        run().touchMove({150, 150});
        run().touchUp({150, 150});
        scene_->showTips();
        run().step(3);
        EXPECT_FALSE(field()->isDoneShown());
    }
}

// Plays each star animation on its own and samples opacity or scale at set times. Delays and
// durations in GameLayer are pinned by this table, so changing them there means changing it here.
TEST_F(PlayTest, StarAnimationsFollowTheirTimelines) {
    playField(4);
    // Rings near a star would make the frame update start animations of its own and disturb the
    // one being measured.
    for (std::size_t k = 0; k < field()->getRingSprites().size(); ++k) ring(k)->setPosition(-500, -500 - 100.0f * k);
    run().stepSeconds(0.5f);
    using Op = void (GameLayer::*)(engine::Sprite*);
    // One sample: at this time after the call, the chosen node must have this opacity or scale.
    struct Check {
        float at;    // seconds after the call
        int child;   // 0: the sprite itself, else the child tag
        bool scale;  // scale instead of opacity
        float value;
    };
    struct Case {
        const char* name;
        Op before, op;  // `before` settles the sprite first (may be null)
        bool hiddenStar;
        std::vector<Check> checks;
    };
    // The row {0.45f, 1, true, 1.4f} reads: 0.45 s after the call, child 1 has scale 1.4. The two
    // hiding cases first run the matching showing animation, so they start from a fully lit
    // sprite.
    const std::vector<Case> cases = {
        {"ShowDot",
         nullptr,
         &GameLayer::ShowDotAction,
         false,
         {{0, 1, false, 196},
          {0.05f, 1, true, 1.0f},
          {0.05f, 2, false, 0},
          {0.15f, 0, false, 0},
          {0.45f, 1, true, 1.4f},
          {0.4f, 2, false, 128},
          {0.8f, 2, false, 0}}},
        {"HideDot",
         &GameLayer::ShowDotAction,
         &GameLayer::HideDotAction,
         false,
         {{0.05f, 1, true, 1.4f},
          {0.35f, 1, true, 1.0f},
          {0.35f, 0, false, 255},
          {0.35f, 2, false, 0},
          {0.45f, 1, false, 0}}},
        {"ShowStar",
         nullptr,
         &GameLayer::ShowStarAction,
         true,
         {{0, 0, false, 128},
          {0.05f, 1, false, 0},
          {0.35f, 1, false, 196},
          {0.4f, 2, false, 128},
          {0.8f, 2, false, 0}}},
        {"HideStar",
         &GameLayer::ShowStarAction,
         &GameLayer::HideStarAction,
         true,
         {{0.05f, 1, false, 196},
          {0.25f, 0, false, 128},
          {0.25f, 2, false, 0},
          {0.35f, 1, false, 0},
          {0.55f, 0, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* s = c.hiddenStar ? hidden(0) : star(0);
        ASSERT_EQ(s->getTag(), 0);  // unlinked: the update leaves it alone
        if (c.before) {
            (field()->*c.before)(s);
            run().stepSeconds(1.0f);
        }
        (field()->*c.op)(s);
        // Frames only run forwards, but the table is not in time order (ShowDot lists 0.45 before
        // 0.4), so a sorted copy is walked.
        std::vector<Check> checks = c.checks;
        std::stable_sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });
        int frame = 0;
        for (const Check& k : checks) {
            // Adding 0.5 rounds to the nearest frame: 0.35 s gives 21. Plain truncation could
            // yield 20 if the product came out just below 21.
            while (frame < static_cast<int>(k.at * 60 + 0.5f)) {
                run().step(1);
                ++frame;
            }
            SCOPED_TRACE(testing::Message() << k.at << " s, child " << k.child);
            engine::Node* n = k.child ? s->getChildByTag(k.child) : s;
            if (k.scale)
                EXPECT_NEAR(n->getScale(), k.value, 1e-3f);
            else
                EXPECT_NEAR(n->getOpacity(), k.value, 8.0f);  // within one frame of a fade
        }
        // Lets the animation finish, since the next case may use the same sprite.
        run().stepSeconds(1.0f);
    }
}

// After the first press the current spot is already 2 while the field still shows spot 1. A second
// press that was accepted would save a result for spot 2, move on again and add another gem.
TEST_F(PlayTest, SecondPressDuringTheClosingAnimationChangesNothing) {
    const int prize = data()->getPrize();
    playScene(1);
    solve();
    run().stepSeconds(0.5f);
    pressDone();
    ASSERT_TRUE(field()->isWon());
    ASSERT_EQ(data()->getLevel(), 2);
    // Five frames, and the two after the press, stay well within the 0.6 s closing animation, so
    // the field is still there to receive the tap.
    run().step(5);
    pressDone();  // an impatient second tap, before the hand-over
    run().step(2);
    EXPECT_EQ(data()->getLevel(), 2);
    EXPECT_EQ(data()->getLastUnlockLevel(), 2);
    EXPECT_EQ(data()->getLevelStar(1), 3);
    EXPECT_EQ(data()->getLevelStar(2), 0);
    EXPECT_EQ(data()->getPrize(), prize + 1);
}
