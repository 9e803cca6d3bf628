// The desktop shell: an SDL2 window with an OpenGL ES 2 context, SDL2_mixer
// audio and the SQLite settings store, running the game it is handed.
#pragma once

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

/// Opens the window, installs the GLES2 device, audio and settings, launches
/// `app`, then runs frames until the window closes, the director ends, the
/// frame count is reached or every driver has finished. Returns the exit status.
int runDesktop(const AppDescription& app, ShellOptions& options);

}  // namespace engine
