// The autoplayer: an input driver that plays the game from the home page
// through the map, dragging every ring of each unlocked level to its answer
// position, pressing done and Next, and opening each gate while the stars
// suffice. It finishes once the spot `lastSpot` has been played; started in
// a sky (--sky, --daily), once that one level is won.
// "--autoplay" plays the whole map; "--autoplay-watch" does the same at a
// pace a person can follow, lingering on each result screen;
// "--autoplay-keys" plays it by key events alone, as a keyboard player does
// (engine/focus.h): Tab, the map's Up and Down, Enter, the arrows, Shift,
// and opens the answer dialog once to buy an answer.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/app_description.h"
#include "engine/driver.h"
#include "engine/math.h"

namespace engine {
class Focus;
class Node;
class Scene;
}  // namespace engine

class GameLayer;
class GameOver;
class GameScene;
class HomePage;
class LevelMap;

/// The options "--autoplay", "--autoplay-watch" and "--autoplay-keys", for the game's description.
std::vector<engine::AppOption> autoplayOptions();

class AutoplayDriver : public engine::InputDriver {
public:
    /// Plays up to and including spot `lastSpot` (1 to 120); stays `resultFrames`
    /// frames on each result screen before pressing Next (to watch it).
    /// With `keysOnly`, every input is a key press and release, never a touch.
    explicit AutoplayDriver(int lastSpot = 120, int resultFrames = 0, bool keysOnly = false);

    void beforeFrame(uint64_t frame) override;
    bool finished() const override { return finished_; }
    /// 0 when every level up to the last spot holds 3 stars and the total is 3 per level; in a sky, when it was won
    /// with 3 stars.
    int exitCode() const override { return exitCode_; }

    /// Levels (not gates) finished so far by this driver.
    int levelsPlayed() const { return levelsPlayed_; }
    /// Whether the answer dialog bought an answer (the keys-only run does it once).
    bool answerUsed() const { return answerUsed_; }
    /// Why the run failed; empty on success.
    const std::string& failure() const { return failure_; }

private:
    struct Input {
        enum Kind { Down, Move, Up, Key, Wait } kind;
        engine::Vec2 at;
        int key = 0;
    };

    void decide(engine::Scene* scene);
    /// True while a pause or answer dialog is open (it is then resumed or closed).
    bool closeDialog(GameScene* game);
    void onHome(HomePage* home);
    /// The first level spot up to `upTo` holding fewer than 3 stars, or 0.
    static int firstSpotBelowThreeStars(int upTo);
    void onMap(LevelMap* map);
    void onGame(GameLayer* field);
    void onResult(GameOver* result);
    // Keys only: one key a frame towards pressing `thing` (Tab, or the map's Up and Down, then Enter); false
    // while it is not in the focus order.
    bool pressByKeys(const engine::Node* thing, bool alongPath = false);
    /// The focus order's thing of that name (with `prefix`, whose name starts as `name` up to its comma), or null.
    static const engine::Node* thingNamed(const std::string& name, bool prefix = false);
    static engine::Focus& dispatcherFocus();
    void onGameByKeys(GameLayer* field);
    void key(int code);
    void tap(const engine::Vec2& at);
    void drag(const engine::Vec2& from, const engine::Vec2& to, int frames, int holdFrames);
    void wait(int frames);
    void finish();
    void finishSky(int stars);
    void fail(const std::string& why);

    int lastSpot_;
    int resultFrames_;
    std::deque<Input> inputs_;
    engine::Scene* planScene_ = nullptr;  // scene the per-screen state below belongs to (not owned)
    int dragsInScene_ = 0;
    int framesInScene_ = 0;
    int stableFrames_ = 0;
    float lastContainerY_ = 0;
    int levelsPlayed_ = 0;
    bool pressedDone_ = false;
    bool keysOnly_ = false;
    bool answerUsed_ = false;
    bool answerOpened_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
    uint64_t frames_ = 0;
};
