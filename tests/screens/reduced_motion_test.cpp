// Less motion: each screen's decorative movement at its end state after one
// frame, the short cross-fade between screens and the input it holds, and
// the map's scroll that jumps.
#include <functional>
#include <vector>

#include "dialogs/game_over.h"
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "engine/label.h"
#include "engine/motion.h"
#include "engine/scroll_view.h"
#include "map/level_map.h"
#include "map/unlock_layer.h"
#include "screen_fixture.h"
#include "star_field/block.h"
#include "star_field/sky_node.h"

namespace {

// Runs each test with the reduced motion setting on. It is switched on once the engine is up and
// before the test makes a screen, so a screen that reads it while being built sees it as well.
// TearDown switches it off again, since the setting lives in the engine and not in this object.
class LessMotionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::setReducedMotion(true);
    }
    void TearDown() override {
        engine::setReducedMotion(false);
        ScreenTest::TearDown();
    }
};

// Appends everything below `node`, but not `node` itself, each child directly before its own
// subtree: children A (holding a) and B give A, a, B.
void collect(engine::Node* node, std::vector<engine::Node*>& all) {
    for (engine::Node* child : node->getChildren()) {
        all.push_back(child);
        collect(child, all);
    }
}

// The list is a snapshot of plain pointers, so take a new one after frames have run or the tree
// has changed.
std::vector<engine::Node*> descendants(engine::Node* node) {
    std::vector<engine::Node*> all;
    collect(node, all);
    return all;
}

// A dialog's layers at the opacity their opening fades end at.
void expectOpened(engine::Node* dialog, int dimmerTag, uint8_t dimmed, int panelTag) {
    for (engine::Node* child : descendants(dialog)) {
        // The parent is checked as well, because a node deeper in the dialog may carry the same
        // tag number. With a negative panelTag the second branch takes every other descendant at
        // any depth; otherwise it takes the direct children of the panel.
        if (child->getTag() == dimmerTag && child->getParent() == dialog) {
            EXPECT_EQ(child->getOpacity(), dimmed);
        } else if (child->getParent() == dialog->getChildByTag(panelTag) || panelTag < 0) {
            EXPECT_EQ(child->getOpacity(), 255);
        }
    }
}

}  // namespace

TEST_F(LessMotionTest, DialogsAreOpenAfterOneFrame) {
    struct Case {
        const char* name;
        // A function and not a finished dialog, because each dialog has to be made in the engine
        // that its own pass of the loop starts.
        std::function<engine::Node*()> make;
        uint8_t dimmed;
        int panelTag;  // -1: the dialog's own children
    };
    const std::vector<Case> cases{
        {"pause", [] { return GamePause::create(); }, 160, -1},
        {"answer", [] { return GameShare::create(); }, 128, 20},
        {"gate", [] { return UnlockLayer::create(); }, 128, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each dialog a fresh engine. Both calls reach the overrides above, so reduced
        // motion is on again, and the last SetUp is matched by the TearDown that gtest calls
        // itself.
        TearDown();
        SetUp();
        seed({{"LastLevel", 11}, {"Prize", 10}});
        UserData::getInstance()->setLevel(11);
        auto* scene = engine::Scene::create();
        engine::Node* dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 1000, 100);
        show(scene);
        // show has already stepped the frame in which the scene enters; this is the one frame the
        // opening gets to reach its end.
        run().step(1);
        expectOpened(dialog, 10, c.dimmed, c.panelTag);
    }
}

TEST_F(LessMotionTest, ResultStarsAndGemShowAtOnceWhenTheirSoundsPlay) {
    UserData* data = UserData::getInstance();
    data->setLevel(2);
    data->setStar(3);
    data->setDiamondShow(true);
    show(GameOver::createScene());
    auto* over = findIn<GameOver>(running());
    ASSERT_NE(over, nullptr);
    auto shown = [&](const char* image) {
        int n = 0;
        // Only full opacity counts, so a star still fading in would leave the counts below too
        // low.
        for (engine::Node* node : descendants(over))
            if (usesImage(node, image) && node->getOpacity() == 255) ++n;
        return n;
    };
    // The stars keep their rhythm (1.0 s, then one every 0.3 s, each with its sound).
    run().stepSeconds(0.95f);
    EXPECT_EQ(shown("over_star_on.png"), 0);
    EXPECT_TRUE(run().audio().effectsPlayed().empty());
    // Leaving out the frame that show steps, this ends at 1.05 s, between the first star at 1.0 s
    // and the second at 1.3 s. The next wait ends at 1.65 s, just after the third at 1.6 s, and
    // the gem has to follow by 1.95 s.
    run().stepSeconds(0.1f);
    EXPECT_EQ(shown("over_star_on.png"), 1);
    run().stepSeconds(0.6f);
    EXPECT_EQ(shown("over_star_on.png"), 3);
    EXPECT_EQ(shown("over_icon_gem.png"), 0);
    run().stepSeconds(0.3f);
    EXPECT_EQ(shown("over_icon_gem.png"), 1);
    // Comparing the whole list also checks the order and that no sound played twice.
    EXPECT_EQ(run().audio().effectsPlayed(), (std::vector<std::string>{"sfx_win_star_1.mp3", "sfx_win_star_2.mp3",
                                                                       "sfx_win_star_3.mp3", "sfx_over_gem.mp3"}));
}

TEST_F(LessMotionTest, TouchSkyStandsStillAndTheStarFieldDoesNotDrift) {
    show(HomePage::createScene());
    run().stepSeconds(0.6f);
    auto* home = findIn<HomePage>(running());
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    SkyNode* sky = nullptr;
    for (engine::Node* node : descendants(running()))
        if (!sky) sky = dynamic_cast<SkyNode*>(node);
    ASSERT_NE(sky, nullptr);
    std::vector<float> heights;
    for (Block* block : sky->getParticles()) heights.push_back(block->getPositionY());

    run().stepSeconds(3.0f);
    EXPECT_EQ(home->getLoadingLabel()->getOpacity(), 255);
    // An opacity of 255 alone could be the peak of a pulse caught by chance; with no action
    // running there is no pulse.
    EXPECT_EQ(home->getLoadingLabel()->getNumberOfRunningActions(), 0u);
    std::vector<float> after;
    for (Block* block : sky->getParticles()) after.push_back(block->getPositionY());
    EXPECT_EQ(after, heights);
    // A direct request to move has to leave the heights alone too, not just the passing of time.
    sky->moveParticles(40);
    after.clear();
    for (Block* block : sky->getParticles()) after.push_back(block->getPositionY());
    EXPECT_EQ(after, heights);
}

TEST_F(LessMotionTest, ScreensCrossFadeInAFifthOfASecondAndIgnoreTapsMeanwhile) {
    seed({{"LastLevel", 6}});
    HomePage::setUpUnseen();
    show(HomePage::createScene());
    run().step(2);
    run().tap({160, 300});
    run().step(1);
    // While a transition runs it is itself the running scene, and the map is found in the scene it
    // brings in.
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    auto* map = findIn<LevelMap>(fade->getInScene());
    ASSERT_NE(map, nullptr);
    // The map is at the bottom at once: no glide to it.
    EXPECT_EQ(map->getScrollView()->getInnerContainerPosition().y, 0.0f);
    EXPECT_FALSE(map->getScrollView()->isAutoScrolling());

    // Spot positions are in the content layer's coordinates, touches in the window's. One
    // conversion serves the whole test as long as the map does not scroll.
    const engine::Vec2 spot1 =
        map->getContentLayer()->convertToWorldSpace(UserData::getInstance()->getLevelMenuItemByLevel(1).position);
    // Taps on spot 1 while the fade runs do nothing; it runs 12 frames, counted from the one after the tap.
    int frames = 2;
    // 0.2 s at 60 frames a second is 12 frames: the count starts at 2 and ten passes bring it to
    // 12. The limit of 60 ends the loop if the fade never does, and the checks after it then fail.
    while (engine::Director::getInstance()->isInTransition() && frames < 60) {
        run().touchDown(spot1);
        run().touchUp(spot1);
        run().step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(findIn<LevelMap>(running()), map);
    EXPECT_EQ(nextScene(), nullptr);
    // The same spot works once the fade is over, which shows that the earlier taps were on target
    // and were held back by the fade.
    run().tap(spot1);
    EXPECT_NE(nextScene(), nullptr);
}

TEST_F(LessMotionTest, TheMapStopsWhereTheFingerLetsGo) {
    seed({{"LastLevel", 40}});
    show(LevelMap::createScene());
    auto* map = findIn<LevelMap>(running());
    ASSERT_NE(map, nullptr);
    engine::ScrollView* scroll = map->getScrollView();
    // With inertia on, a standstill after the release cannot come from the scroll view's own
    // switch being off.
    scroll->setInertiaScrollEnabled(true);
    run().touchDown({160, 400});
    run().step(1);
    for (int i = 1; i <= 5; ++i) {
        // Five moves of 30 units, one a frame, take the finger from 400 to 250, so it is still
        // moving fast when it lets go there.
        run().touchMove({160, 400 - 30.0f * i});
        run().step(1);
    }
    run().touchUp({160, 250});
    const float released = scroll->getInnerContainerPosition().y;
    run().stepSeconds(1.0f);
    EXPECT_EQ(scroll->getInnerContainerPosition().y, released);
}
