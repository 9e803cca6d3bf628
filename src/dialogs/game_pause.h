// The pause dialog over the play field: resume, sound and music switches,
// and quit to the map. It swallows every touch while it exists; the play
// field keeps running underneath.
#pragma once

#include "engine/layer.h"

namespace engine {
class Touch;
}

class PlayScreen;

class GamePause : public engine::Layer {
public:
    /// The dialog (autoreleased), fading in, or null.
    static GamePause* create();
    ~GamePause() override = default;
    bool init() override;
    /// The screen may dim while the level is paused (resumed: kept on again).
    void onEnter() override;
    /// The game scene that Quit reports to (not owned).
    void setParentScene(PlayScreen* scene) { parentScene_ = scene; }

    /// Every child from 0: the dimmer to 160 over 0.35 s, the rest to 255 over 0.7 s.
    void onFadeIn();
    /// Every child fades out over 0.5 s.
    void onFadeOut();
    /// Resume: fades out and removes the dialog 1.0 s later.
    void onResume();
    /// Sound switch (mark tag 100 shows "off").
    void onSound();
    /// Music switch (mark tag 200 shows "off").
    void onMusic();
    /// Quit: the game scene leaves for the map.
    void onCloseLayer();
    /// Claims (and swallows) every touch.
    bool onTouchBegan(engine::Touch* touch);

    /// True once Resume has started the closing; buttons then do nothing.
    bool isClosing() const { return closing_; }

private:
    PlayScreen* parentScene_ = nullptr;
    bool closing_ = false;
};
