// The game's application object: screen geometry, asset folders, the first
// scene, and pausing while the host is in the background.
#pragma once

#include "engine/application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    /// Sets up the view (320 x 568 design units, fixed width) and runs the home scene (or the sky the options
    /// asked for, skies/sky_launch.h); always true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses the music.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop, then resumes the music.
    void applicationWillEnterForeground() override;
};
