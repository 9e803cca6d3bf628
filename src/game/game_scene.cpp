/*
 * Builds the screen one level is played on and leads from it to its dialogs and the next scene.
 * The play origin supplies the title, is handed on to the play field, the answer dialog and the
 * result screen, and decides where leaving leads. Children are looked up again by tag instead of
 * being kept in pointers, so the tags given in init and initGameLayer must match the later
 * lookups. The flag tipHighlighted_ lets the answer hint start once, until resetTipPlayer clears
 * it.
 */
#include "game/game_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/scene.h"
#include "engine/screen_awake.h"
#include "engine/sprite.h"
#include "engine/transition.h"
#include "game/game_layer.h"
#include "scenes/full_window.h"
#include "scenes/node_tags.h"
#include "scenes/scene_fade.h"
#include "star_field/sky_node.h"

namespace {

// The gap in the middle of the top bar's line, design units.
constexpr float kTitleRoom = 52;

}  // namespace

engine::Scene* GameScene::createScene() { return createScene(PlayOrigin::mapSpot()); }

engine::Scene* GameScene::createScene(std::shared_ptr<PlayOrigin> origin) {
    engine::Scene* scene = engine::Scene::create();
    // The origin is copied into create because begun() is still called on it below, after the
    // layer is built. If the layer is null the scene stays empty, yet begun() is called all the
    // same.
    GameScene* layer = GameScene::create(origin);
    if (scene && layer) scene->addChild(layer, 1);
    origin->begun();
    return scene;
}

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

GameScene* GameScene::create(std::shared_ptr<PlayOrigin> origin) { return createForPlay<GameScene>(std::move(origin)); }

// Needs origin_ set beforehand: the title and the play field are both made from it here.
bool GameScene::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = engine::Sprite::create("game_bg.jpg");
    coverWindow(background);
    addChild(background, 0);

    if (SkyNode* sky = SkyNode::create()) addChild(sky, 1);

    engine::Sprite* topBar = engine::Sprite::create("game_top_line.png");
    topBar->setPosition(win.width / 2, win.height - 30);
    addChild(topBar, 0);

    // The scale comes from the unscaled text width: a title 65 units wide gets 52 / 65 = 0.8,
    // while one of 52 or less keeps scale 1.
    engine::Label* number = engine::Label::createWithTTF(origin_->title(), "OliJo-Bold.ttf", 16);
    // A longer title (a sky's date) is narrowed to the gap in the middle of the top bar.
    if (const float width = number->getContentSize().width; width > kTitleRoom) number->setScale(kTitleRoom / width);
    number->setTextColor(engine::Color3B(128, 128, 128));
    number->setPosition(topBar->getPosition());
    addChild(number, 0);

    // Lies exactly behind the answer button: the menu stands at y = win.height - 30 and the button
    // at x = win.width - 30, y = 0 within it. Opacity 0 hides the glow until tipPlayer's pulse
    // fades it in.
    engine::Sprite* answerGlow = engine::Sprite::create("game_starlight_yellow_1.png");
    answerGlow->setPosition(win.width - 30, win.height - 30);
    answerGlow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    answerGlow->setOpacity(0);
    addChild(answerGlow, 0, kAnswerGlowTag);

    auto* pause = engine::MenuItemImage::create("game_btn_pause.png", "game_btn_pause.png", [this] { gamePause(); });
    pause->setPosition(30, 0);
    auto* answer =
        engine::MenuItemImage::create("game_btn_share.png", "game_btn_share_light.png", [this] { gameShare(); });
    answer->setPosition(win.width - 30, 0);
    answer->setTag(kAnswerButtonTag);
    pause->setFocusName("Pause");
    answer->setFocusName("Answer");
    engine::Menu* menu = engine::Menu::create({pause, answer});
    menu->setPosition(0, win.height - 30);
    addChild(menu, 0, kButtonMenuTag);

    initGameLayer();

    tipHighlighted_ = false;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameScene::initGameLayer() {
    GameLayer* layer = GameLayer::create(origin_);
    if (!layer) return;
    layer->setTag(kGameLayerTag);
    layer->setParentScene(this);
    addChild(layer, 0);
}

void GameScene::onEnter() {
    engine::LayerColor::onEnter();
    engine::keepScreenOn(true);
}

void GameScene::onExit() {
    engine::LayerColor::onExit();
    engine::keepScreenOn(false);
}

void GameScene::gamePause() {
    ENGINE_LOGD("main", "GameScene::gamePause");
    UserData::getInstance()->playBtnEffect();
    GamePause* dialog = GamePause::create();
    if (!dialog) return;
    dialog->setTag(kPauseDialogTag);
    dialog->setParentScene(this);
    addChild(dialog, 0);
}

// Works from either state of the hint. If it has not started, tipPlayer swaps the image and starts
// the motion, which is stopped again below; if it is already running, tipPlayer returns at once
// and only the stopping takes effect.
void GameScene::gameShare() {
    ENGINE_LOGD("main", "GameScene::gameShare");
    UserData::getInstance()->playBtnEffect();
    if (GameShare* dialog = GameShare::create(origin_)) {
        dialog->setTag(kAnswerDialogTag);
        dialog->setParentScene(this);
        addChild(dialog, 0);
    }
    tipPlayer();
    tipHighlighted_ = true;
    // Keep the highlighted image but freeze the wiggle upright and the glow where it is.
    if (engine::Node* menu = getChildByTag(kButtonMenuTag)) {
        if (engine::Node* button = menu->getChildByTag(kAnswerButtonTag)) {
            button->setRotation(0);
            button->stopActionByTag(kWiggleActionTag);
        }
    }
    if (engine::Node* glow = getChildByTag(kAnswerGlowTag)) glow->stopActionByTag(kGlowActionTag);
}

void GameScene::tipPlayer() {
    if (tipHighlighted_) return;
    tipHighlighted_ = true;
    // Less motion: the highlighted image alone, at the wiggle's and the pulse's end state.
    const bool still = engine::reducedMotion();

    engine::Node* menu = getChildByTag(kButtonMenuTag);
    auto* button = menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(kAnswerButtonTag)) : nullptr;
    if (button) {
        button->setNormalImage(engine::Sprite::create("game_btn_share_light.png"));
        // One round takes 5 x (0.2 + 0.2) + 0.1 + 30 = 32.1 s, and the glow's round below takes
        // 0.2 + 0.2 + 31.7 = 32.1 s, so wiggle and pulse stay in step. A change to one timing has
        // to be matched in the other.
        engine::Action* wiggle = engine::RepeatForever::create(engine::Sequence::create({
            engine::Repeat::create(engine::Sequence::create(
                                       {engine::RotateTo::create(0.2f, 15.0f), engine::RotateTo::create(0.2f, -15.0f)}),
                                   5),
            engine::RotateTo::create(0.1f, 0.0f),
            engine::DelayTime::create(30.0f),
        }));
        wiggle->setTag(kWiggleActionTag);
        if (!still) button->runAction(wiggle);
    }

    // With reduced motion the glow is skipped altogether and keeps its present opacity, which is 0
    // from init.
    engine::Node* glow = still ? nullptr : getChildByTag(kAnswerGlowTag);
    if (glow) {
        engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create({
            engine::Spawn::create({engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.2f, 1.5f)}),
            engine::Spawn::create({engine::ScaleTo::create(0.2f, 1.0f), engine::FadeOut::create(0.2f)}),
            engine::DelayTime::create(31.7f),
        }));
        pulse->setTag(kGlowActionTag);
        glow->runAction(pulse);
    }
}

void GameScene::showTips() {
    if (auto* layer = dynamic_cast<GameLayer*>(getChildByTag(kGameLayerTag))) layer->setShowTip(true);
}

// Clearing the flag lets the next tipPlayer call get past its early return. The button's plain
// image and the play field's own hint state are put back along with it.
void GameScene::resetTipPlayer() {
    tipHighlighted_ = false;
    engine::Node* menu = getChildByTag(kButtonMenuTag);
    if (auto* button = menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(kAnswerButtonTag)) : nullptr)
        button->setNormalImage(engine::Sprite::create("game_btn_share.png"));
    if (auto* layer = dynamic_cast<GameLayer*>(getChildByTag(kGameLayerTag))) layer->resetTipPlayer();
}

void GameScene::gamePauseClose() {
    // The lambda holds its own share of the origin instead of this scene, so it can still run if
    // the scene is gone by the time the next one is made.
    fadeToScene([origin = origin_] { return origin->leave(); }, asset_stage::kLevels);
}

// The back key leaves directly, without the pause dialog in between.
void GameScene::onKeyReleased(int keyCode) {
    if (keyCode == engine::KEY_BACK) gamePauseClose();
}

void GameScene::gameOver() {
    ENGINE_LOGD("main", "GameScene::gameOver");
    fadeToScene([origin = origin_] { return GameOver::createScene(origin); }, asset_stage::kLevels);
}
