/*
 * Builds the result screen of a finished play and lets the PlayOrigin it came from decide where
 * the buttons lead. createScene makes the layer, puts the star field over it and then reports the
 * result. init draws everything from the star count in UserData and the gem state in the origin.
 * The star and gem animations do not signal each other; they line up through fixed delays alone,
 * so a change to one delay affects how it meets the rest.
 */
#include "dialogs/game_over.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/os.h"
#include "data/format_int.h"
#include "data/user_data.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/transition.h"
#include "scenes/full_window.h"
#include "scenes/scene_fade.h"
#include "star_field/sky_node.h"

namespace {

constexpr float kStarSpacing = 37.0f;

}  // namespace

engine::Scene* GameOver::createScene() { return createScene(PlayOrigin::mapSpot()); }

engine::Scene* GameOver::createScene(std::shared_ptr<PlayOrigin> origin) {
    auto* scene = engine::Scene::create();
    // The pointer is copied, not moved, because the origin is needed again below for the report.
    // It must not be null.
    GameOver* layer = GameOver::create(origin);
    // Without a layer the caller still gets a scene, but an empty one, and no result is reported.
    if (!layer) return scene;
    scene->addChild(layer);
    if (auto* sky = SkyNode::create()) scene->addChild(sky, 1);
    // Runs after create, so init has already refreshed the map records and asked about the gem
    // when the result goes out.
    origin->reportResult(UserData::getInstance()->getStar());
    return scene;
}

GameOver* GameOver::create() { return engine::createAutoreleased<GameOver>(); }

GameOver* GameOver::create(std::shared_ptr<PlayOrigin> origin) { return createForPlay<GameOver>(std::move(origin)); }

// origin_ has to be set before this runs, since the records and the gem are asked of it. Children
// are added from back to front: background, star row, title, buttons.
bool GameOver::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    origin_->refreshMapRecords();
    const int stars = UserData::getInstance()->getStar();

    // The && stops early below three stars, so gemAwarded is asked only after a perfect play.
    engine::Node* row = makeStarRow(stars, stars == 3 && origin_->gemAwarded());

    auto* background = engine::Sprite::create(stars == 3 ? "over_perfect_bg.jpg" : "over_bg.jpg");
    coverWindow(background);
    addChild(background);

    // The row's own origin is its first star, so it starts one spacing left of the middle: the
    // stars land at w/2 - 37, w/2 and w/2 + 37.
    row->setPosition(w / 2 - kStarSpacing, h - 170);
    addChild(row);

    // Title pictures count from 1: no stars gives over_title_1.png, three stars over_title_4.png.
    // The remainder wraps a count of 4 back to the first.
    auto* title = engine::Sprite::create(formatInt("over_title_%d.png", stars % 4 + 1));
    title->setPosition(w / 2, h - 120);
    addChild(title);

    addButtons(w, h);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

engine::Node* GameOver::makeStarRow(int stars, bool gem) {
    auto* row = engine::Node::create();
    auto* flower = engine::Sprite::create("over_flower.png");
    flower->setPosition(kStarSpacing, 35);
    row->addChild(flower);
    for (int i = 0; i < 3; ++i) addStar(row, i, i < stars);
    if (gem) addGem(row);
    return row;
}

// Star i waits 1.0, 1.3 or 1.6 s and then fades in over 0.3 s, so each star starts as the one
// before it finishes.
void GameOver::addStar(engine::Node* row, int i, bool earned) {
    const float t = 1.0f + 0.3f * static_cast<float>(i);
    const engine::Vec2 at(kStarSpacing * static_cast<float>(i), 0);

    auto* glow = engine::Sprite::create("game_starlight_yellow_1.png");
    glow->setPosition(at);
    glow->setOpacity(0);
    glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    row->addChild(glow);

    auto* empty = engine::Sprite::create("over_star_off.png");
    empty->setPosition(at);
    row->addChild(empty);

    auto* full = engine::Sprite::create("over_star_on.png");
    full->setPosition(at);
    full->setTag(i);
    full->setOpacity(0);
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(t)};
    // The sound is a step between the delay and the fade, so it starts together with the light. An
    // unearned star gets no such step and stays silent.
    if (earned) steps.push_back(engine::CallFuncN::create([this, i](engine::Node* n) { playStarMusic(n, i); }));
    steps.push_back(engine::lessMotion(engine::EaseQuinticOut::create(engine::FadeIn::create(0.3f))));
    full->runAction(engine::Sequence::create(steps));

    glow->runAction(
        engine::Sequence::create({engine::DelayTime::create(t), engine::lessMotion(engine::FadeIn::create(0.3f)),
                                  engine::lessMotion(engine::FadeOut::create(0.3f))}));

    // An unearned star still runs its actions, but fades change opacity and not visibility, so it
    // stays hidden. With two stars, i = 2 shows just the unlit picture.
    if (!earned) {
        full->setVisible(false);
        glow->setVisible(false);
    }
    row->addChild(full);
}

void GameOver::addGem(engine::Node* row) {
    // Continues the stars' rhythm as a fourth step: 1.0 + 0.3 * 3 = 1.9 s, when the third star,
    // started at 1.6 s, has finished its fade.
    const float d = 1.0f + 0.3f * 3;
    const engine::Vec2 gemAt(kStarSpacing, 100);

    auto* gemGlow = engine::Sprite::create("over_gem_light.png");
    gemGlow->setPosition(gemAt);
    gemGlow->setOpacity(0);
    gemGlow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    row->addChild(gemGlow);

    auto* gem = engine::Sprite::create("over_icon_gem.png");
    gem->setPosition(gemAt);
    gem->setOpacity(0);
    row->addChild(gem);

    auto* gemText = engine::Label::createWithTTF("+1", "OliJo-Bold.ttf", 16);
    gemText->setColor(engine::Color3B(10, 250, 62));
    gemText->setPosition(67, 98);
    gemText->setOpacity(0);
    row->addChild(gemText);

    gem->runAction(engine::Sequence::create(
        {engine::DelayTime::create(d), engine::CallFuncN::create([this](engine::Node* n) { playStarMusic(n, 3); }),
         engine::lessMotion(engine::EaseQuinticOut::create(engine::FadeIn::create(1.0f)))}));
    gemText->runAction(
        engine::Sequence::create({engine::DelayTime::create(d),
                                  engine::lessMotion(engine::EaseQuinticOut::create(engine::FadeIn::create(1.0f)))}));
    gemGlow->runAction(engine::Sequence::create(
        {engine::DelayTime::create(d), engine::lessMotion(engine::EaseQuinticOut::create(engine::FadeIn::create(0.8f))),
         engine::lessMotion(engine::EaseQuinticOut::create(engine::FadeOut::create(0.8f)))}));
}

void GameOver::addButtons(float w, float h) {
    auto* next = engine::MenuItemImage::create("over_btn_next.png", "over_btn_next.png", [this] { onNext(); });
    next->setPosition(w / 2, h / 2);
    auto* retry = engine::MenuItemImage::create("over_btn_retry.png", "over_btn_retry.png", [this] { onRetry(); });
    retry->setPosition(w / 2 - 60, h / 2 - 70);
    auto* share = engine::MenuItemImage::create("over_btn_share.png", "over_btn_share.png", [this] { onShare(); });
    share->setPosition(w / 2 + 60, h / 2 - 70);
    auto* quit = engine::MenuItemImage::create("over_btn_quit.png", "over_btn_quit.png", [this] { onQuit(); });
    quit->setPosition(w / 2, h / 2 - 130);
    next->setFocusName("Next");
    retry->setFocusName("Retry");
    share->setFocusName("Share");
    quit->setFocusName("Quit");
    auto* menu = engine::Menu::create({next, retry, share, quit});
    // With the menu at the origin, the item positions above count from the layer's own corner.
    menu->setPosition(0, 0);
    addChild(menu);
}

void GameOver::playStarMusic(engine::Node* /*node*/, int kind) {
    static const char* const kSounds[] = {"sfx_win_star_1.mp3", "sfx_win_star_2.mp3", "sfx_win_star_3.mp3",
                                          "sfx_over_gem.mp3"};
    // Keeps the index inside the four sounds; another kind plays nothing.
    if (kind < 0 || kind > 3) return;
    UserData::getInstance()->playEffect(kSounds[kind]);
}

// A result screen came with the levels' stage, the last but the music: every
// screen it leads to has its files.
void GameOver::onNext() {
    UserData::getInstance()->playBtnEffect();
    // The lambda holds its own shared pointer instead of this, so the origin stays alive for it
    // even if the layer goes away first. Retry and quit do the same.
    fadeToScene([origin = origin_] { return origin->next(); }, asset_stage::kLevels);
}

void GameOver::onRetry() {
    UserData::getInstance()->playBtnEffect();
    fadeToScene([origin = origin_] { return origin->retry(); }, asset_stage::kLevels);
}

void GameOver::onShare() {
    UserData::getInstance()->playBtnEffect();
    OS::shareWithImage("share.jpg", origin_->shareText().c_str());
}

void GameOver::onQuit() {
    UserData::getInstance()->playBtnEffect();
    fadeToScene([origin = origin_] { return origin->leave(); }, asset_stage::kLevels);
}

void GameOver::onKeyReleased(int keyCode) {
    if (keyCode == engine::KEY_BACK) onQuit();
}
