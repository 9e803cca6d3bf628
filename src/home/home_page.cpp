/*
 * Shows the opening screen and does the set-up a process needs once. On a first visit init starts
 * the outside services, waits half a second and for the map's files, then loadResource starts the
 * preload and loadingComplete opens the page to touches. With firstInit already true, init goes
 * straight to loadingComplete. setUpUnseen does the same set-up for a start that bypasses the
 * page. A touch then fades to the map, and the back key toggles an exit warning.
 */
#include "home/home_page.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "bridge/analytics.h"
#include "bridge/build_settings.h"
#include "data/user_data.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_arrival.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "scenes/full_window.h"
#include "scenes/scene_factories.h"
#include "scenes/scene_fade.h"
#include "star_field/sky_node.h"

// Set by loadingComplete and by setUpUnseen, whichever comes first. It records that set-up was
// started, not that each asset is loaded, as the preload may still be going on.
bool HomePage::firstInit = false;

namespace {

const char* const kPreloadTextures[] = {
    "game_bg.jpg",        "warn_bg_big.png",    "over_bg.jpg",      "over_perfect_bg.jpg", "over_title_1.png",
    "over_title_2.png",   "over_title_3.png",   "over_title_4.png", "over_btn_next.png",   "over_btn_quit.png",
    "over_btn_retry.png", "over_btn_share.png", "over_flower.png",  "over_gem_light.png",  "over_icon_gem.png",
    "over_star_off.png",  "over_star_on.png",
};

const char* const kPreloadEffects[] = {
    "sfx_win_star_1.mp3",        "sfx_win_star_2.mp3",        "sfx_win_star_3.mp3", "sfx_game_bule_light_1.mp3",
    "sfx_game_bule_light_2.mp3", "sfx_game_bule_light_3.mp3", "sfx_game_done.mp3",  "sfx_game_yellow_light.mp3",
    "sfx_map_unlock.mp3",        "sfx_map_warn.mp3",          "sfx_over_gem.mp3",
};

// The service is started before the account is set on it, with the device id serving as the
// account.
void startOutsideServices() {
    analytics::start(analyticsAppKey(), "GooglePlay");
    analytics::setAccount(analytics::getDeviceId());
}

// Preload item `i`: the textures, then the effects; false past the last.
bool preloadItem(size_t i) {
    if (i < std::size(kPreloadTextures)) {
        engine::Director::getInstance()->getTextureCache()->addImage(kPreloadTextures[i]);
        return true;
    }
    // The index runs on from one list into the other: 0 to 16 are the 17 textures, 17 becomes
    // effect 0, 27 is the last of the 11 effects, and 28 returns false.
    i -= std::size(kPreloadTextures);
    if (i >= std::size(kPreloadEffects)) return false;
    engine::AudioEngine::getInstance()->preloadEffect(kPreloadEffects[i]);
    return true;
}

// Where every file is there, the preload runs at once. A page fetches its
// files while the player goes on: once they arrive, each is decoded in a
// frame of its own, so that no frame of the map or a level runs long.
void preload() {
    // Tells the callback whether it runs inside whenThere or later: the flag is cleared just after
    // that call returns. It is shared because a late callback outlives this function's locals.
    auto atOnce = std::make_shared<bool>(true);
    engine::FileArrival::getInstance()->whenThere(asset_stage::kHomePreload, nullptr, [atOnce] {
        if (*atOnce) {
            for (size_t i = 0; preloadItem(i); ++i) {}
            return;
        }
        // The timer's owner, in no scene: the player may leave any screen meanwhile.
        static engine::Node* const loader = [] {
            // Retained once and never released, so the pointer stays valid as the timer's target
            // for the rest of the process.
            engine::Node* node = engine::Node::create();
            node->retain();
            return node;
        }();
        // Lives in the timer's lambda and carries the position from one frame to the next.
        auto next = std::make_shared<size_t>(0);
        engine::Director::getInstance()->getScheduler()->schedule(
            [next](float) {
                // Interval 0 means one call per frame. Calls with index 0 to 27 load an item each;
                // the next gets false and the timer removes itself.
                if (!preloadItem((*next)++))
                    engine::Director::getInstance()->getScheduler()->unschedule("preload", loader);
            },
            loader, 0, false, false, "preload");
    });
    *atOnce = false;
}

}  // namespace

std::span<const char* const> HomePage::preloadEffects() { return kPreloadEffects; }

void HomePage::setUpUnseen() {
    // Comes before the check, so the music is asked for on each call while the rest happens once.
    UserData::getInstance()->playBgMusic(1);
    if (firstInit) return;
    startOutsideServices();
    preload();
    firstInit = true;
}

engine::Scene* HomePage::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* page = HomePage::create()) scene->addChild(page);
    if (auto* sky = SkyNode::create()) scene->addChild(sky);
    return scene;
}

HomePage* HomePage::create() { return engine::createAutoreleased<HomePage>(); }

bool HomePage::init() {
    if (!engine::Layer::init()) return false;

    UserData::getInstance();
    UserData::getInstance()->playBgMusic(1);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    auto* background = engine::Sprite::create("home_bg.jpg");
    coverWindow(background);
    addChild(background, 0);

    auto* logo = engine::Sprite::create("home_logo.png");
    // For a window 480 high this gives 480 x 0.7 - 42 = 294.
    logo->setPosition(w / 2, static_cast<float>(static_cast<double>(h) * 0.7 - 42));
    addChild(logo, 0);

    loadingLabel_ = engine::Label::createWithTTF("LOADING", "Designosaur-Regular.otf", 12);
    loadingLabel_->setColor(engine::Color3B(0, 192, 255));
    loadingLabel_->setPosition(w / 2, h / 4);
    addChild(loadingLabel_, 0);

    // loadingComplete changes loadingLabel_, so the label has to exist before this branch.
    if (firstInit) {
        loadingComplete();
    } else {
        initSDKs();
        // A page may still be fetching the map's files, where a touch leads: it waits for them past its 0.5 s.
        scheduleOnce(
            [this](float dt) {
                engine::FileArrival::getInstance()->whenThere(asset_stage::kMap, this,
                                                              [this, dt] { loadResource(dt); });
            },
            0.5f, "HomePage::loadResource");
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Placed at the window's centre, so the exit warning's parts are positioned relative to the
    // middle of the screen.
    warnLayer_ = engine::Layer::create();
    warnLayer_->setPosition(w / 2, h / 2);
    addChild(warnLayer_, 0);
    return true;
}

void HomePage::initSDKs() { startOutsideServices(); }

// The page does not wait for the preload: when files are still arriving, preload returns at once
// and touches are accepted while the assets load in later frames.
void HomePage::loadResource(float /*dt*/) {
    preload();
    loadingComplete();
}

void HomePage::loadingComplete() {
    ENGINE_LOGD("main", "HomePage::loadingComplete");
    firstInit = true;
    loadingLabel_->setString("TOUCH SKY");
    // Less motion: the line stands still.
    if (!engine::reducedMotion())
        loadingLabel_->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(2.0f), engine::FadeIn::create(3.0f)})));

    // Registered only now, so touches during loading do not start the game. Not swallowing them
    // lets other listeners receive the same touch.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    // The whole sky is the play button; the focus rings its words and taps there.
    auto* focus = engine::EventListenerFocus::create();
    // Worked out anew each time it is called, so the rectangle fits the label's current text and
    // place.
    focus->things = [this] {
        engine::FocusThing play;
        play.role = "button";
        play.name = "Play";
        const engine::Rect box = loadingLabel_->getBoundingBox();
        // The bounding box is in the coordinates of the label's parent, hence the conversion
        // through the parent and not the label.
        const engine::Vec2 at = loadingLabel_->getParent()->convertToWorldSpace(box.origin);
        play.rect = engine::Rect(at.x, at.y, box.size.width, box.size.height);
        play.node = loadingLabel_;
        return std::vector<engine::FocusThing>{play};
    };
    dispatcher->addEventListenerWithSceneGraphPriority(focus, this);
}

// Returning true claims the touch; without that onTouchEnded would not be called for it.
bool HomePage::onTouchBegan(engine::Touch* /*touch*/) { return true; }

void HomePage::onTouchEnded(engine::Touch* /*touch*/) { onPlay(); }

void HomePage::onPlay() { fadeToScene(scenes::openMap, asset_stage::kMap); }

// The warning layer's child count is the only record of whether the warning is shown, so nothing
// else may be put into that layer.
void HomePage::onKeyReleased(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    if (warnLayer_->getChildrenCount() == 0) {
        showExitWarn();
    } else {
        removeWarnLayer();
    }
}

void HomePage::showExitWarn() {
    const float w = engine::Director::getInstance()->getWinSize().width;

    auto* background = engine::Sprite::create("warn_bg.png");
    const float bw = background->getContentSize().width;
    // Stretches the width only: a 320 wide image in a 640 wide window gets scale 2. A width of 0
    // is left alone to avoid dividing by it.
    if (bw > 0) background->setScaleX(w / bw);
    background->setPosition(0, 0);
    warnLayer_->addChild(background);

    auto* close =
        engine::MenuItemImage::create("btn_warn_close.png", "btn_warn_close.png", [this] { removeWarnLayer(); });
    close->setPosition(w / 2 - 50, 108);
    auto* confirm = engine::MenuItemImage::create("warn_ok.png", "warn_ok.png", [this] { confirmExit(); });
    confirm->setPosition(0, -60);
    close->setFocusName("Stay");
    confirm->setFocusName("Exit");
    auto* menu = engine::Menu::create({close, confirm});
    menu->setPosition(0, 0);
    warnLayer_->addChild(menu);
    // Keeps keyboard focus on Stay and Exit while the warning is up, away from the page's Play.
    engine::keepFocusInside(menu);

    auto* text = engine::Label::createWithTTF("Are You Sure Exit?", "OliJo-Bold.ttf", 18);
    text->setColor(engine::Color3B(34, 200, 251));
    text->setPosition(0, 40);
    warnLayer_->addChild(text);
}

void HomePage::removeWarnLayer() {
    // The close button runs this from inside its own menu's touch handling:
    // keep the removed nodes alive until the frame ends.
    for (engine::Node* child : warnLayer_->getChildren()) {
        // The added reference is the one autorelease gives back later, so the counts balance. This
        // must happen before removeAllChildren drops the layer's own references.
        child->retain();
        child->autorelease();
    }
    warnLayer_->removeAllChildren();
}

void HomePage::confirmExit() { engine::Director::getInstance()->end(); }
