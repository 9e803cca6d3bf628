// What every loop does around each frame (the desktop window's, the headless
// one's): the input drivers, the frame count, the screenshot requests, and
// how the run ends and with which exit status.
//
// A run ends when its frame count is reached, the game ends the director,
// every driver has finished, or it is ended from outside (the window closed,
// a stop request from a signal or a Java host). Ended before a driver
// finished, or from outside before the frame count was reached, it fails
// (status 1): it did not do what it was asked. A driver that finished gives
// its own status; a screenshot that could not be written fails a run that
// would otherwise have succeeded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell_options.h"

namespace engine {

class FramePlan {
public:
    explicit FramePlan(ShellOptions& options) : options_(options) {}

    /// Makes the game's drivers, which waited for the launch.
    void startDrivers();
    /// Runs the drivers before `frame`; returns the screenshot files wanted of it.
    std::vector<std::string> beforeFrame(uint64_t frame);
    /// Requests the drivers made after the last frame ran (taken with the next one).
    std::vector<std::string> takeLate();

    bool isLastFrame(uint64_t frame) const;
    /// True when the run is over after `frame`; `status` is then its exit status.
    bool doneAfter(uint64_t frame, int& status);
    /// The status of a run ended from outside (the window closed) after `framesRun` frames.
    int endedFromOutside(uint64_t framesRun);

    /// A screenshot was not written (logged by the caller): the run fails.
    void screenshotFailed() { screenshotFailed_ = true; }

private:
    bool anyDriverBusy() const;
    int finishedStatus() const;
    ShellOptions& options_;
    std::vector<std::string> lateScreenshots_;
    bool screenshotFailed_ = false;
};

}  // namespace engine
