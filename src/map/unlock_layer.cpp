/*
 * Builds a dimmer and a centred panel as two tagged children, picks the text and the OK action
 * from one comparison of stars, and fades itself in. The buttons lead through closing_ to
 * onFadeOutLayer, which starts the fades and then removes the layer. The gate's progress is
 * written to UserData before that fade begins, so the animation has no part in the unlocking. The
 * tags are how the fade methods find the dimmer and the panel again.
 */
#include "map/unlock_layer.h"

#include <cstdio>

#include "data/user_data.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/sprite.h"
#include "scenes/node_tags.h"

namespace {}  // namespace

UnlockLayer* UnlockLayer::create() { return engine::createAutoreleased<UnlockLayer>(); }

bool UnlockLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    auto* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), w, h);
    overlay->setTag(kDimmerTag);
    addChild(overlay);

    auto* panel = engine::Node::create();
    // The panel's origin is the window centre, so the positions of its children below are offsets
    // from the middle.
    panel->setPosition(w / 2, h / 2);
    panel->setTag(kPanelTag);
    addChild(panel);

    auto* background = engine::Sprite::create("warn_bg.png");
    const float bw = background->getContentSize().width;
    // The image is stretched in width alone to span the window; the test avoids dividing by a
    // width of zero.
    if (bw > 0) background->setScaleX(w / bw);
    background->setPosition(0, 0);
    panel->addChild(background);

    auto* close =
        engine::MenuItemImage::create("btn_warn_close.png", "btn_warn_close.png", [this] { closeUnlockLayer(); });
    // w / 2 is the right window edge seen from the panel, so the button's position stays 50 units
    // inside it at any width.
    close->setPosition(w / 2 - 50, 108);
    auto* closeMenu = engine::Menu::create({close});
    closeMenu->setPosition(0, 0);
    panel->addChild(closeMenu);

    auto* title = engine::Label::createWithTTF("SORRY", "OliJo-Bold.ttf", 16, engine::Size(0, 0),
                                               engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    title->setColor(engine::Color3B(34, 200, 251));
    title->setPosition(0, 80);
    panel->addChild(title);

    UserData* data = UserData::getInstance();
    const int spot = data->getLevel();
    const int need = data->getLevelMenuItemByLevel(spot).needStar;
    const int total = data->getTotalStar();

    char text[128];
    engine::MenuItem::Callback onOk;
    // A total equal to the need counts as enough. With need 30 and total 27 the text asks for 3
    // more stars; with total 30 the other branch runs, so the number shown is at least 1.
    if (total < need) {
        std::snprintf(text, sizeof text, "You need %d more stars to\n\n    unlock new levels!", need - total);
        onOk = [this] { starNotEnough(); };
    } else {
        title->setString("GREAT");
        std::snprintf(text, sizeof text, "You have enough stars to\n\n     unlock new levels!");
        onOk = [this] { comfirmUnlock(); };
    }
    auto* message = engine::Label::createWithTTF(text, "Designosaur-Regular.otf", 15, engine::Size(0, 0),
                                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    message->setPosition(0, 20);
    panel->addChild(message);

    auto* ok = engine::MenuItemImage::create("warn_ok.png", "warn_ok.png", onOk);
    ok->setPosition(0, -70);
    close->setFocusName("Close");
    ok->setFocusName(total < need ? "OK" : "Open the gate");
    engine::keepFocusInside(this);
    auto* okMenu = engine::Menu::create({ok});
    okMenu->setPosition(0, 0);
    panel->addChild(okMenu);

    // This comes last because onFadeIn reaches just the children that exist when it runs; one
    // added later would appear at once at its own opacity.
    onFadeIn();
    return true;
}

void UnlockLayer::closeUnlockLayer() {
    if (closing_) return;
    onFadeOutLayer();
}

void UnlockLayer::starNotEnough() {
    // Without this test a second press during the fade would play the warning sound again.
    if (closing_) return;
    ENGINE_LOGD("main", "UnlockLayer::starNotEnough");
    UserData::getInstance()->playEffect("sfx_map_warn.mp3");
    onFadeOutLayer();
}

void UnlockLayer::comfirmUnlock() {
    // A second OK while the dialog fades must not open a further spot.
    if (closing_) return;
    ENGINE_LOGD("main", "UnlockLayer::comfirmUnlock");
    UserData::getInstance()->playEffect("sfx_map_unlock.mp3");
    UserData* data = UserData::getInstance();
    // The gate's number is kept before setLevel changes the current level, so the later calls
    // still refer to it. For gate 12 the level and the last unlocked level become 13, and
    // updateMapLevelMenu is called with 11 and 12.
    const int spot = data->getLevel();
    const int need = data->getLevelMenuItemByLevel(spot).needStar;
    const int cost = data->getCostStar();
    data->setLevel(spot + 1);
    data->setLastUnlockLevel(spot + 1);
    data->updateMapLevelMenu(spot - 1);
    data->updateMapLevelMenu(spot);
    data->setCostStar(need - cost);
    onFadeOutLayer();
}

void UnlockLayer::onFadeIn() {
    for (engine::Node* child : getChildren()) child->setOpacity(0);
    if (engine::Node* overlay = getChildByTag(kDimmerTag))
        overlay->runAction(engine::lessMotion(engine::FadeTo::create(0.35f, 128)));
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
        // The fade runs on the panel's direct children, because the dimmer and the panel's
        // contents end at different opacities: 128 and 255.
        for (engine::Node* child : panel->getChildren()) {
            child->setOpacity(0);
            child->runAction(engine::lessMotion(engine::FadeTo::create(0.35f, 255)));
        }
    }
}

void UnlockLayer::onFadeOutLayer() {
    // Without a parent there is nothing to be removed from, and closing_ stays false, so a call
    // after the dialog is added still works.
    if (!getParent() || closing_) return;
    closing_ = true;
    // onFadeOut starts its 0.5 s fades at once and the wait runs beside them, so removal at 1.0 s
    // comes after they have ended.
    runAction(engine::Sequence::create({engine::CallFunc::create([this] { onFadeOut(); }),
                                        engine::DelayTime::create(1.0f), engine::RemoveSelf::create()}));
}

void UnlockLayer::onFadeOut() {
    engine::Node* panel = getChildByTag(kPanelTag);
    for (engine::Node* child : getChildren()) {
        // The panel is left out here since its children are faded one by one below.
        if (child != panel) child->runAction(engine::FadeOut::create(0.5f));
    }
    if (panel) {
        for (engine::Node* child : panel->getChildren()) child->runAction(engine::FadeOut::create(0.5f));
    }
}
