// The level result screen: the stars of the play light up one by one, a
// perfect play gets its own background and title, a first perfect play shows
// the gem, and next / retry / share / quit lead on, where the play's origin
// says (play_origin.h).
#pragma once

#include <memory>

#include "engine/layer.h"
#include "scenes/play_origin.h"

namespace engine {
class Scene;
}

class GameOver : public engine::Layer {
public:
    /// The result scene of the map's current spot (layer, then the star field at z 1); sends the mission results.
    static engine::Scene* createScene();
    /// The result scene of a play from `origin`, whose buttons lead where it says.
    static engine::Scene* createScene(std::shared_ptr<PlayOrigin> origin);
    /// The result layer (autoreleased), or null.
    static GameOver* create();
    static GameOver* create(std::shared_ptr<PlayOrigin> origin);
    ~GameOver() override = default;
    bool init() override;

    /// Plays the sound of star `kind` 0..2, or of the gem for 3; `node` is unused.
    void playStarMusic(engine::Node* node, int kind);
    /// Next: a new game on the current spot, or the map before a gate (a sky: where its play goes back to).
    void onNext();
    /// Retry: plays the finished spot (or sky) again.
    void onRetry();
    /// Share: the share sheet with "share.jpg" and the share text.
    void onShare();
    /// Quit (and the back key): the level map (a sky: where its play goes back to).
    void onQuit();
    /// Back key handler.
    void onKeyReleased(int keyCode);
    /// Where the finished play came from.
    const PlayOrigin& origin() const { return *origin_; }

private:
    // Steps of init: the row of stars (and the gem), the buttons.
    engine::Node* makeStarRow(int stars, bool gem);
    void addStar(engine::Node* row, int i, bool earned);
    void addGem(engine::Node* row);
    void addButtons(float w, float h);

    template <class T>
    friend T* createForPlay(std::shared_ptr<PlayOrigin> origin);
    std::shared_ptr<PlayOrigin> origin_ = PlayOrigin::mapSpot();
};
