// A start that fails (another copy holds the data directory, no window, the
// game's files missing) says why in the log, on stderr. Started from a menu,
// a person has no terminal to read it there, so an interactive windowed run
// also shows it in SDL's simple message box. Runs driven by options (a frame
// count, a script, a driver such as --autoplay, --headless) and runs on the
// offscreen or dummy video driver, the tests', never wait on one.
#pragma once

#include <string>

#include "shell_options.h"

namespace engine {

/// A person's run: a window until it is closed, no script, driver or screenshot, a real video driver.
bool isInteractiveWindowedRun(const ShellOptions& options);

/// Shows `message` under `title` in a message box, for an interactive windowed run only (the caller logs it).
void showStartFailure(const ShellOptions& options, const std::string& title, const std::string& message);

}  // namespace engine
