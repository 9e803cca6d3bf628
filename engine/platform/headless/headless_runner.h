// Headless shell: drives the engine frame by frame with a fixed time step,
// the recording graphics device and the recording audio engine. Tests and
// scripted runs use it in place of a window.
//
//   engine::HeadlessRunner run({.dataDir = tmp});
//   run.launch(gameDescription()); // start entry + applicationDidFinishLaunching
//   run.step(30);                 // 30 frames of 1/60 s
//   run.tap({160, 284});
//
// Destroying the runner tears the director, caches and installed back ends
// down, so the next test starts clean (game singletons have their own reset).
#pragma once

#include <memory>
#include <string>

#include "engine/app_description.h"
#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/math.h"

namespace engine {

struct HeadlessOptions {
    int frameWidth = 640;    // pixels
    int frameHeight = 1136;  // pixels
    /// Folder of the SQLite settings store; empty: an in-memory store.
    std::string dataDir;
    long seed = 1;
    /// Lines at debug priority are printed when true.
    bool debugLog = false;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options = {});
    ~HeadlessRunner();

    /// Calls the game's start entry and applicationDidFinishLaunching; false when it made no application.
    bool launch(const AppDescription& app);
    /// Sets up view, device and director without a game (engine tests):
    /// design resolution 320 x 568 fixed width, content scale 2.
    void initEngineOnly();

    /// Runs `frames` frames of the animation interval each.
    void step(int frames = 1);
    /// Runs frames until `seconds` have passed (rounded up to whole frames).
    void stepSeconds(float seconds);

    // Input in design units; ignored by the engine during transitions.
    void touchDown(const Vec2& p);
    void touchMove(const Vec2& p);
    void touchUp(const Vec2& p);
    /// Down, one frame, up, one frame.
    void tap(const Vec2& p);
    /// Down at `from`, moves over `frames` frames to `to`, up.
    void drag(const Vec2& from, const Vec2& to, int frames = 10);
    void keyRelease(int keyCode);

    void enterBackground();
    void enterForeground();

    RecordingGraphicsDevice& graphics() { return *graphics_; }
    RecordingAudioEngine& audio() { return *audio_; }
    const HeadlessOptions& options() const { return options_; }

private:
    HeadlessOptions options_;
    std::unique_ptr<RecordingGraphicsDevice> graphics_;
    std::unique_ptr<RecordingAudioEngine> audio_;
    bool launched_ = false;
};

}  // namespace engine
