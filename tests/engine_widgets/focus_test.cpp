// The focus: the order of a screen's pressable things, the keys that move
// and press through it, a held thing moved by the arrows, and the ring that
// only a keyboard player sees.
#include "engine/focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "headless_runner.h"

namespace {

using engine::Vec2;

// Fixture that puts an empty running scene under a headless engine. Tests fill it with buttons or
// a focus listener, send keys or taps through the runner, then read the focus back as names, a
// pressed log and a vertex count.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_.initEngineOnly();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        run_.step();
    }

    // A 40 x 20 button centred at `at` that logs its name when it fires.
    engine::MenuItem* button(const std::string& name, const Vec2& at) {
        // With the anchor in the middle, `at` is the centre: a button at (30, 540) covers x 10 to
        // 50 and y 530 to 550.
        auto* item = new engine::MenuItem();
        item->autorelease();
        item->setContentSize(engine::Size(40, 20));
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(at);
        item->setFocusName(name);
        // The name is captured by value because the callback runs long after this call has
        // returned.
        item->setCallback([this, name] { pressed_.push_back(name); });
        return item;
    }

    engine::Menu* menuOf(std::vector<engine::MenuItem*> items, engine::Node* parent) {
        engine::Menu* menu = engine::Menu::createWithArray(items);
        // A menu at the origin leaves the items' positions equal to their parent's coordinates.
        menu->setPosition(0, 0);
        parent->addChild(menu);
        return menu;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const engine::FocusThing& t : focus().things()) all.push_back(t.name);
        return all;
    }
    // Matches by node, and gives an empty string when no listed thing holds the focus.
    std::string focusedName() const {
        for (const engine::FocusThing& t : focus().things()) {
            if (t.node == focus().focused()) return t.name;
        }
        return "";
    }
    engine::Focus& focus() const { return engine::Director::getInstance()->getEventDispatcher()->getFocus(); }
    // Only the release is sent; the frame after it lets the effect settle before a test looks.
    // Shift is or-ed into the code.
    void key(int code) {
        run_.keyRelease(code);
        run_.step();
    }
    // Steps a frame first, so the count belongs to the state just set up and not to an earlier
    // drawing.
    int vertices() {
        run_.step();
        return engine::Director::getInstance()->getRenderer()->getLastStats().vertices;
    }

    engine::HeadlessRunner run_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> pressed_;
};

TEST_F(FocusTest, ButtonsComeInReadingOrderAfterANodesOwnThingsAndHiddenOnesAreLeftOut) {
    // The hidden and disabled buttons sit between the top row and the bottom one, so either would
    // show up in the middle of the list if it were let in.
    engine::MenuItem* hidden = button("hidden", {160, 500});
    hidden->setVisible(false);
    engine::MenuItem* off = button("off", {160, 480});
    off->setEnabled(false);
    // Added out of order: the order is the screen's, top to bottom, then left to right.
    menuOf({button("bottom", {160, 40}), button("top right", {250, 520}), button("top left", {60, 524}), hidden, off},
           scene_);
    auto* own = engine::EventListenerFocus::create();
    own->things = [] {
        engine::FocusThing ring;
        ring.role = "ring";
        ring.name = "Ring 1 of 1";
        // At y 100 this ring lies below both top buttons, so a sort by position alone would put it
        // third; it is expected first.
        ring.rect = engine::Rect(100, 100, 20, 20);
        return std::vector<engine::FocusThing>{ring};
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(own, scene_);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ring 1 of 1", "top left", "top right", "bottom"}));
}

TEST_F(FocusTest, TabMovesEnterTapsTheCentreAndAModalNodeKeepsTheFocusInside) {
    menuOf({button("Pause", {30, 540}), button("Answer", {290, 540})}, scene_);
    EXPECT_FALSE(focus().isShown());
    key(engine::KEY_TAB);  // the first Tab shows where the focus is
    EXPECT_TRUE(focus().isShown());
    EXPECT_EQ(focusedName(), "Pause");
    key(engine::KEY_TAB);
    EXPECT_EQ(focusedName(), "Answer");
    key(engine::KEY_TAB);
    EXPECT_EQ(focusedName(), "Pause");  // wraps
    key(engine::KEY_TAB | engine::KEY_SHIFT);
    EXPECT_EQ(focusedName(), "Answer");
    // Space fires the focused button, and the log holding one name shows that the Tabs before it
    // pressed nothing.
    key(engine::KEY_SPACE);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Answer"}));

    // A dialog: only its buttons, the focus on its first one.
    auto* dialog = engine::Node::create();
    scene_->addChild(dialog, 10);
    menuOf({button("Close", {250, 400}), button("Resume", {160, 300})}, dialog);
    engine::keepFocusInside(dialog);
    EXPECT_EQ(names(), (std::vector<std::string>{"Close", "Resume"}));
    // The focus was last on Answer, outside the dialog, so this Tab lands on Close and does not
    // step past it to Resume.
    key(engine::KEY_TAB);
    EXPECT_EQ(focusedName(), "Close");
    key(engine::KEY_TAB);
    key(engine::KEY_ENTER);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Answer", "Resume"}));
    // Removing the node is enough to bring the scene's own buttons back into the list.
    dialog->removeFromParent();
    EXPECT_EQ(names(), (std::vector<std::string>{"Pause", "Answer"}));
}

TEST_F(FocusTest, TheRingShowsOnlyAfterAKeyOtherThanBackAndHidesAtTheNextTouch) {
    menuOf({button("Pause", {30, 540})}, scene_);
    // The ring is detected by its extra vertices, so the count without it is taken before any key.
    const int plain = vertices();
    key(engine::KEY_BACK);
    EXPECT_FALSE(focus().isShown());
    EXPECT_EQ(vertices(), plain);
    key(engine::KEY_TAB);
    EXPECT_GT(vertices(), plain);
    // The tap misses Pause, so the log at the end holds only the press made by Enter.
    run_.tap({160, 284});
    EXPECT_FALSE(focus().isShown());
    EXPECT_EQ(vertices(), plain);
    // Enter's own tap keeps it.
    key(engine::KEY_ENTER);
    EXPECT_TRUE(focus().isShown());
    EXPECT_EQ(pressed_, (std::vector<std::string>{"Pause"}));
}

TEST_F(FocusTest, AHeldThingMovesByTheArrowsAndIsPutDownByEnterTabABackKeyOrATouch) {
    // Shared state: the step callback writes `at`, and `things` reads it to place the rectangle at
    // the moved spot.
    Vec2 at(100, 100);
    std::vector<std::string> log;
    auto* own = engine::EventListenerFocus::create();
    engine::Node* thing = engine::Node::create();
    scene_->addChild(thing);
    own->things = [&, thing] {
        engine::FocusThing t;
        t.name = "Ring 1 of 1";
        t.rect = engine::Rect(at.x - 10, at.y - 10, 20, 20);
        t.node = thing;
        t.press = [&, thing] {
            log.push_back("up");
            // Pressing starts the hold. The first callback receives each arrow's step, the second
            // runs once when the thing is put down.
            focus().hold(thing, {[&](const Vec2& step) { at = at + step; }, [&] { log.push_back("down"); }});
        };
        return std::vector<engine::FocusThing>{t};
    };
    // Records the key releases that still reach ordinary listeners, to tell which ones the focus
    // keeps to itself.
    std::vector<int> heard;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int code) { heard.push_back(code); };
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(own, scene_);
    events->addEventListenerWithSceneGraphPriority(keys, scene_);

    struct Case {
        int putDown;
        bool listenersHearIt;
    } cases[] = {{engine::KEY_ENTER, false}, {engine::KEY_TAB, false}, {engine::KEY_BACK, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.putDown);
        log.clear();
        heard.clear();
        at = Vec2(100, 100);
        key(engine::KEY_ENTER);
        ASSERT_TRUE(focus().isHolding());
        key(engine::KEY_RIGHT);
        key(engine::KEY_UP | engine::KEY_SHIFT);
        key(engine::KEY_LEFT | engine::KEY_SHIFT);
        key(engine::KEY_DOWN);
        // A plain step is 3 units longer than a Shift step: right minus Shift-left gives x 103,
        // and Shift-up minus down gives y 97.
        EXPECT_EQ(at, Vec2(103, 97));
        if (c.putDown) {
            key(c.putDown);
        } else {
            run_.tap({300, 500});  // a real touch
        }
        EXPECT_FALSE(focus().isHolding());
        // Exactly one "up" shows that the Enter which puts the thing down does not pick it up
        // again.
        EXPECT_EQ(log, (std::vector<std::string>{"up", "down"}));
        EXPECT_EQ(heard, c.listenersHearIt ? std::vector<int>{engine::KEY_BACK} : std::vector<int>{});
    }
}

}  // namespace
