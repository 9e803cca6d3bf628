// The headless shell as a program runs it: fixed steps on the recording back
// ends, driven by the shell options' frame count, scripts and drivers.
#pragma once

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

/// Launches `app` without a window and runs frames until the frame count is
/// reached, the director ends or every driver has finished. Returns the exit status.
int runHeadless(const AppDescription& app, ShellOptions& options);

}  // namespace engine
