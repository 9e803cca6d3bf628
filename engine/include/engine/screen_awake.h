// Keeping the screen on while the player plays without touching it for a
// while (a level). A shell that can do it installs a keeper (a page: the
// Screen Wake Lock, which the browser also lets go while the page is
// hidden); elsewhere the screen follows the system's own setting.
#pragma once

#include <functional>

namespace engine {

/// Asks that the screen stay on (true) or may dim again (false); the latest call counts.
void keepScreenOn(bool on);
/// Installs the shell's keeper, called with each change (null: none, the built-in).
void setScreenKeeper(std::function<void(bool on)> keeper);

}  // namespace engine
