// Real pointers as one finger on the view: presses on the bars dropped,
// drags held at the view's edge, a second press ignored; in frame pixels
// (a window's mouse, a page's touches) and in design units (a Java host's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "pointer_input.h"

using namespace engine;

namespace {

struct Step {
    enum Op { Down, Move, Up, Cancel } op;
    Vec2 at;
    bool accepted;
};

// What the engine heard, "began 160,100" and so on (whole units).
std::vector<std::string> play(PointerInput& finger, const std::vector<Step>& steps) {
    std::vector<std::string> heard;
    auto note = [&](const char* what, Touch* t) {
        heard.push_back(std::string(what) + " " + std::to_string(static_cast<int>(std::lround(t->getLocation().x))) +
                        "," + std::to_string(static_cast<int>(std::lround(t->getLocation().y))));
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t) {
        note("began", t);
        return true;
    };
    listener->onTouchMoved = [&](Touch* t) { note("moved", t); };
    listener->onTouchEnded = [&](Touch* t) { note("ended", t); };
    listener->onTouchCancelled = [&](Touch* t) { note("cancelled", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    for (const Step& s : steps) {
        bool accepted = false;
        switch (s.op) {
            case Step::Down: accepted = finger.down(s.at); break;
            case Step::Move: accepted = finger.move(s.at); break;
            case Step::Up: accepted = finger.up(s.at); break;
            case Step::Cancel: accepted = finger.cancel(s.at); break;
        }
        EXPECT_EQ(accepted, s.accepted) << "step at " << s.at.x << "," << s.at.y;
    }
    return heard;
}

TEST(PointerInput, FramePixelsLandOnTheViewBetweenItsBars) {
    // 1280 x 720 pixels: the view is 540 x 720 at x 370, 1.6875 pixels a unit, 427 units high.
    HeadlessOptions wide;
    wide.frameWidth = 1280;
    wide.frameHeight = 720;
    HeadlessRunner run(wide);
    run.initEngineOnly();
    PointerInput finger;
    const float unit = 1.6875f;
    const Vec2 button(370 + 160 * unit, 720 - 100 * unit);
    const auto heard = play(finger, {
                                        {Step::Move, button, false},                // no finger down
                                        {Step::Down, Vec2(100, 300), false},        // on the left bar
                                        {Step::Down, button, true},                 //
                                        {Step::Down, button + Vec2(10, 0), false},  // one finger only
                                        {Step::Move, Vec2(5000, 5000), true},       // far out: held at the corner
                                        {Step::Up, Vec2(-50, -50), true},           // the other corner
                                        {Step::Up, button, false},                  //
                                        {Step::Down, Vec2(370, 720), true},         // the view's edge is in it
                                        {Step::Cancel, Vec2(370, 720), true},       //
                                    });
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 160,100", "moved 320,0", "ended 0,427", "began 0,0", "cancelled 0,0"}));
}

TEST(PointerInput, DesignUnitsAreHeldToTheWindow) {
    HeadlessRunner run;
    run.initEngineOnly();
    PointerInput finger(PointerInput::Space::DesignUnits);
    const auto heard = play(finger, {
                                        {Step::Down, Vec2(-1, 10), false},
                                        {Step::Down, Vec2(10, 569), false},
                                        {Step::Down, Vec2(10, 20), true},
                                        {Step::Move, Vec2(400, 600), true},
                                        {Step::Up, Vec2(160, 284), true},
                                    });
    EXPECT_EQ(heard, (std::vector<std::string>{"began 10,20", "moved 320,568", "ended 160,284"}));
}

}  // namespace
