// The first screen: background, logo, star field, the loading / "TOUCH SKY"
// line and the exit warning on the back key.
#pragma once

#include "engine/layer.h"

namespace engine { class Label; class Scene; class Touch; class Event; }

class HomePage : public engine::Layer {
public:
    /// The home scene: the page with a star field above it.
    static engine::Scene* createScene();
    static HomePage* create();
    bool init() override;

    /// True once the first loading has completed in this process.
    static bool firstInit;
    /// Tests only: forget that loading has completed.
    static void resetFirstInit() { firstInit = false; }

    /// Starts the analytics service (first visit only).
    void initSDKs();
    /// Preloads the textures and sound effects; `dt` is unused.
    void loadResource(float dt);
    /// Switches to the waiting state ("TOUCH SKY", touches accepted).
    void loadingComplete();
    /// Fades to the level map.
    void onPlay();
    void showExitWarn();
    void removeWarnLayer();
    /// Ends the application.
    void confirmExit();

    /// The "LOADING" / "TOUCH SKY" label.
    engine::Label* getLoadingLabel() const { return loadingLabel_; }
    /// The layer that holds the exit warning while shown.
    engine::Layer* getWarnLayer() const { return warnLayer_; }

private:
    engine::Label* loadingLabel_ = nullptr;
    engine::Layer* warnLayer_ = nullptr;
};
