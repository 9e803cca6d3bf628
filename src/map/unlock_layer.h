// The dialog over the map that opens the current gate spot with stars. It
// shows one of two variants, chosen from the star total when it is built:
// not enough stars (OK only closes) or enough (OK opens the gate).
#pragma once

#include "engine/layer.h"

class UnlockLayer : public engine::Layer {
public:
    /// The dialog for the gate at the current spot (autoreleased), or null.
    static UnlockLayer* create();
    bool init() override;

    /// Close button: closes without opening anything.
    void closeUnlockLayer();
    /// OK in the not-enough variant: warning sound, then closes.
    void starNotEnough();
    /// OK in the enough variant: opens the gate (spot after it unlocked), then closes.
    void comfirmUnlock();
    /// Fades the dimmer to 128 and the panel's children in (0.35 s).
    void onFadeIn();
    /// Fades out and removes the dialog 1.0 s later; only the first call counts.
    void onFadeOutLayer();
    /// Fades every child out over 0.5 s.
    void onFadeOut();

    /// True once a button has started the closing; further presses do nothing.
    bool isClosing() const { return closing_; }

private:
    bool closing_ = false;
};
