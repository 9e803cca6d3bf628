// What a desktop program's main does with the game it runs: read the
// command line (shell options and registered drivers), then run the window
// shell, or the headless one with --headless.
#pragma once

#include "engine/app_description.h"

namespace engine {

/// Parses `argv` and runs `app`; returns the exit status (2 on a bad option).
int runDesktopProgram(const AppDescription& app, int argc, char** argv);

}  // namespace engine
