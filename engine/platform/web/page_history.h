// The browser's back button as the game's back key. Once the player has
// first touched the page or pressed a key (browsers skip entries a page adds
// before that), the page keeps one history entry of its own above the
// page's; going back from it sends one back key (web_input.h) and puts the
// entry back, so the page stays. Once the game has ended the entry is taken
// away: the next back leaves the page.
#pragma once

namespace engine::web {

/// Starts keeping the entry (from the first touch or key on).
void keepBackEntry();
/// Takes the entry away for good.
void dropBackEntry();

}  // namespace engine::web
