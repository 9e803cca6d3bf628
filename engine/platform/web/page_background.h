// When the game is in the background: while the page is hidden, and while a
// touch device (a phone, a tablet) is held sideways, when the page asks the
// player to turn it upright ("#turn"). The game is laid out for portrait
// phones, so one opened sideways starts once it is upright (its design size
// is fixed when it starts); a desktop window of any shape keeps it running
// between bars.
#pragma once

namespace engine::web {

/// Runs `then` now, or once a touch device held sideways is upright.
void whenUpright(void (*then)());
/// Starts watching; `changed(true)` when the game goes to the background,
/// `changed(false)` when it comes back. Called once at once with the current state.
void watchBackground(void (*changed)(bool background));

}  // namespace engine::web
