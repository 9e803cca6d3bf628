/*
 * Builds the dialog that offers the level's answer for gems or help from a friend, and carries out
 * the choice. init fixes the price from the origin and puts everything but the dimmer into one
 * tagged panel, so the fades and the hiding handle the panel's children and the dimmer separately.
 * The three buttons all close through closeAfter, which sets closing_ and so turns later presses
 * away. The play screen from setParentScene is told to show the answer and to reset its tip
 * player.
 */
#include "dialogs/game_share.h"

#include <string>
#include <utility>

#include "bridge/analytics.h"
#include "bridge/os.h"
#include "bridge/share_text.h"
#include "data/format_int.h"
#include "data/user_data.h"
#include "dialogs/play_screen.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/sprite.h"
#include "scenes/node_tags.h"

GameShare* GameShare::create() { return engine::createAutoreleased<GameShare>(); }

GameShare* GameShare::create(std::shared_ptr<PlayOrigin> origin) { return createForPlay<GameShare>(std::move(origin)); }

bool GameShare::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    UserData* data = UserData::getInstance();

    // The alpha of 160 is only a starting value: onFadeIn sets the dimmer to 0 and takes it to
    // 128, where it stays.
    auto* dimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
    dimmer->setTag(kDimmerTag);
    addChild(dimmer);

    auto* panel = engine::Node::create();
    panel->setPosition(0, 0);
    panel->setTag(kPanelTag);
    addChild(panel);

    auto* background = engine::Sprite::create("warn_bg_big.png");
    background->setPosition(w / 2, h / 2);
    panel->addChild(background, 0);

    auto* title = engine::Label::createWithTTF("SHOW THE ANSWER", "OliJo-Bold.ttf", 18);
    title->setPosition(w / 2, h / 2 + 135);
    panel->addChild(title, 0);

    const engine::Color3B caption(62, 200, 255);
    auto* orText = engine::Label::createWithTTF("or", "Designosaur-Regular.otf", 14);
    orText->setColor(caption);
    orText->setPosition(w / 2, h / 2 - 10);
    panel->addChild(orText, 0);

    auto* help = engine::Label::createWithTTF("ask for help", "Designosaur-Regular.otf", 14);
    help->setColor(caption);
    help->setPosition(w / 2, h / 2 - 40);
    panel->addChild(help, 0);

    auto* gems = engine::Label::createWithTTF(formatInt("%d", data->getPrize()), "OliJo-Bold.ttf", 14);
    gems->setColor(engine::Color3B(10, 250, 62));
    // Anchored at the middle of its right edge, the number grows to the left as it gets more
    // digits.
    gems->setAnchorPoint(engine::Vec2(1, 0.5f));
    // Right edge on the icon's centre; the icon draws its gem in its right half.
    gems->setPosition(w / 2 - 110, h / 2 + 170);
    panel->addChild(gems, 1);

    auto* gemIcon = engine::Sprite::create("map_btn_gem.png");
    gemIcon->setPosition(w / 2 - 110, h / 2 + 170);
    panel->addChild(gemIcon, 0);

    // Settled once per dialog; the label, the focus name and the buy button all use this value.
    price_ = origin_->answerFree() ? 0 : kAnswerPrice;
    auto* price =
        engine::Label::createWithTTF(price_ == 0 ? std::string("Free") : formatInt("%d", price_), "OliJo-Bold.ttf", 14);
    price->setColor(engine::Color3B(211, 255, 91));
    // "Free" is wider than a single digit and so gets its own x. The z of 100 puts the text above
    // the menu at z 1, whose buy button lies at the same height.
    price->setPosition(price_ == 0 ? w / 2 + 15 : w / 2 + 20, h / 2 + 70);
    panel->addChild(price, 100);

    const int boundPrice = price_;
    auto* buy = engine::MenuItemImage::create("btn_tips_buy.png", "btn_tips_buy.png",
                                              [this, boundPrice] { buyTips(boundPrice); });
    buy->setPosition(w / 2, h / 2 + 70);

    auto* divider = engine::Sprite::create("game_top_line.png");
    divider->setPosition(w / 2, h / 2 - 10);
    panel->addChild(divider, 0);

    auto* share = engine::MenuItemImage::create("share_ok.png", "share_ok.png", [this] { askForHelp(); });
    share->setPosition(w / 2, h / 2 - 100);
    auto* close = engine::MenuItemImage::create("btn_warn_close.png", "btn_warn_close.png", [this] { onCloseLayer(); });
    close->setPosition(w / 2 + 130, h / 2 + 170);
    buy->setFocusName(price_ == 0 ? std::string("Show the answer, free")
                                  : "Show the answer, " + std::to_string(price_) + " gems");
    share->setFocusName("Ask a friend");
    close->setFocusName("Close");
    engine::keepFocusInside(this);
    auto* menu = engine::Menu::create({share, close, buy});
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // Runs last, because it only fades children that are already in the panel.
    onFadeIn();
    return true;
}

// Marks the dialog as closing before the sequence starts, then runs first, waits delay seconds and
// runs last. The actions run on the dialog itself, so last has to be, or end with, the step that
// removes it.
void GameShare::closeAfter(engine::FiniteTimeAction* first, float delay, engine::FiniteTimeAction* last) {
    closing_ = true;
    runAction(engine::Sequence::create({first, engine::DelayTime::create(delay), last}));
}

void GameShare::buyTips(int price) {
    if (closing_) return;
    UserData* data = UserData::getInstance();
    data->playBtnEffect();
    // Asked again at the press instead of trusting the price, and kept in a local so that the gem
    // check and the recording below agree.
    const bool bought = origin_->answerFree();
    // Having exactly the price is enough: 5 gems buy an answer for 5, while 4 leave the dialog
    // open with its buttons still working.
    if (!bought && price > data->getPrize()) return;

    closeAfter(engine::CallFunc::create([this] { onFadeOut(); }), 1.0f, engine::RemoveSelf::create());
    if (parentScene_) parentScene_->showTips();
    // An answer that was already free is shown again without analytics or cost. A new one counts
    // as bought and used in one go, since it is shown at once.
    if (!bought) {
        analytics::itemPurchase("Tip", 1, 0.33);
        analytics::itemUse("Tip", 1);
        data->setTipsCost(price);
    }
}

void GameShare::askForHelp() {
    if (closing_) return;
    UserData::getInstance()->playBtnEffect();
    closeAfter(
        engine::CallFunc::create([this] { onShareFade(); }), 0.1f,
        engine::Sequence::create({engine::CallFunc::create([this] { onShare(); }), engine::RemoveSelf::create()}));
}

void GameShare::onCloseLayer() {
    if (closing_) return;
    UserData::getInstance()->playBtnEffect();
    closeAfter(engine::CallFunc::create([this] { onFadeOut(); }), 1.0f, engine::RemoveSelf::create());
}

void GameShare::onFadeIn() {
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
        // The fade is set on each child, not on the panel, and the menu with its buttons counts as
        // one of them.
        for (engine::Node* child : panel->getChildren()) {
            child->setOpacity(0);
            child->runAction(engine::lessMotion(engine::FadeIn::create(0.7f)));
        }
    }
    if (engine::Node* dimmer = getChildByTag(kDimmerTag)) {
        dimmer->setOpacity(0);
        dimmer->runAction(engine::lessMotion(engine::FadeTo::create(0.35f, 128)));
    }
}

void GameShare::onFadeOut() {
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
        for (engine::Node* child : panel->getChildren()) child->runAction(engine::FadeOut::create(0.5f));
    }
    if (engine::Node* dimmer = getChildByTag(kDimmerTag)) dimmer->runAction(engine::FadeOut::create(0.5f));
    // The tip player is reset as the fade begins, not when the dialog is removed.
    if (parentScene_) parentScene_->resetTipPlayer();
}

// No fade runs here: visibility is switched off directly. A fade-in still under way changes only
// opacity, so it cannot bring the dialog back.
void GameShare::onShareFade() {
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
        panel->setVisible(false);
        for (engine::Node* child : panel->getChildren()) child->setVisible(false);
    }
    if (engine::Node* dimmer = getChildByTag(kDimmerTag)) dimmer->setVisible(false);
    if (parentScene_) parentScene_->resetTipPlayer();
}

// The text is a temporary that lives until the call returns, so the pointer is good only that
// long.
void GameShare::onShare() { OS::share(helpShareText().c_str()); }

bool GameShare::onTouchBegan(engine::Touch* /*touch*/) { return true; }
