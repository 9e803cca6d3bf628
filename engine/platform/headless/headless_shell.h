// The headless shell, as a program or a Java host runs it: the game on the
// headless runner (headless_runner.h), driven by the shell options' frame
// count, scripts and drivers.
//
// Provides: fixed 1/60 s frames as fast as the machine runs them; touches
//   and the back key from scripts, drivers or a Java host (design units);
//   background and foreground from a Java host; the SQLite settings store in
//   the data directory, one game per directory; recording audio; the exit
//   statuses of frame_plan.h.
// Lacks: a window, pixels (no screenshots: --screenshot is refused, a
//   script's screenshot fails the run), real sound.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

class FramePlan;
class HeadlessRunner;

/// A headless run that its caller steps (the program's loop, or a Java host
/// frame by frame): one game per data directory, the runner, and the shell
/// options' drivers and frame count around each frame.
class HeadlessSession {
public:
    explicit HeadlessSession(ShellOptions& options);
    ~HeadlessSession();

    /// Takes the data directory and launches `app` (its start entry gets `env`
    /// and `thiz`): -1 when it runs, else the exit status (3: another copy
    /// uses the data directory; 1: it cannot be used, or no game).
    int start(const AppDescription& app, void* env = nullptr, void* thiz = nullptr);
    /// Runs one frame: -1 while the run goes on, else its exit status.
    int step();
    /// Ends the run (the drivers, then the engine, then the lock): the exit
    /// status, which fails when settings values were lost. `status` is what
    /// the run ended with (-1: the caller ended it before it was over).
    int finish(int status);
    /// The runner (touches, keys, lifecycle); only after start() returned -1.
    HeadlessRunner& runner() { return *runner_; }

private:
    ShellOptions& options_;
    std::unique_ptr<HeadlessRunner> runner_;
    std::unique_ptr<FramePlan> plan_;
    uint64_t frame_ = 0;
};

/// Launches `app` without a window and runs frames until the frame count is
/// reached, the director ends, every driver has finished or a stop is
/// requested. Returns the exit status.
int runHeadless(const AppDescription& app, ShellOptions& options);

}  // namespace engine
