// The page's screen keeper (engine/screen_awake.h): the Screen Wake Lock,
// asked for while the game wants the screen on and the page is shown; the
// browser lets it go while the page is hidden, and it is asked for again on
// the page's return. Without the API (or when the browser refuses) the
// screen dims as the system says; `Module.wakeLock` shows the state to tests.
#pragma once

namespace engine::web {

/// Installs the keeper for the game's run in this page.
void installWakeLock();

}  // namespace engine::web
