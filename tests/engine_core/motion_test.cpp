// Less motion in the engine: the cross-fade, actions put at their end state,
// and the scroll view that jumps.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/layer.h"
#include "engine/motion.h"
#include "engine/scroll_view.h"
#include "engine/transition.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class MotionTest : public EngineTest {
protected:
    // The setting is global to the engine. Resetting it here also covers a test that stops early
    // at a failed assertion.
    void TearDown() override { setReducedMotion(false); }

    // Red channel and alpha of every quad drawn in one frame.
    std::vector<std::pair<int, int>> drawOneFrameWithAlpha() {
        run.graphics().clear();
        run.step(1);
        std::vector<std::pair<int, int>> quads;
        for (const auto& call : run.graphics().calls()) {
            if (call.op != "drawQuads") continue;
            for (int q = 0; q < call.count; ++q) {
                // A quad has 16 colour bytes, four for each of its four corners. The first corner
                // stands for the whole quad, with red at offset 0 and alpha at offset 3.
                const size_t at = static_cast<size_t>(q) * 16;
                quads.emplace_back(call.colors[at], call.colors[at + 3]);
            }
        }
        return quads;
    }
};

Scene* sceneOfRed(int red) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B(static_cast<uint8_t>(red), 0, 0, 255)));
    return s;
}

}  // namespace

// At 60 frames a second, 0.2 s is 12 frames. The loop checks the first 11, and the step after it
// is the twelfth, which ends the transition.
TEST_F(MotionTest, CrossFadeShowsTheNewSceneThroughTheOldAndHoldsInputToTheEnd) {
    director()->replaceScene(sceneOfRed(10));
    run.step(1);
    RefPtr<Scene> to = sceneOfRed(20);
    int taps = 0;
    countTouchesOn(to.get(), taps);
    director()->replaceScene(TransitionCrossFade::create(0.2f, to.get()));

    // Frame k of 12: the old scene whole, the new one over it at k/12, never a colour between.
    std::vector<int> alphas;
    for (int k = 1; k <= 11; ++k) {
        const auto quads = drawOneFrameWithAlpha();
        ASSERT_EQ(quads.size(), 2u) << k;
        EXPECT_EQ(quads[0], std::make_pair(10, 255));
        EXPECT_EQ(quads[1].first, 20);
        alphas.push_back(quads[1].second);
        EXPECT_TRUE(director()->isInTransition());
        run.touchDown({160, 284});
        run.touchUp({160, 284});
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(alphas.front(), 21);  // 255 / 12, rounded
    // 255 * 11 / 12 is 233.75, rounded to 234, so the new scene is not yet opaque on the last
    // frame before the end.
    EXPECT_EQ(alphas.back(), 234);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    run.step(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), to.get());
    EXPECT_EQ(drawOneFrameWithAlpha(), (std::vector<std::pair<int, int>>{{20, 255}}));
    run.touchDown({160, 284});
    EXPECT_EQ(taps, 1);
}

TEST_F(MotionTest, LessMotionPutsAnActionAtItsEndStateOnItsFirstStepAndKeepsTheDelaysAround) {
    struct Case {
        bool reduced;
        float scaleAfterOneFrame;
    };
    for (const Case& c : {Case{false, 1.0f + 1.0f / 60}, Case{true, 2.0f}}) {
        SCOPED_TRACE(c.reduced);
        setReducedMotion(c.reduced);
        Node* node = Node::create();
        // The node joins a running scene before it gets actions, so they advance from the next
        // step.
        scene->addChild(node);
        ActionInterval* scale = ScaleTo::create(1.0f, 2.0f);
        // Without reduced motion the very same action comes back; with it, a different object
        // takes its place.
        EXPECT_EQ(lessMotion(scale) == scale, !c.reduced);
        node->runAction(lessMotion(ScaleTo::create(1.0f, 2.0f)));
        run.step(1);
        EXPECT_NEAR(node->getScale(), c.scaleAfterOneFrame, 1e-4);

        int called = 0;
        node->runAction(Sequence::create(
            {DelayTime::create(0.5f), lessMotion(RotateTo::create(1.0f, 90.0f)), CallFunc::create([&] { ++called; })}));
        // 29 frames are 0.483 s, just short of the delay of 0.5 s, so the rotation must not have
        // begun in either mode.
        run.step(29);  // 0.48 s
        EXPECT_EQ(node->getRotation(), 0.0f);
        run.step(2);
        // After 31 frames, 0.517 s, the delay is over. With less motion the rotation is already at
        // 90 and the callback has run; otherwise the turn has barely started and the callback
        // still waits for it.
        EXPECT_EQ(node->getRotation() == 90.0f, c.reduced);
        EXPECT_EQ(called, c.reduced ? 1 : 0);
        scene->removeChild(node, true);
    }
}

TEST_F(MotionTest, TheScrollViewJumpsToTheBottomAndKeepsNoSpeedAfterADrag) {
    setReducedMotion(true);
    ScrollView* view = ScrollView::create(Size(320, 568));
    view->setInnerContainerSize(Size(320, 2000));
    view->setInertiaScrollEnabled(true);
    scene->addChild(view);
    run.step(1);
    view->scrollToBottom(0.5f, true);
    // Checked without stepping a frame: the jump happens inside the call despite the 0.5 s asked
    // for. Position 0 is the bottom, since the container's origin is its lower left corner.
    EXPECT_EQ(view->getInnerContainerPosition().y, 0.0f);
    EXPECT_FALSE(view->isAutoScrolling());

    run.touchDown({160, 300});
    run.step(1);
    for (int i = 1; i <= 4; ++i) {
        // The finger moves down 40 units a frame, from 300 to 140, and pulls the container below
        // 0.
        run.touchMove({160, 300 - 40.0f * i});
        run.step(1);
    }
    run.touchUp({160, 140});
    const float released = view->getInnerContainerPosition().y;
    EXPECT_LT(released, 0.0f);
    run.stepSeconds(0.5f);
    // Inertia is switched on, yet half a second later the position is exactly the one at release,
    // so the drag left no speed behind.
    EXPECT_EQ(view->getInnerContainerPosition().y, released);
}
