// The first screen: background, logo, star field, the loading / "TOUCH SKY"
// line and the exit warning on the back key. The first visit of a process
// starts the analytics service and preloads the most used assets.
#pragma once

#include <span>

#include "engine/layer.h"

namespace engine {
class Label;
class Scene;
class Touch;
}  // namespace engine

class HomePage : public engine::Layer {
public:
    /// The home scene: the page with a star field above it.
    static engine::Scene* createScene();
    /// The page (autoreleased), or null.
    static HomePage* create();
    bool init() override;

    /// The first visit's set-up without the page, in the page's order: UserData made, the music started, the
    /// outside services started and the preload done, so that a start straight into a level (a sky, the editor)
    /// finds what the page would have left; a later visit then skips the loading.
    static void setUpUnseen();
    /// True once the first loading of this process has completed; later visits skip it.
    static bool hasLoaded() { return firstInit; }
    /// Forgets that loading has completed, as a new process would: for the
    /// test support that starts the game more than once in one process.
    static void resetFirstInit() { firstInit = false; }
    /// The sound effects the first visit preloads (file names), for the benchmarks that time that.
    static std::span<const char* const> preloadEffects();

    /// Starts the analytics service (first visit only).
    void initSDKs();
    /// Preloads the textures and sound effects, then completes; `dt` is unused.
    void loadResource(float dt);
    /// Switches to the waiting state ("TOUCH SKY", touches accepted).
    void loadingComplete();
    /// Claims every touch (after loading).
    bool onTouchBegan(engine::Touch* touch);
    /// A lifted finger leads to the map.
    void onTouchEnded(engine::Touch* touch);
    /// Fades to the level map (1.0 s).
    void onPlay();
    /// Back key: shows the exit warning, or removes it when shown.
    void onKeyReleased(int keyCode);
    /// Builds the exit warning into the warning layer.
    void showExitWarn();
    /// Removes the exit warning (the layer stays).
    void removeWarnLayer();
    /// Ends the application.
    void confirmExit();

    /// The "LOADING" / "TOUCH SKY" label.
    engine::Label* getLoadingLabel() const { return loadingLabel_; }
    /// The layer that holds the exit warning while shown (origin at the window centre).
    engine::Layer* getWarnLayer() const { return warnLayer_; }

private:
    static bool firstInit;  // false when the process starts; set when loading completes

    engine::Label* loadingLabel_ = nullptr;  // child
    engine::Layer* warnLayer_ = nullptr;     // child
};
