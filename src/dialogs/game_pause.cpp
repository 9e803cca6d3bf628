/*
 * Builds the pause dialog and runs its switches and its two ways out. init adds all the children
 * first and then starts the fade-in, which walks over whatever has been added by then. Resume
 * closes the dialog from within, through a timed sequence, while quit hands the work to the play
 * screen set by setParentScene. closing_ is set once by resume and not cleared, so a dialog serves
 * for one pause.
 */
#include "dialogs/game_pause.h"

#include "data/user_data.h"
#include "dialogs/play_screen.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/screen_awake.h"
#include "engine/sprite.h"
#include "scenes/node_tags.h"

namespace {}  // namespace

GamePause* GamePause::create() { return engine::createAutoreleased<GamePause>(); }

bool GamePause::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    UserData* data = UserData::getInstance();

    auto* dimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
    // The tag is how onFadeIn tells the dimmer from the other children, which go to full opacity.
    dimmer->setTag(kDimmerTag);
    addChild(dimmer, 0);

    auto* title = engine::Label::createWithTTF("PAUSE", "Designosaur-Regular.otf", 25);
    title->setPosition(w / 2, h / 2 + 120);
    addChild(title, 0);

    auto* resume = engine::MenuItemImage::create("pa_btn_resume.png", "pa_btn_resume.png", [this] { onResume(); });
    resume->setPosition(w / 2, h / 2 + 60);
    auto* sound = engine::MenuItemImage::create("btn_sound_on.png", "btn_sound_on.png", [this] { onSound(); });
    sound->setPosition(w / 2 - 45, h / 2 - 15);
    auto* music = engine::MenuItemImage::create("btn_music_on.png", "btn_music_on.png", [this] { onMusic(); });
    music->setPosition(w / 2 + 45, h / 2 - 15);
    auto* quit = engine::MenuItemImage::create("over_btn_quit.png", "over_btn_quit.png", [this] { onCloseLayer(); });
    quit->setPosition(w / 2, h / 2 - 75);
    resume->setFocusName("Resume");
    sound->setFocusName("Sound");
    music->setFocusName("Music");
    quit->setFocusName("Quit");
    engine::keepFocusInside(this);

    auto* soundOff = engine::Sprite::create("btn_sound_off.png");
    soundOff->setPosition(w / 2 - 45, h / 2 - 15);
    soundOff->setTag(kSoundOffTag);
    // The mark shows the "off" state, so it is hidden while sound is on. From here on its
    // visibility is what onSound reads and flips.
    soundOff->setVisible(!data->getSound());
    addChild(soundOff, 0);

    auto* musicOff = engine::Sprite::create("btn_music_off.png");
    musicOff->setPosition(w / 2 + 45, h / 2 - 15);
    musicOff->setTag(kMusicOffTag);
    musicOff->setVisible(!data->getMusic());
    addChild(musicOff, 0);

    auto* menu = engine::Menu::create({resume, sound, music, quit});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing applies to touches the listener has claimed, so it relies on onTouchBegan
    // returning true to keep them from the play field.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // Must come after the last addChild: a child added later would miss the fade and appear at
    // once.
    onFadeIn();
    return true;
}

void GamePause::onFadeIn() {
    for (engine::Node* child : getChildren()) {
        child->setOpacity(0);
        if (child->getTag() == kDimmerTag) {
            child->runAction(engine::lessMotion(engine::FadeTo::create(0.35f, 160)));
        } else {
            child->runAction(engine::lessMotion(engine::FadeIn::create(0.7f)));
        }
    }
}

void GamePause::onEnter() {
    engine::Layer::onEnter();
    engine::keepScreenOn(false);
}

void GamePause::onFadeOut() {
    for (engine::Node* child : getChildren()) child->runAction(engine::FadeOut::create(0.5f));
}

void GamePause::onResume() {
    // A dialog without a parent has nothing to be removed from, so it ignores the button. closing_
    // stops a second press from starting another sequence.
    if (closing_ || !getParent()) return;
    UserData::getInstance()->playBtnEffect();
    closing_ = true;
    engine::keepScreenOn(true);  // the level goes on
    // The children fade for 0.5 s, but the dialog itself stays until 1.0 s, and it goes on
    // claiming touches for that time.
    runAction(engine::Sequence::create({engine::CallFunc::create([this] { onFadeOut(); }),
                                        engine::DelayTime::create(1.0f), engine::RemoveSelf::create()}));
}

void GamePause::onSound() {
    if (closing_) return;
    UserData* data = UserData::getInstance();
    data->playBtnEffect();
    engine::Node* mark = getChildByTag(kSoundOffTag);
    if (!mark) return;
    // The new setting equals the old mark: with the mark visible (off), setSound gets true and the
    // mark is hidden; the next press does the reverse. Without a mark the setting is left alone.
    const bool wasOff = mark->isVisible();
    data->setSound(wasOff);
    mark->setVisible(!wasOff);
}

void GamePause::onMusic() {
    if (closing_) return;
    UserData* data = UserData::getInstance();
    data->playBtnEffect();
    engine::Node* mark = getChildByTag(kMusicOffTag);
    if (!mark) return;
    // Works as in onSound, with the music mark as the state to flip.
    const bool wasOff = mark->isVisible();
    data->setMusic(wasOff);
    mark->setVisible(!wasOff);
}

void GamePause::onCloseLayer() {
    if (closing_) return;
    UserData::getInstance()->playBtnEffect();
    // The dialog does not remove itself here; leaving is up to the scene. Without a scene the
    // press only plays the button sound.
    if (parentScene_) parentScene_->gamePauseClose();
}

bool GamePause::onTouchBegan(engine::Touch* /*touch*/) { return true; }
