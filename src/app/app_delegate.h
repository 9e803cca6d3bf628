// The game's application object: screen geometry, asset folders, the first
// scene, and pausing while the host is in the background.
#pragma once

#include <memory>

#include "app/start_router.h"
#include "engine/application.h"

class AppDelegate : public engine::Application {
public:
    /// Starts where `start` says (null: on the home page).
    explicit AppDelegate(std::shared_ptr<start::Request> start = nullptr);
    ~AppDelegate() override = default;

    /// Sets up the view (320 x 568 design units, fixed width) and runs the home scene (or the sky the options
    /// asked for, app/start_router.h); always true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses the music.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop, then resumes the music.
    void applicationWillEnterForeground() override;

private:
    std::shared_ptr<start::Request> start_;  // shared with the options that filled it
};

/// The game's start entry (engine_start_entry without a request): the analytics service's set-up, then the
/// application object, which starts where `request` says.
void startGame(std::shared_ptr<start::Request> request);
