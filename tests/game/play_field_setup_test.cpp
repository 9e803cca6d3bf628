// What a level looks like when it starts: sprites, tags, texts and the head-up display.
#include <gtest/gtest.h>

#include "bridge/analytics.h"
#include "engine/label.h"
#include "play_fixture.h"

namespace {

// A null node ends only this helper: ASSERT_NE returns from the function it stands in, and the
// calling test runs on with the failure recorded. Callers that go on to use the node themselves
// need their own check. The tolerance of 0.001 absorbs float rounding in computed positions.
void expectAt(const engine::Node* node, float x, float y) {
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), y, 1e-3f);
}

}  // namespace

// playScene has run a single frame and nothing has been touched, so these checks see the starting
// state. ASSERT guards the counts and pointers that later lines depend on, while EXPECT lets the
// remaining checks report too.
TEST_F(PlayTest, SpotOneStartsWithItsRingsStarsHiddenStarsAnswerHandsAndHand) {
    playScene(1);
    engine::Layer* play = field()->getPlayLayer();

    // Rings carry their ids as tags. The play field itself wears 1000 as well, but in the game
    // scene; a lookup searches one parent's children, so the two do not meet.
    ASSERT_EQ(field()->getRingSprites().size(), 2u);
    expectAt(play->getChildByTag(1000), 91.95f, 302.875f);
    expectAt(play->getChildByTag(1001), 101.3f, 168.325f);
    EXPECT_EQ(ring(0)->getOpacity(), 169);
    EXPECT_EQ(ring(0)->getLocalZOrder(), 1);
    engine::Node* glow = ring(0)->getChildByTag(1);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getOpacity(), 0);
    // A child's position is measured within its parent, so half the ring's width centres the glow
    // across it.
    EXPECT_FLOAT_EQ(glow->getPositionX(), ring(0)->getContentSize().width / 2);

    ASSERT_EQ(field()->getStarSprites().size(), 3u);
    // Tag 0 means the star is not lit yet, and its child 1 is fully transparent to match.
    for (const auto& s : field()->getStarSprites()) {
        EXPECT_EQ(s->getTag(), 0);
        EXPECT_FLOAT_EQ(s->getScale(), 0.7f);
        EXPECT_EQ(s->getChildByTag(1)->getOpacity(), 0);
        EXPECT_EQ(static_cast<engine::Sprite*>(s->getChildByTag(2))->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    }
    ASSERT_EQ(field()->getHiddenStarSprites().size(), 3u);
    for (const auto& s : field()->getHiddenStarSprites()) {
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getTag(), 0);
    }

    // A hand's tag is its answer ring's id plus an offset, which keeps it apart from the rings
    // 1000 and 1001 in the same layer.
    ASSERT_EQ(field()->getAnswerHands().size(), 2u);
    expectAt(play->getChildByTag(2000), 71.5f, 128.5f);
    expectAt(play->getChildByTag(2001), 275.0f, 395.5f);
    EXPECT_FALSE(play->getChildByTag(2000)->isVisible());

    ASSERT_NE(field()->getHintLabel(), nullptr);
    EXPECT_EQ(field()->getHintLabel()->getString(), "Drag the ring to link all stars.");
    EXPECT_EQ(field()->getHintLabel()->getColor(), engine::Color3B(62, 200, 255));
    expectAt(field()->getHintLabel(), 160, 498);

    // The hand starts exactly on ring 1000, the one the player is to drag; moving that ring's
    // start means changing both expectations.
    ASSERT_NE(field()->getHelpHand(), nullptr);
    expectAt(field()->getHelpHand(), 91.95f, 302.875f);
    EXPECT_EQ(field()->getHelpHand()->getAnchorPoint(), engine::Vec2(0.1f, 0.8f));

    // The cast gives null both when no child wears the tag and when the child is not a label, so
    // the next check covers both cases.
    auto* answerLabel = dynamic_cast<engine::Label*>(field()->getChildByTag(10000));
    ASSERT_NE(answerLabel, nullptr);
    EXPECT_EQ(answerLabel->getString(), "Tap anywhere to close answer");
    EXPECT_EQ(answerLabel->getColor(), engine::Color3B(10, 250, 62));
    for (const engine::Label* label : {answerLabel, field()->getHintLabel()}) {
        EXPECT_EQ(label->getFontFile(), "Designosaur-Regular.otf");
        EXPECT_EQ(label->getFontSize(), 14.0f);
    }
    EXPECT_FALSE(answerLabel->isVisible());
    expectAt(answerLabel, 160, 478);

    // The done button's top edge lies on the window's top edge, hidden until solved.
    EXPECT_FALSE(field()->getDoneMenu()->isVisible());
    EXPECT_FLOAT_EQ(doneButton()->getPositionY() + doneButton()->getContentSize().height / 2, win().height);
    EXPECT_EQ(field()->getDoneGlow()->getPosition(), doneButton()->getPosition());
    EXPECT_EQ(field()->getDoneGlow()->getLocalZOrder(), 100);
    EXPECT_EQ(field()->getDoneGlow()->getScale(), 5.0f);
    EXPECT_EQ(field()->getDoneGlow()->getOpacity(), 0);
    EXPECT_EQ(field()->getDoneMenu()->getLocalZOrder(), 1);
    EXPECT_EQ(field()->getDoneMenu()->getOpacity(), 0);

    // Stars beneath rings and answer hands inside the play layer; the play
    // field's own children at z-order 0 in the order of adding.
    for (const auto& s : field()->getStarSprites()) EXPECT_EQ(s->getLocalZOrder(), 0);
    for (const auto& s : field()->getHiddenStarSprites()) {
        EXPECT_EQ(s->getLocalZOrder(), 0);
        EXPECT_EQ(s->getChildByTag(1)->getOpacity(), 0);
        EXPECT_EQ(static_cast<engine::Sprite*>(s->getChildByTag(2))->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    }
    for (const auto& h : field()->getAnswerHands()) EXPECT_EQ(h->getLocalZOrder(), 1);
    // Comparing whole vectors checks order as well as membership: an extra child at z-order 0, a
    // missing one or two swapped ones all fail. The filter leaves out the done menu at 1 and its
    // glow at 100.
    std::vector<engine::Node*> zeroOrder;
    for (engine::Node* child : field()->getChildren())
        if (child->getLocalZOrder() == 0) zeroOrder.push_back(child);
    EXPECT_EQ(zeroOrder,
              (std::vector<engine::Node*>{play, field()->getHintLabel(), answerLabel, field()->getHelpHand()}));
}

// Each pass builds a new field without the surrounding game scene. From the second pass on,
// start() replaces the running scene, and field() already points at the new field when the checks
// run.
TEST_F(PlayTest, HintTextDependsOnTheSpot) {
    struct Case {
        int spot;
        const char* text;  // null: no hint label
    };
    for (const Case& c : {Case{1, "Drag the ring to link all stars."}, Case{2, "Find the hidden stars."},
                          Case{3, "Find 3 hidden stars to get a gem!"}, Case{4, nullptr}, Case{12, nullptr}}) {
        SCOPED_TRACE(c.spot);
        playField(c.spot);
        if (c.text) {
            ASSERT_NE(field()->getHintLabel(), nullptr);
            EXPECT_EQ(field()->getHintLabel()->getString(), c.text);
        } else {
            EXPECT_EQ(field()->getHintLabel(), nullptr);
        }
        // The answer label exists on every spot tried, with or without a hint, whereas the help
        // hand belongs to spot 1 alone.
        EXPECT_NE(field()->getChildByTag(10000), nullptr);
        EXPECT_EQ(field()->getHelpHand() != nullptr, c.spot == 1);
    }
}

// Gates take up spots too: with the gate at spot 11, spot 12 is true level 11, the number expected
// in the reports, the label and the tables.
TEST_F(PlayTest, SceneShowsTrueLevelAndReportsBothMissions) {
    analytics::RecordingSink sink;
    analytics::setSink(&sink);
    playScene(12);
    // The sink is a local object, so it is detached before any ASSERT can leave the test and
    // destroy it while still registered.
    analytics::setSink(nullptr);

    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(sink.reports[0].kind, "missionBegin");
    EXPECT_EQ(sink.reports[0].name, "Lv.11");
    EXPECT_EQ(sink.reports[1].kind, "missionBegin");
    EXPECT_EQ(sink.reports[1].name, "PLv.11");

    // The level number label sits on the top bar and reads the true level.
    bool found = false;
    // The label is found by its type, so every label directly under the scene must pass these
    // checks. The flag catches the case where there is none and the loop would check nothing.
    for (engine::Node* child : scene_->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            EXPECT_EQ(label->getString(), "11");
            EXPECT_EQ(label->getFontFile(), "OliJo-Bold.ttf");
            EXPECT_EQ(label->getFontSize(), 16.0f);
            EXPECT_EQ(label->getColor(), engine::Color3B(128, 128, 128));
            expectAt(label, 160, 538);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The play field reads true level 11's tables.
    EXPECT_EQ(field()->getRings().size(), data()->getBallMoveByLevel(11).size());
}

TEST_F(PlayTest, HeadUpDisplayPositionsAndTags) {
    playScene(5);
    engine::Node* menu = scene_->getChildByTag(100);
    ASSERT_NE(menu, nullptr);
    expectAt(menu, 0, 538);
    engine::Node* answer = menu->getChildByTag(101);
    ASSERT_NE(answer, nullptr);
    // Item positions are relative to the menu: 0 + 290 and 538 + 0 give (290, 538), the very point
    // where the glow, a child of the scene, is expected below.
    expectAt(answer, 290, 0);
    bool pauseFound = false;
    // The pause button is identified by elimination, as whatever item is not the answer button.
    for (engine::Node* item : menu->getChildren())
        if (item != answer) {
            expectAt(item, 30, 0);
            pauseFound = true;
        }
    EXPECT_TRUE(pauseFound);
    engine::Node* glow = scene_->getChildByTag(300);
    expectAt(glow, 290, 538);
    EXPECT_EQ(glow->getOpacity(), 0);
    // playScene looked the field up by this tag before the first frame; this confirms that the
    // same node is still found after it.
    EXPECT_EQ(scene_->getChildByTag(1000), field());
    EXPECT_FALSE(scene_->isTipHighlighted());
}
