// Play without dragging, end to end: the keys-only autoplayer over the first
// gate, a ring picked up by keys among close neighbours, and tap to move.
#include "app/autoplay_driver.h"
#include "data/tap_to_move.h"
#include "e2e_fixture.h"
#include "engine/focus.h"

namespace {

engine::Focus& focus() { return engine::Director::getInstance()->getEventDispatcher()->getFocus(); }

}  // namespace

TEST_F(E2eTest, KeysAlonePlayOverTheFirstGateAndBuyAnAnswerInItsDialog) {
    launch();
    AutoplayDriver driver(12, 0, true);
    bool shown = false;
    for (uint64_t frame = 0; frame < 60 * 60 * 20 && !driver.finished(); ++frame) {
        driver.beforeFrame(frame);
        run().step(1);
        // A touch would hide the ring: once shown, it stays, so no touch came.
        if (shown) {
            ASSERT_TRUE(focus().isShown()) << "a touch at frame " << frame;
        }
        shown = focus().isShown();
    }
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitCode(), 0) << driver.failure();
    UserData* data = UserData::getInstance();
    for (int spot = 1; spot <= 12; ++spot) {
        if (!data->isSpecialLevel(spot)) {
            EXPECT_EQ(data->getLevelStar(spot), 3) << spot;
        }
    }
    EXPECT_GT(data->getLastUnlockLevel(), 12);  // the gate at 11 opened by Enter
    EXPECT_TRUE(driver.answerUsed());
}

TEST_F(E2eTest, EnterPicksExactlyTheFocusedRingAndTheArrowsMoveItAsAFingerWould) {
    seedProgress(4, 3);
    GameLayer* field = playSpot(toMap(), 3);
    ASSERT_NE(field, nullptr);
    const auto& rings = field->getRingSprites();
    ASSERT_GE(rings.size(), 2u);
    // The second ring laid over the first: a touch at its centre would pick the first.
    rings[1]->setPosition(rings[0]->getPosition() + engine::Vec2(3, 0));
    const engine::Vec2 start = rings[1]->getPosition();
    run().keyRelease(engine::KEY_TAB);  // shows the focus on the first ring
    run().keyRelease(engine::KEY_TAB);
    run().keyRelease(engine::KEY_ENTER);
    run().step(1);
    EXPECT_EQ(field->getDraggedRing(), rings[1].get());
    for (int i = 0; i < 3; ++i) run().keyRelease(engine::KEY_RIGHT);
    run().keyRelease(engine::KEY_UP | engine::KEY_SHIFT);
    EXPECT_EQ(rings[1]->getPosition(), start + engine::Vec2(12, 1));
    // The finger's clamp: no further right than the window's edge.
    for (int i = 0; i < 100; ++i) run().keyRelease(engine::KEY_RIGHT);
    EXPECT_EQ(rings[1]->getPositionX(), win().width);
    run().keyRelease(engine::KEY_ENTER);
    run().stepSeconds(0.5f);
    EXPECT_EQ(rings[1]->getOpacity(), rings[0]->getOpacity()) << "put down: back to the rest opacity";
    EXPECT_FALSE(focus().isHolding());
}

TEST_F(E2eTest, TapToMovePicksARingByATapAndPutsItsCentreWhereTheNextTapLands) {
    setTapToMove(true);  // as the option leaves it, before the game starts
    GameLayer* field = playSpot(toMap(), 1);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(tapToMove());
    UserData* data = UserData::getInstance();
    const auto answer = data->getBallMoveTipByLevel(data->getTrueLevel(1));
    const auto& rings = field->getRingSprites();
    ASSERT_EQ(answer.size(), rings.size());
    // Last ring first: an earlier ring wins a tap within its reach.
    for (std::size_t i = rings.size(); i-- > 0;) {
        const engine::Vec2 before = rings[i]->getPosition();
        run().tap(before + engine::Vec2(5, 5));  // off centre: this ring, and it does not jump
        EXPECT_EQ(field->getDraggedRing(), rings[i].get());
        EXPECT_EQ(rings[i]->getPosition(), before);
        run().tap(answer[i].position);
        EXPECT_EQ(rings[i]->getPosition(), answer[i].position);
        // A tap on it picks it up again; one more on it puts it down where it is.
        run().tap(answer[i].position);
        run().tap(answer[i].position);
        EXPECT_EQ(rings[i]->getPosition(), answer[i].position);
    }
    pressDone(field);
}

TEST_F(E2eTest, DialogsTakeTheFocusOnTheirFirstButtonAndEnterPressesAsATap) {
    GameLayer* field = playSpot(toMap(), 1);
    ASSERT_NE(field, nullptr);
    const auto focusedName = [] {
        for (const engine::FocusThing& t : focus().things()) {
            if (t.node == focus().focused()) return t.name;
        }
        return std::string();
    };
    run().keyRelease(engine::KEY_TAB);
    for (int i = 0; i < 5 && focusedName() != "Pause"; ++i) run().keyRelease(engine::KEY_TAB);
    ASSERT_EQ(focusedName(), "Pause");
    run().keyRelease(engine::KEY_ENTER);
    run().stepSeconds(1.0f);
    auto* pause = find<GameScene>()->getChildByTag(1010);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(focusedName(), "Resume");
    std::vector<std::string> names;
    for (const engine::FocusThing& t : focus().things()) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Resume", "Sound", "Music", "Quit"}));
    run().keyRelease(engine::KEY_ENTER);
    run().stepSeconds(1.0f);
    EXPECT_EQ(find<GameScene>()->getChildByTag(1010), nullptr);
    EXPECT_EQ(focusedName(), "Ring 1 of 2");
}
