// GameScene: the screen on which one level is played: night sky, star field,
// top bar with the level number, pause and answer buttons, and the play field.
// It opens the pause and answer dialogs and leaves for the result screen or
// the map (a sky's play: where its origin says).
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/play_screen.h"
#include "engine/layer.h"
#include "scenes/play_origin.h"

namespace engine {
class Scene;
}

class GameScene : public engine::LayerColor, public PlayScreen {
public:
    /// The scene the map's current spot is played in, with its two mission
    /// reports; an empty scene if the game scene cannot be built.
    static engine::Scene* createScene();
    /// The scene of a play from `origin` (play_origin.h).
    static engine::Scene* createScene(std::shared_ptr<PlayOrigin> origin);
    /// The game scene layer of the current spot (autoreleased), or null.
    static GameScene* create();
    /// The game scene layer of a play from `origin`, or null.
    static GameScene* create(std::shared_ptr<PlayOrigin> origin);
    bool init() override;
    /// While the level runs the screen is kept on (a page's wake lock).
    void onEnter() override;
    void onExit() override;

    /// Creates the play field (tag 1000) and adds it.
    void initGameLayer();
    /// Pause button: opens the pause dialog (tag 1010).
    void gamePause();
    /// Answer button: opens the answer dialog (tag 1030) and highlights the button.
    void gameShare();
    /// Highlights the answer button (image, wiggle, glow) once until reset.
    void tipPlayer();
    /// Makes the play field display the answer layout.
    void showTips() override;
    /// Returns the answer button and the play field's hint timer to rest.
    void resetTipPlayer() override;
    /// Leaves the level under a 1.0 s fade: for the map, or where a sky's play goes back to.
    void gamePauseClose() override;
    /// Leaves the completed level for the result screen under a 1.0 s fade.
    void gameOver();
    /// Key-released handler: the back key leaves for the map.
    void onKeyReleased(int keyCode);

    /// True while the answer button shows its highlighted image.
    bool isTipHighlighted() const { return tipHighlighted_; }
    /// Where the play came from; shared with the play field, the result screen and the dialogs.
    const std::shared_ptr<PlayOrigin>& origin() const { return origin_; }

private:
    bool tipHighlighted_ = false;
    template <class T>
    friend T* createForPlay(std::shared_ptr<PlayOrigin> origin);
    std::shared_ptr<PlayOrigin> origin_ = PlayOrigin::mapSpot();
};
