// The headless shell as a program runs it: fixed steps on the recording back
// ends, driven by the shell options' frame count, scripts and drivers.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

class DataDirLock;
class FramePlan;
class HeadlessRunner;

/// A headless run that its caller steps (the program's loop, or a Java host
/// frame by frame): one game per data directory, the runner, and the shell
/// options' drivers and frame count around each frame.
class HeadlessSession {
public:
    explicit HeadlessSession(ShellOptions& options);
    ~HeadlessSession();

    /// Takes the data directory and launches `app`: -1 when it runs, else the
    /// exit status (3: another copy uses the data directory; 1: no game).
    int start(const AppDescription& app);
    /// Runs one frame: -1 while the run goes on, else its exit status.
    int step();
    /// The runner (touches, keys, lifecycle); only after start() returned -1.
    HeadlessRunner& runner() { return *runner_; }

private:
    ShellOptions& options_;
    std::unique_ptr<DataDirLock> lock_;
    std::unique_ptr<HeadlessRunner> runner_;
    std::unique_ptr<FramePlan> plan_;
    uint64_t frame_ = 0;
};

/// Launches `app` without a window and runs frames until the frame count is
/// reached, the director ends or every driver has finished. Returns the exit status.
int runHeadless(const AppDescription& app, ShellOptions& options);

}  // namespace engine
