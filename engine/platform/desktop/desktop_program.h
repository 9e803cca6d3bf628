// What a desktop program's main does with the game it runs: take the
// signals (stop_request.h), read the command line (the shells' options and
// the game's), answer --help and --version, find the game's files from where
// the program is, then run the window shell, or the headless one with
// --headless.
#pragma once

#include "engine/app_description.h"

namespace engine {

/// Parses `argv` and runs `app`; returns the exit status (2 on a bad option,
/// 1 when the game's files are missing).
int runDesktopProgram(AppDescription app, int argc, char** argv);

}  // namespace engine
