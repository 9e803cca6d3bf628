// Touch and key dispatch: topmost first, claiming and swallowing, menus,
// and listeners that change while a touch is being dispatched.
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/transition.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// Several listeners write to one log, so the order of its entries shows the order in which they
// were asked.
struct Recorded {
    std::vector<std::string> events;
};

// A listener on `node` that logs "<name>:began/moved/ended" and claims when told to.
EventListenerTouchOneByOne* listen(Node* node, const std::string& name, Recorded& log, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name and the claim are copied, but the log is held by reference, so it has to outlive
    // the listener or see no more touches.
    l->onTouchBegan = [&log, name, claim](Touch*) {
        log.events.push_back(name + ":began");
        return claim;
    };
    l->onTouchMoved = [&log, name](Touch*) { log.events.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](Touch*) { log.events.push_back(name + ":ended"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

// The item is 40 x 40 around `centre`, so it reaches 20 units to each side: one at (100, 100)
// covers 80 to 120.
MenuItem* button(const Vec2& centre, std::function<void()> callback) {
    auto* item = new MenuItem();
    item->autorelease();
    item->setContentSize(Size(40, 40));
    item->setPosition(centre);
    item->setCallback(std::move(callback));
    return item;
}

}  // namespace

class InputTest : public EngineTest {};

TEST_F(InputTest, TopmostListenerFirstAndASwallowingClaimHidesTheTouch) {
    struct Case {
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim, as the third case shows. A listener that does
    // not claim hears the beginning and nothing more of that touch.
    const std::vector<Case> cases = {
        {true, true, {"top:began", "top:moved", "top:ended"}},
        {true, false, {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        {false, true, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        Recorded log;
        // The bottom node is added later but drawn below (lower z).
        Node* top = Node::create();
        Node* bottom = Node::create();
        scene->addChild(top, 5);
        scene->addChild(bottom, 1);
        // The bottom node's listener is also registered first, so only the z-order can explain why
        // the top one is asked before it.
        listen(bottom, "bottom", log, true, true);
        listen(top, "top", log, c.topClaims, c.topSwallows);
        run.touchDown({10, 10});
        run.touchMove({12, 12});
        run.touchUp({12, 12});
        EXPECT_EQ(log.events, c.expected) << c.topClaims << c.topSwallows;
        // Removing the nodes drops their listeners, which refer to this round's log. The count of
        // 0 below confirms that none is carried into the next case.
        top->removeFromParent();
        bottom->removeFromParent();
        EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    }
}

TEST_F(InputTest, NestedNodesAreAskedInTheReverseOfTheirDrawingOrder) {
    // Drawn: lowKid (z -1 under its parent), parent, highKid, laterKid (z -5
    // under a later sibling, still above everything of the first parent), later.
    Recorded log;
    Node* parent = Node::create();
    Node* later = Node::create();
    scene->addChild(parent, 0);
    scene->addChild(later, 0);
    Node* lowKid = Node::create();
    Node* highKid = Node::create();
    Node* laterKid = Node::create();
    parent->addChild(highKid, 1);
    parent->addChild(lowKid, -1);
    later->addChild(laterKid, -5);
    // The listeners are registered in drawing order, and the expected log is exactly the reverse.
    // None of them claims or swallows, so all five are asked about each touch.
    for (auto [node, name] : {std::pair<Node*, const char*>{lowKid, "lowKid"},
                              {parent, "parent"},
                              {highKid, "highKid"},
                              {laterKid, "laterKid"},
                              {later, "later"}})
        listen(node, name, log, false, false);
    run.touchDown({1, 1});
    EXPECT_EQ(log.events, std::vector<std::string>(
                              {"later:began", "laterKid:began", "highKid:began", "parent:began", "lowKid:began"}));

    // A changed z-order counts from the next touch on.
    log.events.clear();
    // Raising the parent above `later` takes its children along, so its whole group is now asked
    // first while the order inside each group stays the same.
    parent->setLocalZOrder(2);
    run.touchDown({1, 1});
    EXPECT_EQ(log.events, std::vector<std::string>(
                              {"highKid:began", "parent:began", "lowKid:began", "later:began", "laterKid:began"}));
}

TEST_F(InputTest, ATouchThatNeverEndedIsCancelledUnderItsOwnIdAndPlace) {
    std::vector<std::pair<int, Vec2>> cancelled;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*) { return true; };
    l->onTouchCancelled = [&](Touch* t) { cancelled.emplace_back(t->getId(), t->getLocation()); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    EventDispatcher* events = director()->getEventDispatcher();
    // The dispatcher is called directly here because the test needs to choose the touch ids
    // itself.
    events->dispatchTouchBegan(3, {10, 20});
    events->dispatchTouchMoved(3, {15, 25});
    // Touch 3 is still open when touch 4 begins, which cancels it. The place reported is the last
    // one it moved to, (15, 25), not where it began.
    events->dispatchTouchBegan(4, {100, 100});
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].first, 3);
    EXPECT_EQ(cancelled[0].second, Vec2(15, 25));
}

TEST_F(InputTest, ListenersOfNodesNotRunningAreSkippedAndKeysReachEveryRunningListener) {
    Recorded log;
    RefPtr<Node> off = Node::create();
    // This listener would claim and swallow. If it were asked despite its node being outside the
    // scene, its name would appear in the log.
    listen(off.get(), "off", log, true, true);
    Node* on = Node::create();
    scene->addChild(on);
    listen(on, "on", log, true, false);
    run.touchDown({1, 1});
    run.touchUp({1, 1});
    EXPECT_EQ(log.events, std::vector<std::string>({"on:began", "on:ended"}));

    std::vector<int> keys;
    // Three key listeners, two of them on running nodes: the key appears twice, so hearing it in
    // one does not keep it from the other.
    for (Node* n : {static_cast<Node*>(scene), on, off.get()}) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [&keys](int code) { keys.push_back(code); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, n);
    }
    run.keyRelease(KEY_BACK);
    EXPECT_EQ(keys, std::vector<int>({KEY_BACK, KEY_BACK}));
}

TEST_F(InputTest, ListenersRemovedDuringDispatchHearNothingMore) {
    // A claiming listener whose end removes the other claimer's node (as a
    // menu callback may remove the play field) and a new listener added
    // meanwhile must not be asked about this touch.
    Recorded log;
    Node* field = Node::create();
    Node* overlay = Node::create();
    scene->addChild(field, 0);
    scene->addChild(overlay, 1);
    listen(field, "field", log, true, false);
    auto* top = EventListenerTouchOneByOne::create();
    // It claims without swallowing, so `field` claims the same touch too and would normally hear
    // its end after the overlay.
    top->onTouchBegan = [&](Touch*) {
        log.events.push_back("overlay:began");
        return true;
    };
    top->onTouchEnded = [&](Touch*) {
        log.events.push_back("overlay:ended");
        field->removeFromParent();  // cleanup drops its listener and frees it
        listen(scene, "late", log, true, false);
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(top, overlay);
    run.touchDown({5, 5});
    run.touchUp({5, 5});
    // Neither "field:ended" nor any "late" entry may appear: one listener was gone before its
    // turn, and the other joined after the touch had begun.
    EXPECT_EQ(log.events, std::vector<std::string>({"overlay:began", "field:began", "overlay:ended"}));
}

TEST_F(InputTest, MenuButtonFiresOnlyWhenTheTouchEndsOnIt) {
    int presses = 0;
    MenuItem* item = button({100, 100}, [&] { ++presses; });
    Menu* menu = Menu::create({item});
    scene->addChild(menu);
    Recorded below;
    Node* field = Node::create();
    scene->addChild(field, -1);
    listen(field, "field", below, true, false);

    // (110, 90) is off the centre but within the button's 80 to 120 on both axes.
    run.tap({110, 90});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(below.events.empty());  // the menu swallows

    // Pressed, dragged off, released elsewhere: no press; selected only while over it.
    run.touchDown({100, 100});
    EXPECT_TRUE(item->isSelected());
    run.touchMove({200, 200});
    EXPECT_FALSE(item->isSelected());
    run.touchUp({200, 200});
    EXPECT_EQ(presses, 1);

    // A new touch while the old one never ended cancels the old one.
    run.touchDown({100, 100});
    EXPECT_TRUE(item->isSelected());
    // The second touch misses the button at (250, 250), yet its beginning cancels the first one
    // and so clears the selection.
    run.touchDown({250, 250});
    EXPECT_FALSE(item->isSelected());
    // This release is on the button, but the press it belonged to has been cancelled, so it does
    // not count.
    run.touchUp({100, 100});
    EXPECT_EQ(presses, 1);
    below.events.clear();

    // A touch beginning off the buttons is left to those below.
    run.tap({250, 250});
    EXPECT_EQ(below.events, std::vector<std::string>({"field:began", "field:ended"}));

    // Hiding the button, its menu or the whole scene each has to disable it. Each is shown again
    // after its tap, so the three are tested separately.
    for (Node* hidden : {static_cast<Node*>(item), static_cast<Node*>(menu), static_cast<Node*>(scene)}) {
        hidden->setVisible(false);
        run.tap({100, 100});
        hidden->setVisible(true);
    }
    item->setEnabled(false);
    run.tap({100, 100});
    EXPECT_EQ(presses, 1);
    // A scaled button is hit, and reports its rectangle, at its scaled size.
    item->setEnabled(true);
    item->setScale(2);
    // Asks for the rectangle anew on each call, so the same check can be used after every change
    // of scale.
    auto box = [&] {
        const Rect r = item->rect();
        return std::vector<float>{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
    };
    EXPECT_EQ(box(), std::vector<float>({60, 60, 140, 140}));
    // (135, 135) lies outside the unscaled 80 to 120 but inside the doubled 60 to 140, so this
    // press counts only if the scale is taken into account.
    run.tap({135, 135});
    EXPECT_EQ(presses, 2);
    // Shrunk to nothing: not hit anywhere, not even near the origin.
    item->setScale(0);
    for (Vec2 p : {Vec2(100, 100), Vec2(10, 10)}) run.tap(p);
    // Now the parent has scale 0 while the button itself is back at 1, so the zero has to be
    // noticed further up the tree as well.
    menu->setScale(0);
    item->setScale(1);
    run.tap({10, 10});
    EXPECT_EQ(presses, 2);
    menu->setScale(1);
    EXPECT_EQ(box(), std::vector<float>({80, 80, 120, 120}));
    item->setEnabled(false);
    run.tap({100, 100});
    EXPECT_EQ(presses, 2);
    item->setEnabled(true);
    // The same tap that was ignored while the button was disabled now counts, which shows that the
    // zero scales left nothing behind.
    run.tap({100, 100});
    EXPECT_EQ(presses, 3);
}

TEST_F(InputTest, MenuCascadesOpacityAndAButtonMayRemoveTheMenu) {
    // Declared ahead of the button because the callback refers to it. It gets its value before any
    // tap can run the callback.
    Menu* menu = nullptr;
    MenuItem* item = button({50, 50}, [&] { menu->removeFromParent(); });
    menu = Menu::create({item});
    scene->addChild(menu);
    menu->setOpacity(128);
    EXPECT_EQ(item->getDisplayedOpacity(), 128);
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The menu is removed from within the handling of its own touch, so the dispatcher has to
    // finish with a listener whose node has just gone.
    run.tap({50, 50});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(InputTest, ImageButtonShowsItsPressedImageWhileSelected) {
    // Neither image file is there, yet the button still has to come with both images in place, so
    // the later checks do not depend on real artwork.
    MenuItemImage* item = MenuItemImage::create("no_such_normal.png", "no_such_pressed.png");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
    scene->addChild(Menu::create({item}));
    item->setPosition(160, 284);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    // The two images take turns: pressing hides the normal one and shows the other, and releasing
    // brings the normal one back.
    run.touchDown({160, 284});
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    run.touchUp({160, 284});
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    Sprite* bigger = Sprite::create("no_such_other.png");
    bigger->setContentSize(Size(80, 30));
    // The button takes its size from the normal image, so it becomes 80 x 30. The child count
    // stays at 2 because the old image is replaced, not kept beside the new one.
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getNormalImage(), bigger);
    EXPECT_EQ(item->getContentSize(), Size(80, 30));
    EXPECT_EQ(item->getChildrenCount(), 2u);
}
