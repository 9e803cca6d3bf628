// The answer dialog over the play field: buy the level's answer for 5 gems
// (free once bought, and in a sky), or ask for help through the share sheet.
// It swallows every touch while it exists.
#pragma once

#include <memory>

#include "data/progress_store.h"
#include "engine/layer.h"
#include "scenes/play_origin.h"

namespace engine {
class FiniteTimeAction;
class Touch;
}  // namespace engine

class PlayScreen;

class GameShare : public engine::Layer {
public:
    /// Price of an answer not bought yet, in gems.
    static constexpr int kAnswerPrice = kAnswerPriceGems;

    /// The dialog of the map's current spot (autoreleased), fading in, or null.
    static GameShare* create();
    /// The dialog of a play from `origin`: in a sky the answer is free and buying writes nothing.
    static GameShare* create(std::shared_ptr<PlayOrigin> origin);
    ~GameShare() override = default;
    bool init() override;
    /// The game scene to report back to (not owned).
    void setParentScene(PlayScreen* scene) { parentScene_ = scene; }

    /// Buy: refused when not bought yet and `price` exceeds the gems; else shows the answer and closes.
    void buyTips(int price);
    /// Ask for help: hides at once, shares the help text, removes the dialog.
    void askForHelp();
    /// Close: fades out and removes the dialog 1.0 s later.
    void onCloseLayer();
    /// The panel's children in over 0.7 s, the dimmer from 0 to 128 over 0.35 s.
    void onFadeIn();
    /// Fades out over 0.5 s and rests the answer button.
    void onFadeOut();
    /// Hides everything at once and rests the answer button.
    void onShareFade();
    /// The share sheet with the help text.
    void onShare();
    /// Claims (and swallows) every touch.
    bool onTouchBegan(engine::Touch* touch);

    /// The price fixed when the dialog was built (0: bought before, or a sky).
    int getPrice() const { return price_; }
    /// True once a button has started the closing; buttons then do nothing.
    bool isClosing() const { return closing_; }

private:
    void closeAfter(engine::FiniteTimeAction* first, float delay, engine::FiniteTimeAction* last);

    template <class T>
    friend T* createForPlay(std::shared_ptr<PlayOrigin> origin);
    std::shared_ptr<PlayOrigin> origin_ = PlayOrigin::mapSpot();
    PlayScreen* parentScene_ = nullptr;
    int price_ = kAnswerPrice;
    bool closing_ = false;
};
