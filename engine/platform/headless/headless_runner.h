// The headless engine: drives it frame by frame with a fixed time step, the
// recording graphics device and the recording audio engine, set up and torn
// down by the shells' one skeleton (shell_skeleton.h). Tests and the
// headless shell (headless_shell.h) use it in place of a window.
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
#include "engine/view.h"

namespace engine {

class DataDirLock;
class ShellSkeleton;

struct HeadlessOptions {
    int frameWidth = static_cast<int>(kDefaultFrameSize.width);    // pixels
    int frameHeight = static_cast<int>(kDefaultFrameSize.height);  // pixels
    /// Folder of the SQLite settings store; empty: an in-memory store.
    std::string dataDir;
    long seed = 1;
    /// Lines at debug priority are printed when true.
    bool debugLog = false;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options = {});
    /// The same, holding `lock` (the data directory's, already taken) until it is torn down.
    HeadlessRunner(HeadlessOptions options, std::unique_ptr<DataDirLock> lock);
    ~HeadlessRunner();

    /// Calls the game's start entry (with a Java host's `env` and `thiz`) and
    /// applicationDidFinishLaunching; false when it made no application.
    bool launch(const AppDescription& app, void* env = nullptr, void* thiz = nullptr);
    /// Sets up view, device and director without a game (engine tests): the
    /// engine's default design size (kDefaultDesignSize), fixed width, content scale 2.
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

    /// Tears the engine down now, as destroying the runner would: 1 when
    /// settings values could not be saved, else 0. Nothing may run after it.
    int finish();

    RecordingGraphicsDevice& graphics() { return *graphics_; }
    RecordingAudioEngine& audio() { return *audio_; }
    const HeadlessOptions& options() const { return options_; }

private:
    HeadlessOptions options_;
    RecordingGraphicsDevice* graphics_ = nullptr;  // owned by the skeleton
    RecordingAudioEngine* audio_ = nullptr;        // owned by the skeleton
    std::unique_ptr<ShellSkeleton> skeleton_;
};

}  // namespace engine
