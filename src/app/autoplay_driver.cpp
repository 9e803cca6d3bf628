#include "app/autoplay_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "map/unlock_layer.h"
#include "scenes/node_tags.h"
#include "sky_editor/sky_editor_layer.h"

namespace {

// A screen that shows no progress for this long has stalled.
constexpr int kStallFrames = 60 * 60;
// Counts the drags of all rings in one scene together; when a 41st would be needed, the run fails
// instead of repeating a drag that never lands.
constexpr int kMaxDragsPerLevel = 40;

template <class T>
T* findChild(engine::Node* parent) {
    return parent ? parent->getChildOfType<T>() : nullptr;
}

// A node's position is in its parent's space, so the parent converts it; a node without a parent
// is taken to be in world space already.
engine::Vec2 worldCentre(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The first menu button (in adding order) of a menu.
engine::MenuItem* firstButton(engine::Node* menu) { return menu ? findChild<engine::MenuItem>(menu) : nullptr; }

// Which ring a touch at `t` would pick: the first in ring order within its width.
int ringPicked(const std::vector<engine::RefPtr<engine::Sprite>>& rings, engine::Node* layer, const engine::Vec2& t) {
    for (std::size_t j = 0; j < rings.size(); ++j) {
        const engine::Vec2 c = layer->convertToWorldSpace(rings[j]->getPosition());
        // The full width serves as the radius: at width 40 a touch 39 units away picks the ring,
        // one 40 away does not. Reaches can overlap, and then the lowest index wins.
        if ((c - t).length() < rings[j]->getContentSize().width) return static_cast<int>(j);
    }
    return -1;
}

}  // namespace

AutoplayDriver::AutoplayDriver(int lastSpot, int resultFrames, bool keysOnly)
    : lastSpot_(std::clamp(lastSpot, 1, 120)), resultFrames_(std::max(resultFrames, 0)), keysOnly_(keysOnly) {}

std::vector<engine::AppOption> autoplayOptions() {
    engine::AppOption play;
    play.name = "--autoplay";
    play.help = "plays every unlocked level by itself";
    play.startDriver = [](const std::string&) { return std::make_unique<AutoplayDriver>(120); };
    engine::AppOption watch;
    watch.name = "--autoplay-watch";
    watch.help = "the same at a pace a person can follow (lingers on each result)";
    // A second and a half on each result, enough to see the stars land.
    watch.startDriver = [](const std::string&) { return std::make_unique<AutoplayDriver>(120, 90); };
    engine::AppOption keys;
    keys.name = "--autoplay-keys";
    keys.help = "the same by key events alone, as a keyboard player";
    keys.startDriver = [](const std::string&) { return std::make_unique<AutoplayDriver>(120, 0, true); };
    return {play, watch, keys};
}

void AutoplayDriver::beforeFrame(uint64_t /*frame*/) {
    if (finished_) return;
    ++frames_;
    auto* director = engine::Director::getInstance();
    if (frames_ == 1) {
        // Without a window nobody reads the recorded draw calls; keeping them
        // would only grow memory over a run of tens of thousands of frames.
        if (auto* recorder = dynamic_cast<engine::RecordingGraphicsDevice*>(director->getGraphicsDevice())) {
            recorder->setRecording(false);
        }
    }
    auto* dispatcher = director->getEventDispatcher();
    if (!inputs_.empty()) {
        const Input input = inputs_.front();
        inputs_.pop_front();
        switch (input.kind) {
            case Input::Down: dispatcher->dispatchTouchBegan(0, input.at); break;
            case Input::Move: dispatcher->dispatchTouchMoved(0, input.at); break;
            case Input::Up: dispatcher->dispatchTouchEnded(0, input.at); break;
            case Input::Key:
                dispatcher->dispatchKeyPressed(input.key);
                dispatcher->dispatchKeyReleased(input.key);
                break;
            case Input::Wait: break;
        }
        return;
    }
    if (director->isInTransition()) return;
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;
    if (scene != planScene_) {
        planScene_ = scene;
        dragsInScene_ = 0;
        framesInScene_ = 0;
        stableFrames_ = 0;
        pressedDone_ = false;
    }
    if (++framesInScene_ > kStallFrames) {
        fail("no progress on this screen for 60 s");
        return;
    }
    decide(scene);
}

// A scene that matches none of these queues nothing and is looked at again next frame, until the
// stall limit ends the run.
void AutoplayDriver::decide(engine::Scene* scene) {
    if (auto* home = findChild<HomePage>(scene)) return onHome(home);
    if (auto* map = findChild<LevelMap>(scene)) return onMap(map);
    if (auto* game = findChild<GameScene>(scene)) {
        if (closeDialog(game)) return;
        if (auto* field = dynamic_cast<GameLayer*>(game->getChildByTag(kGameLayerTag))) return onGame(field);
        return fail("game scene without play field");
    }
    if (auto* result = findChild<GameOver>(scene)) return onResult(result);
    if (findChild<skies::SkyEditorLayer>(scene)) return fail("the autoplayer plays levels; it makes no skies");
}

bool AutoplayDriver::closeDialog(GameScene* game) {
    // A dialog left open over the play field swallows the drags: resume or close it first.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (auto* pause = dynamic_cast<GamePause*>(game->getChildByTag(kPauseDialogTag))) {
        if (keysOnly_) {
            if (!pause->isClosing()) pressByKeys(thingNamed("Resume"));
            return true;
        }
        if (!pause->isClosing()) {
            tap(engine::Vec2(win.width / 2, win.height / 2 + 60));
            wait(2);
        }
        return true;
    }
    if (auto* answer = dynamic_cast<GameShare*>(game->getChildByTag(kAnswerDialogTag))) {
        if (keysOnly_) {
            if (answer->isClosing()) return true;
            // The one answer of the run is bought here; a dialog left open after it is closed.
            if (!answerUsed_) {
                if (const engine::Node* buy = thingNamed("Show the answer, 5 gems", true)) {
                    if (pressByKeys(buy) && dispatcherFocus().focused() == buy) answerUsed_ = true;
                    return true;
                }
            }
            pressByKeys(thingNamed("Close"));
            return true;
        }
        if (!answer->isClosing()) {
            tap(engine::Vec2(win.width / 2 + 130, win.height / 2 + 170));
            wait(2);
        }
        return true;
    }
    return false;
}

void AutoplayDriver::onHome(HomePage* home) {
    // Touches count only once loading has completed.
    if (!HomePage::hasLoaded() || home->getLoadingLabel()->getString() != "TOUCH SKY") return;
    if (keysOnly_) {
        pressByKeys(thingNamed("Play"));
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    tap(engine::Vec2(win.width / 2, win.height / 2));
    wait(5);
}

void AutoplayDriver::onMap(LevelMap* map) {
    UserData* data = UserData::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int last = data->getLastUnlockLevel();

    if (auto* dialog = dynamic_cast<UnlockLayer*>(map->getChildByTag(kUnlockDialogTag))) {
        if (dialog->isClosing()) return;
        const int need = data->getLevelMenuItemByLevel(data->getLevel()).needStar;
        if (data->getTotalStar() < need) {
            return fail("not enough stars for the gate at spot " + std::to_string(data->getLevel()));
        }
        // The OK button is the only button of the panel's last menu.
        engine::Node* panel = dialog->getChildByTag(kPanelTag);
        engine::Menu* okMenu = nullptr;
        for (engine::Node* child : panel->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) okMenu = menu;
        }
        engine::MenuItem* ok = firstButton(okMenu);
        if (!ok || ok->getDisplayedOpacity() < 255) return;  // still fading in
        if (keysOnly_) {
            pressByKeys(ok);
            return;
        }
        tap(worldCentre(ok));
        wait(3);
        return;
    }

    // A level already open but short of 3 stars is played again first.
    const int replay = firstSpotBelowThreeStars(std::min(last, lastSpot_));
    if (replay == 0 && data->getLevelStar(lastSpot_) > 0 && last >= lastSpot_) return finish();
    if (replay == 0 && last > lastSpot_) return finish();
    const int target = replay ? replay : last;

    engine::ScrollView* scroll = map->getScrollView();
    const float containerY = scroll->getInnerContainerPosition().y;
    if (scroll->isAutoScrolling() || std::fabs(containerY - lastContainerY_) > 0.01f) {
        lastContainerY_ = containerY;
        stableFrames_ = 0;
        return;
    }
    if (++stableFrames_ < 3) return;

    auto* spot = map->getContentLayer()->getChildByTag(target);
    if (!spot) return fail("no spot " + std::to_string(target) + " on the map");
    if (keysOnly_) {
        // The focus scrolls the map to its spot; Enter waits until the glide is over.
        if (dispatcherFocus().focused() != spot || !dispatcherFocus().isShown()) {
            pressByKeys(spot, true);
            stableFrames_ = 0;
        } else if (pressByKeys(spot, true)) {
            wait(3);
            stableFrames_ = 0;
        }
        return;
    }
    const SMenuItem record = data->getLevelMenuItemByLevel(target);
    const engine::Vec2 at = map->getContentLayer()->convertToWorldSpace(record.position);
    const float low = 60, high = win.height - 80;
    if (at.y >= low && at.y <= high) {
        tap(at);
        wait(3);
        stableFrames_ = 0;
        return;
    }
    // Off screen: drag the map so the spot comes towards the middle, then hold still to stop the glide.
    const float wanted = std::clamp(win.height / 2 - at.y, -win.height * 0.6f, win.height * 0.6f);
    const engine::Vec2 from(win.width / 2, win.height / 2 - wanted / 2);
    drag(from, from + engine::Vec2(0, wanted), 20, 6);
    wait(2);
    stableFrames_ = 0;
}

// Gates are passed over whatever stars they are recorded with. The bound is inclusive, and 0 can
// mean none because spots start at 1.
int AutoplayDriver::firstSpotBelowThreeStars(int upTo) {
    UserData* data = UserData::getInstance();
    for (int spot = 1; spot <= upTo; ++spot) {
        if (!data->isSpecialLevel(spot) && data->getLevelStar(spot) < 3) return spot;
    }
    return 0;
}

void AutoplayDriver::onGame(GameLayer* field) {
    if (field->isWon()) return;
    if (keysOnly_) return onGameByKeys(field);
    const std::vector<SBallMove>& answer = field->getAnswerRings();
    const auto& rings = field->getRingSprites();
    engine::Node* layer = field->getPlayLayer();
    if (answer.size() != rings.size()) return fail("answer and rings differ in number");

    // Rings still away from their answer, last first (earlier rings win a touch). Done may show before
    // every ring is home (the stars lit, the hidden ones not all found): it waits for the whole layout.
    bool allHome = true;
    for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
        const engine::Vec2 target = layer->convertToWorldSpace(answer[static_cast<std::size_t>(i)].position);
        const engine::Vec2 centre = layer->convertToWorldSpace(rings[static_cast<std::size_t>(i)]->getPosition());
        if ((target - centre).length() < 0.5f) continue;
        allHome = false;
        if (dragsInScene_ >= kMaxDragsPerLevel) return fail("rings do not reach their answer");

        // Touch at the centre when that picks this ring; else somewhere in its reach that does.
        const float width = rings[static_cast<std::size_t>(i)]->getContentSize().width;
        std::vector<engine::Vec2> candidates{centre};
        for (float r : {0.3f, 0.6f, 0.9f}) {
            for (int a = 0; a < 12; ++a) {
                const float angle = static_cast<float>(a) * 3.14159265f / 6;
                candidates.push_back(centre + engine::Vec2(std::cos(angle), std::sin(angle)) * (r * width));
            }
        }
        for (const engine::Vec2& t : candidates) {
            if (ringPicked(rings, layer, t) != i) continue;
            engine::Vec2 offset = centre - t;
            offset.x = std::max(offset.x, 0.0f);  // the play field drops a negative x offset
            ++dragsInScene_;
            drag(t, target - offset, 8, 1);
            wait(1);
            return;
        }
    }

    // All rings placed: the done button follows within a few frames.
    engine::Menu* doneMenu = field->getDoneMenu();
    if (!allHome || !field->isDoneShown() || !doneMenu || !doneMenu->isVisible() || pressedDone_) return;
    engine::MenuItem* done = firstButton(doneMenu);
    if (!done || doneMenu->getOpacity() < 255) return;  // wait until fully shown
    pressedDone_ = true;
    ++levelsPlayed_;
    tap(worldCentre(done));
    wait(2);
}

void AutoplayDriver::onResult(GameOver* result) {
    UserData* data = UserData::getInstance();
    // A sky is one level: its result ends the run.
    if (!result->origin().isSpot()) return finishSky(data->getStar());
    const int current = data->getLevel();
    if (current - 1 >= lastSpot_) return finish();
    engine::Menu* menu = findChild<engine::Menu>(result);
    engine::MenuItem* next = firstButton(menu);
    if (!next) return fail("result screen without buttons");
    if (framesInScene_ < resultFrames_) return;
    if (keysOnly_) {
        pressByKeys(next);
        return;
    }
    tap(worldCentre(next));
    wait(3);
}

void AutoplayDriver::onGameByKeys(GameLayer* field) {
    engine::Focus& focus = dispatcherFocus();
    const std::vector<SBallMove>& answer = field->getAnswerRings();
    const auto& rings = field->getRingSprites();
    engine::Node* layer = field->getPlayLayer();
    if (answer.size() != rings.size()) return fail("answer and rings differ in number");
    const auto offBy = [&](std::size_t i) {
        return layer->convertToWorldSpace(answer[i].position) - layer->convertToWorldSpace(rings[i]->getPosition());
    };

    if (focus.isHolding()) {
        // One arrow a frame: 4-unit steps, then 1-unit steps (Shift) until within half a unit on each axis.
        std::size_t held = 0;
        while (held < rings.size() && rings[held].get() != focus.focused()) ++held;
        if (held == rings.size()) return fail("the keys hold something that is not a ring");
        const engine::Vec2 d = offBy(held);
        const auto arrow = [](float v, int less, int more) {
            const int code = v < 0 ? less : more;
            return std::fabs(v) >= engine::kFocusStep ? code : code | engine::KEY_SHIFT;
        };
        // Half a unit off, a 1-unit step only swaps sides: that is as close as the keys come.
        constexpr float kClose = 0.501f;
        if (std::fabs(d.x) > kClose) return key(arrow(d.x, engine::KEY_LEFT, engine::KEY_RIGHT));
        if (std::fabs(d.y) > kClose) return key(arrow(d.y, engine::KEY_DOWN, engine::KEY_UP));
        key(engine::KEY_ENTER);
        wait(1);
        return;
    }

    // The one answer of the run, on the first level with the gems for it: bought, then the rings go home anyway.
    if (!answerOpened_ && UserData::getInstance()->getPrize() >= 5 && !field->isDoneShown()) {
        if (const engine::Node* answerButton = thingNamed("Answer")) {
            if (focus.focused() == answerButton && focus.isShown()) answerOpened_ = true;
            pressByKeys(answerButton);
            return;
        }
    }

    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (offBy(i).length() < 0.75f) continue;
        if (dragsInScene_ >= kMaxDragsPerLevel) return fail("rings do not reach their answer");
        if (focus.focused() == rings[i].get() && focus.isShown()) ++dragsInScene_;
        pressByKeys(rings[i].get());
        return;
    }

    engine::Menu* doneMenu = field->getDoneMenu();
    if (!field->isDoneShown() || !doneMenu || !doneMenu->isVisible() || pressedDone_) return;
    engine::MenuItem* done = firstButton(doneMenu);
    if (!done || doneMenu->getOpacity() < 255) return;  // wait until fully shown
    if (focus.focused() == done && focus.isShown()) {
        pressedDone_ = true;
        ++levelsPlayed_;
    }
    pressByKeys(done);
}

engine::Focus& AutoplayDriver::dispatcherFocus() {
    return engine::Director::getInstance()->getEventDispatcher()->getFocus();
}

const engine::Node* AutoplayDriver::thingNamed(const std::string& name, bool prefix) {
    for (const engine::FocusThing& thing : dispatcherFocus().things()) {
        if (prefix ? thing.name.rfind(name.substr(0, name.find(',')), 0) == 0 : thing.name == name) return thing.node;
    }
    return nullptr;
}

bool AutoplayDriver::pressByKeys(const engine::Node* thing, bool alongPath) {
    engine::Focus& focus = dispatcherFocus();
    const std::vector<engine::FocusThing> things = focus.things();
    const auto at = [&](const engine::Node* node) {
        return std::find_if(things.begin(), things.end(), [&](const engine::FocusThing& t) { return t.node == node; });
    };
    if (!thing || at(thing) == things.end()) return false;
    if (focus.isShown() && focus.focused() == thing) {
        key(engine::KEY_ENTER);
        wait(2);
        return true;
    }
    // Along the map's path, Up goes on and Down goes back; elsewhere Tab, Shift+Tab the shorter way.
    const auto from = at(focus.focused());
    const bool back = focus.isShown() && from != things.end() && from > at(thing);
    if (alongPath) return key(back ? engine::KEY_DOWN : engine::KEY_UP), true;
    key(back ? engine::KEY_TAB | engine::KEY_SHIFT : engine::KEY_TAB);
    return true;
}

void AutoplayDriver::key(int code) { inputs_.push_back({Input::Key, engine::Vec2(), code}); }

void AutoplayDriver::tap(const engine::Vec2& at) {
    inputs_.push_back({Input::Down, at});
    inputs_.push_back({Input::Up, at});
}

// Steps start at 1 because the touch already began at `from`, and the last step lands exactly on
// `to`. The hold repeats that point, so the finger is at rest when it lifts. With 20 steps and 6
// held the gesture fills 28 frames.
void AutoplayDriver::drag(const engine::Vec2& from, const engine::Vec2& to, int frames, int holdFrames) {
    inputs_.push_back({Input::Down, from});
    for (int i = 1; i <= frames; ++i) {
        inputs_.push_back({Input::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))});
    }
    for (int i = 0; i < holdFrames; ++i) inputs_.push_back({Input::Move, to});
    inputs_.push_back({Input::Up, to});
}

// Gives the game frames to react before the next decision; a count of 0 or less queues nothing.
void AutoplayDriver::wait(int frames) {
    for (int i = 0; i < frames; ++i) inputs_.push_back({Input::Wait, engine::Vec2()});
}

void AutoplayDriver::finish() {
    UserData* data = UserData::getInstance();
    int levels = 0, perfect = 0;
    for (int spot = 1; spot <= lastSpot_; ++spot) {
        if (data->isSpecialLevel(spot)) continue;
        ++levels;
        if (data->getLevelStar(spot) == 3) ++perfect;
    }
    const int total = data->getTotalStar();
    finished_ = true;
    // The whole map by keys also shows that the answer dialog answers to them.
    const bool answerMissing = keysOnly_ && lastSpot_ == 120 && !answerUsed_;
    if (perfect == levels && total == 3 * levels && !answerMissing) {
        exitCode_ = 0;
        ENGINE_LOGI("autoplay", "won %d levels with %d stars%s", levels, total,
                    answerUsed_ ? ", one answer bought in its dialog" : "");
    } else if (answerMissing) {
        exitCode_ = 1;
        failure_ = "the answer dialog was never used";
        ENGINE_LOGE("autoplay", "%s", failure_.c_str());
    } else {
        exitCode_ = 1;
        failure_ = "only " + std::to_string(perfect) + " of " + std::to_string(levels) + " levels with 3 stars, " +
                   std::to_string(total) + " stars in total";
        ENGINE_LOGE("autoplay", "%s", failure_.c_str());
    }
}

void AutoplayDriver::finishSky(int stars) {
    finished_ = true;
    if (stars == 3) {
        exitCode_ = 0;
        ENGINE_LOGI("autoplay", "won the sky with 3 stars");
    } else {
        exitCode_ = 1;
        failure_ = "the sky won with " + std::to_string(stars) + " stars, not 3";
        ENGINE_LOGE("autoplay", "%s", failure_.c_str());
    }
}

// Code 2 means the run could not go on, while 1 means it was played out short of full stars. The
// spot logged is the player's current level, not necessarily the one the driver was heading for.
void AutoplayDriver::fail(const std::string& why) {
    finished_ = true;
    exitCode_ = 2;
    failure_ = why;
    ENGINE_LOGE("autoplay", "stopped at spot %d: %s", UserData::getInstance()->getLevel(), why.c_str());
}
