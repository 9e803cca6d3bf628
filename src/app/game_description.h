// The game as a platform shell sees it, and the one set-up call every entry
// point (the program's main, the library a Java host loads) makes first.
#pragma once

#include "engine/app_description.h"

/// Title "Nolva Game", data folder "nolva-sky", the shipped assets, the start entry, the home page's images.
engine::AppDescription gameDescription();

/// Registers the game's input drivers (--autoplay, --autoplay-watch); safe to call again.
void setupGame();
