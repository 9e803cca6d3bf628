#include "scripted_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/user_data.h"
#include "dialogs/game_over.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "headless_runner.h"
#include "map/level_map.h"
#include "map/unlock_layer.h"
#include "scenes/node_tags.h"
#include "support/play_steps.h"
#include "support/scene_find.h"

namespace determinism {
namespace {

engine::Size win() { return engine::Director::getInstance()->getWinSize(); }

// A point at `offset` from the window's centre: where the dialogs' and the result's buttons are.
engine::Vec2 fromCentre(const engine::Vec2& offset) {
    return {win().width / 2 + offset.x, win().height / 2 + offset.y};
}

class Player {
public:
    explicit Player(engine::HeadlessRunner& run) : run_(run) {}

    void wait(float seconds) { run_.stepSeconds(seconds); }
    void tap(const engine::Vec2& at) { run_.tap(at); }
    void back() {
        run_.keyRelease(engine::KEY_BACK);
        run_.step(1);
    }

    /// Waits out a scene change, then for `T` on the screen.
    template <class T>
    T* arriveAt(const char* screen) {
        test_support::settle(run_);
        T* found = test_support::findInRunningScene<T>();
        if (!found) ADD_FAILURE() << "the play never reached " << screen;
        return found;
    }

    /// Taps spot `spot` of the map, first dragging the map until the spot is well inside the window.
    void tapSpot(LevelMap* map, int spot) {
        const engine::Vec2 local = UserData::getInstance()->getLevelMenuItemByLevel(spot).position;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const engine::Vec2 at = map->getContentLayer()->convertToWorldSpace(local);
            if (at.y > 80 && at.y < win().height - 100) return tap(at);
            const float by = std::clamp(win().height / 2 - at.y, -300.0f, 300.0f);
            const engine::Vec2 from(win().width / 2, win().height / 2 - by / 2);
            run_.drag(from, from + engine::Vec2(0, by), 20);
            wait(1.5f);
        }
        ADD_FAILURE() << "spot " << spot << " never came into view";
    }

    /// Drags every ring by its centre to its answer, the last ring first
    /// (a touch picks the first ring within reach).
    void solve(GameLayer* field) {
        const auto& rings = field->getRingSprites();
        const auto& answer = field->getAnswerRings();
        for (std::size_t i = std::min(rings.size(), answer.size()); i-- > 0;)
            run_.drag(rings[i]->getPosition(), answer[i].position, 8);
    }

    /// From the game scene: solved, done, and the result screen.
    GameOver* playToResult(GameScene* game) {
        auto* field = dynamic_cast<GameLayer*>(game->getChildByTag(kGameLayerTag));
        if (!field) {
            ADD_FAILURE() << "a game scene without its play field";
            return nullptr;
        }
        solve(field);
        if (!test_support::pressDone(run_, field)) return nullptr;
        wait(0.7f);
        return arriveAt<GameOver>("the result screen");
    }

private:
    engine::HeadlessRunner& run_;
};

// The buttons, from the window's centre, as a finger finds them; the top bar's from its corners.
const engine::Vec2 kHomeTouch(0, -100), kResultNext(0, 0), kResultRetry(-60, -70);
const engine::Vec2 kAnswerBuy(0, 70), kPauseResume(0, 60), kPauseSound(-45, -15), kGateOk(0, -70);
engine::Vec2 pauseButton() { return {30, win().height - 30}; }
engine::Vec2 answerButton() { return {win().width - 30, win().height - 30}; }

}  // namespace

void seedStartingProgress(engine::SettingsStore& store) {
    for (int spot = 1; spot <= 9; ++spot) store.setIntegerForKey("levelStar" + std::to_string(spot), 3);
    store.setIntegerForKey("LastLevel", 10);
    store.setIntegerForKey("Prize", 5);
    store.flush();
}

bool playScript(engine::HeadlessRunner& run) {
    Player p(run);

    // The home page: loading, the exit warning shown and closed, a touch to the map.
    p.wait(0.6f);
    p.back();
    p.wait(0.3f);
    p.back();
    p.tap(fromCentre(kHomeTouch));
    LevelMap* map = p.arriveAt<LevelMap>("the map");
    if (!map) return false;
    p.wait(0.6f);

    // Spot 10: the answer bought with the 5 gems, sound off in the pause dialog, solved.
    p.tapSpot(map, 10);
    GameScene* game = p.arriveAt<GameScene>("spot 10");
    if (!game) return false;
    p.tap(answerButton());
    p.wait(0.7f);
    p.tap(fromCentre(kAnswerBuy));
    p.wait(1.2f);
    p.tap(pauseButton());
    p.wait(0.7f);
    p.tap(fromCentre(kPauseSound));
    p.tap(fromCentre(kPauseResume));
    p.wait(1.1f);
    if (!p.playToResult(game)) return false;
    p.wait(2.5f);

    // Retry: spot 10 again, 3 stars again, no second gem; Next runs into the gate.
    p.tap(fromCentre(kResultRetry));
    game = p.arriveAt<GameScene>("spot 10 again");
    if (!game || !p.playToResult(game)) return false;
    p.wait(2.5f);
    p.tap(fromCentre(kResultNext));
    map = p.arriveAt<LevelMap>("the map before the gate");
    if (!map) return false;
    p.wait(0.6f);

    // The gate at 11 opens with the 30 stars; spot 12 is played; the back key leaves the result.
    p.tapSpot(map, 11);
    p.wait(0.4f);
    if (!dynamic_cast<UnlockLayer*>(map->getChildByTag(kUnlockDialogTag))) {
        ADD_FAILURE() << "the gate at spot 11 opened no dialog";
        return false;
    }
    p.tap(fromCentre(kGateOk));
    p.wait(1.1f);
    p.tapSpot(map, 12);
    game = p.arriveAt<GameScene>("spot 12");
    if (!game || !p.playToResult(game)) return false;
    p.wait(2.5f);
    p.back();
    map = p.arriveAt<LevelMap>("the map at the end");
    if (!map) return false;
    p.wait(1.0f);
    return true;
}

}  // namespace determinism
