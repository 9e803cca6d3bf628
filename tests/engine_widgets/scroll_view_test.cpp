// ScrollView driven frame by frame in the headless runner.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "headless_runner.h"

namespace {

using engine::ScrollView;
using engine::Vec2;

constexpr float kViewH = 568;
constexpr float kContentH = 2000;
// 568 - 2000 = -1432. The container's y runs from here, with the top in view, up to 0, with the
// bottom in view, so scrolling towards the end makes y grow.
constexpr float kTop = kViewH - kContentH;  // container y that shows the top

// Puts one ScrollView into a running scene and records its events. Tests move a finger with
// press() and lift(), advance frames through run_, and compare y() and events_ with what the
// finger did.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_.initEngineOnly();
        scene_ = engine::Scene::create();
        view_ = ScrollView::create(engine::Size(320, kViewH));
        ASSERT_NE(view_, nullptr);
        view_->setInnerContainerSize(engine::Size(320, kContentH));
        // Stores y at the moment of the event, so tests can check the position each event was
        // raised for and not just the final one.
        view_->addEventListener([this](ScrollView* sender, ScrollView::EventType type) {
            EXPECT_EQ(sender, view_);
            events_.push_back({type, y()});
        });
        scene_->addChild(view_);
        engine::Director::getInstance()->runWithScene(scene_);
        run_.step();
        // Building the scene may raise events of its own. Dropping them lets the tests count from
        // zero.
        events_.clear();
    }

    float y() const { return view_->getInnerContainerPosition().y; }
    int count(ScrollView::EventType type) const {
        int n = 0;
        for (const auto& e : events_) n += e.type == type;
        return n;
    }
    // Finger down at (160, fromY), then one move of `step` per frame for `moves` frames.
    void press(float fromY, float step, int moves) {
        fingerY_ = fromY;
        run_.touchDown({160, fingerY_});
        for (int i = 0; i < moves; ++i) {
            fingerY_ += step;
            run_.touchMove({160, fingerY_});
            run_.step();
        }
    }
    // Releases at the last position that press() or the test left in fingerY_, so lifting adds no
    // movement.
    void lift() { run_.touchUp({160, fingerY_}); }

    struct Event {
        ScrollView::EventType type;
        float y;
    };
    engine::HeadlessRunner run_;
    engine::Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    std::vector<Event> events_;
    float fingerY_ = 0;
};

TEST_F(ScrollViewTest, ContentSizeShowsTheTopAndShortContentStaysThere) {
    EXPECT_FLOAT_EQ(y(), kTop);
    EXPECT_EQ(view_->getInnerContainerSize(), engine::Size(320, kContentH));
    EXPECT_EQ(view_->getInnerContainer()->getContentSize(), engine::Size(320, kContentH));

    // Content of 300 in a view of 568 is pinned to the top, at y = 268. The drag of 5 times 40
    // that follows must not shift it, nor may inertia in the 30 frames after it.
    view_->setInnerContainerSize(engine::Size(320, 300));
    EXPECT_FLOAT_EQ(y(), kViewH - 300);
    press(100, 40, 5);
    lift();
    run_.step(30);
    EXPECT_FLOAT_EQ(y(), kViewH - 300) << "nothing to scroll";
}

TEST_F(ScrollViewTest, DragMovesTheContainerByTheDragDistanceAndReportsEveryChange) {
    // Without inertia, y depends on the finger alone and the sums below are exact.
    view_->setInertiaScrollEnabled(false);
    press(100, 30, 5);
    EXPECT_FLOAT_EQ(y(), kTop + 150);
    ASSERT_EQ(count(ScrollView::EventType::Scrolling), 5);
    // The recorded positions are -1402, -1372 and so on to -1282: one event per move, each raised
    // after the container has moved.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(events_[i].y, kTop + 30 * (i + 1));

    // Back down part of the way, then release: without inertia it stays put.
    for (int i = 0; i < 2; ++i) {
        fingerY_ -= 20;
        run_.touchMove({160, fingerY_});
        run_.step();
    }
    lift();
    run_.step(20);
    // 150 up and 2 times 20 back leave 110, so y is -1322. The two moves back are reported as
    // well, which makes 7 events.
    EXPECT_FLOAT_EQ(y(), kTop + 110);
    EXPECT_EQ(count(ScrollView::EventType::Scrolling), 7);
}

TEST_F(ScrollViewTest, DragIsClampedAtBothEnds) {
    view_->setInertiaScrollEnabled(false);
    struct Case {
        float startY, step;
        int moves;
        float expectedY;
    };
    // Start plus step times moves gives the wish, and the range from kTop to 0 gives the result.
    // The second case asks for -1432 + 2000 = 568 and ends at 0, and the fourth asks for -1900 and
    // ends at -1432.
    const Case cases[] = {
        {kTop, -50, 3, kTop},                         // already at the top: pulling further does nothing
        {kTop, 400, 5, 0},                            // past the bottom end
        {-100, 60, 4, 0},     {-100, -300, 6, kTop},  // past the top end
        {-700, 100, 3, -400},                         // well inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY + c.step * c.moves);
        view_->setInnerContainerPosition({0, c.startY});
        // Placing the container by hand may raise events too, so the list is cleared before the
        // drag.
        events_.clear();
        press(200, c.step, c.moves);
        lift();
        run_.step();
        EXPECT_FLOAT_EQ(y(), c.expectedY);
        // The clamp has to come before the event: a listener must not see a position beyond either
        // end, even for one frame.
        for (const Event& e : events_) {
            EXPECT_GE(e.y, kTop);
            EXPECT_LE(e.y, 0);
        }
    }
    // Arriving at an end is reported once.
    view_->setInnerContainerPosition({0, -100});
    events_.clear();
    // From -100 the first two moves reach -50 and 0, and the other four change nothing. That makes
    // two Scrolling events and one arrival at the bottom.
    press(200, 50, 6);
    lift();
    EXPECT_EQ(count(ScrollView::EventType::ScrollToBottom), 1);
    EXPECT_EQ(count(ScrollView::EventType::Scrolling), 2);
}

TEST_F(ScrollViewTest, OnlyTouchesThatBeginInsideTheViewScrollIt) {
    view_->setInertiaScrollEnabled(false);
    // The view now covers y from 100 to 300, so the press at 50 starts beneath it and the presses
    // at 150 start inside.
    view_->setContentSize(engine::Size(320, 200));
    view_->setPosition(0, 100);
    // A listener under the view still hears the touches: the view does not swallow.
    int below = 0;
    auto* under = engine::Node::create();
    // Order -1 puts the node behind the view, so the view gets each touch first and could keep it
    // from this listener if it swallowed touches.
    scene_->addChild(under, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        ++below;
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    // Taken after the resize, since a new view size can change where the container rests.
    const float start = y();
    press(50, 10, 3);  // begins under the view's rectangle
    lift();
    EXPECT_FLOAT_EQ(y(), start);
    press(150, 10, 3);  // begins inside it
    lift();
    EXPECT_FLOAT_EQ(y(), start + 30);
    // Counts one for each press, including the second, which the view used for scrolling.
    EXPECT_EQ(below, 2);

    // Taken out and put back, it listens again.
    view_->retain();
    view_->removeFromParent();
    scene_->addChild(view_);
    view_->release();
    press(150, 10, 2);
    lift();
    EXPECT_FLOAT_EQ(y(), start + 50);
}

TEST_F(ScrollViewTest, ScrollToBottomReachesTheEndAfterExactlyItsTimeDecelerating) {
    // At 60 frames a second, 0.5 s is 30 frames. The loop stops one short of that to show that the
    // end is not reached early.
    view_->scrollToBottom(0.5f, true);
    EXPECT_TRUE(view_->isAutoScrolling());
    std::vector<float> ys = {y()};
    for (int frame = 1; frame <= 29; ++frame) {
        run_.step();
        ys.push_back(y());
    }
    EXPECT_LT(ys.back(), 0) << "not there before its time";
    EXPECT_EQ(count(ScrollView::EventType::AutoscrollEnded), 0);
    // Starts at 2 because each check compares two neighbouring steps. The view must keep moving
    // towards the end, but by less each frame.
    for (size_t i = 2; i < ys.size(); ++i) {
        EXPECT_GT(ys[i], ys[i - 1]);
        EXPECT_LT(ys[i] - ys[i - 1], ys[i - 1] - ys[i - 2]) << "each frame moves less";
    }
    run_.step();  // frame 30 = 0.5 s
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(view_->isAutoScrolling());
    EXPECT_EQ(count(ScrollView::EventType::AutoscrollEnded), 1);
    // Nothing may follow the end event, neither in the frame of arrival nor in the ten frames
    // after it.
    EXPECT_EQ(events_.back().type, ScrollView::EventType::AutoscrollEnded);
    const size_t eventsAtEnd = events_.size();
    run_.step(10);
    EXPECT_EQ(events_.size(), eventsAtEnd);

    // Not attenuated: an even pace, halfway at half time.
    view_->setInnerContainerPosition({0, kTop});
    // After 30 of 60 frames an even pace is at -1432 / 2 = -716. A decelerating scroll would be
    // well past that point.
    view_->scrollToBottom(1.0f, false);
    run_.step(30);
    EXPECT_NEAR(y(), kTop / 2, 1.0f);
    run_.step(30);
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollViewTest, ScrollToBottomStartedBeforeTheViewRunsCountsFromWhenItRuns) {
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());  // kept while not yet running
    auto* view = ScrollView::create(engine::Size(320, kViewH));
    view->setInnerContainerSize(engine::Size(320, kContentH));
    // Started while the view has neither a parent nor a running scene. The five frames below must
    // not use up any of its 0.5 s.
    view->scrollToBottom(0.5f, true);
    scene->addChild(view);
    run_.step(5);  // not in the running scene yet
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, kTop);
    engine::Director::getInstance()->replaceScene(scene.get());
    // 30 frames are needed for the scroll itself, and the other ten leave room for the change of
    // scene.
    run_.step(40);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, ReleaseCarriesOnWithInertiaThatSlowsDownAndStops) {
    // Starts far from both ends, so the container comes to rest through slowing down and not by
    // hitting the clamp. Four moves of 10 bring it to -1160.
    view_->setInnerContainerPosition({0, -1200});
    press(100, 10, 4);
    const float released = y();
    EXPECT_FLOAT_EQ(released, -1160);
    lift();
    std::vector<float> ys = {released};
    for (int frame = 0; frame < 600; ++frame) {
        run_.step();
        ys.push_back(y());
    }
    // The drag moved 10 a frame, so the first free frame must keep more than half of that speed.
    EXPECT_GT(ys[1] - ys[0], 5) << "keeps moving the way it was dragged";
    size_t stopped = 0;
    for (size_t i = 1; i < ys.size(); ++i) {
        float stepNow = ys[i] - ys[i - 1];
        EXPECT_GE(stepNow, 0);
        if (i >= 2) {
            // The small allowance covers float rounding between two nearly equal steps.
            EXPECT_LE(stepNow, ys[i - 1] - ys[i - 2] + 1e-3f) << "never speeds up";
        }
        // Remembers the first frame without movement. It stays 0 if the container never rests,
        // which the assertion below catches.
        if (stepNow == 0 && !stopped) stopped = i;
    }
    ASSERT_GT(stopped, 0u) << "comes to rest";
    EXPECT_LT(stopped, 300u);
    for (size_t i = stopped; i < ys.size(); ++i) EXPECT_EQ(ys[i], ys[stopped]);
    // Still short of the bottom, which shows that friction and not the end of the content stopped
    // it.
    EXPECT_LT(ys.back(), 0);

    // A fling into an end stops there.
    view_->setInnerContainerPosition({0, -200});
    // The drag covers 180 of the 200 to the bottom, so the last 20 must come from the fling, which
    // then has to stop at 0.
    press(100, 60, 3);
    lift();
    run_.step(120);
    EXPECT_FLOAT_EQ(y(), 0);

    // A finger held still before lifting throws nothing.
    view_->setInnerContainerPosition({0, -1200});
    press(100, 10, 4);
    // Three frames without a move let the speed measured for the finger drop to nothing before the
    // release.
    run_.step(3);
    lift();
    const float held = y();
    run_.step(30);
    EXPECT_FLOAT_EQ(y(), held);

    // Without inertia the container stops with the finger.
    view_->setInertiaScrollEnabled(false);
    press(100, 10, 4);
    lift();
    const float lifted = y();
    run_.step(30);
    EXPECT_FLOAT_EQ(y(), lifted);
}

TEST_F(ScrollViewTest, ATouchStopsTheAutomaticScroll) {
    view_->scrollToBottom(0.5f, true);
    // A third of the 30 frames, so the scroll is still under way when the finger lands.
    run_.step(10);
    run_.touchDown({160, 300});
    run_.step();
    const float held = y();
    EXPECT_FALSE(view_->isAutoScrolling());
    // Longer than the rest of the scroll would have taken, so a scroll that was merely paused
    // would show.
    run_.step(40);
    EXPECT_FLOAT_EQ(y(), held);
    run_.touchUp({160, 300});
}

}  // namespace
