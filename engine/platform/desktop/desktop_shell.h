// The desktop program's frame loops: the SDL2 window (or none, headless),
// the back ends, the game's launch, input, screenshots and the exit.
#pragma once

#include <functional>

#include "shell_options.h"

namespace engine {

/// Starts the game (or the demo) once the window and back ends exist.
using LaunchFunction = std::function<void()>;

/// Opens the window, installs the GLES2 device, audio and settings, calls
/// `launch`, then runs frames until the window closes, the director ends,
/// the frame count is reached or every driver has finished. Returns the exit status.
int runDesktop(ShellOptions& options, const LaunchFunction& launch);

/// The same loop without SDL: fixed steps with the recording back ends.
/// `launchGame` true runs the game's start-up; false sets up the engine only
/// and calls `launch`.
int runHeadless(ShellOptions& options, bool launchGame, const LaunchFunction& launch);

}  // namespace engine
