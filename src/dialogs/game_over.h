// The level result screen: the stars of the play light up one by one, a
// perfect play gets its own background and title, a first perfect play shows
// the gem, and next / retry / share / quit lead on.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class GameOver : public engine::Layer {
public:
    /// The result scene (layer, then the star field at z 1); sends the mission results.
    static engine::Scene* createScene();
    /// The result layer (autoreleased), or null.
    static GameOver* create();
    ~GameOver() override = default;
    bool init() override;

    /// Plays the sound of star `kind` 0..2, or of the gem for 3; `node` is unused.
    void playStarMusic(engine::Node* node, int kind);
    /// Next: a new game on the current spot, or the map before a gate.
    void onNext();
    /// Retry: plays the finished spot again.
    void onRetry();
    /// Share: the share sheet with "share.jpg" and the share text.
    void onShare();
    /// Quit (and the back key): the level map.
    void onQuit();
    /// Back key handler.
    void onKeyReleased(int keyCode);

private:
    // Steps of init: the row of stars (and the gem), the buttons.
    engine::Node* makeStarRow(int stars, bool gem);
    void addStar(engine::Node* row, int i, bool earned);
    void addGem(engine::Node* row);
    void addButtons(float w, float h);
};
