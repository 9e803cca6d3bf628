// The game as a platform shell sees it: what every entry point (the
// program's main, the browser's, the library a Java host loads) hands to a
// shell.
#pragma once

#include "engine/app_description.h"

/// "nolva-sky" at the project's version, titled "Nolva Game"; the start entry,
/// the home page's images, the Java host's activity class and the game's
/// options (the autoplayer's; where to start: a sky, a day's sky, the editor).
engine::AppDescription gameDescription();
