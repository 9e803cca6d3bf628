// Whether the player asks for less motion: a page's system setting
// (prefers-reduced-motion), or the game's own option. With it on, screens
// change by a short cross-fade, the scroll view jumps instead of gliding and
// keeps no speed after a drag, and a game shows its decorative movements at
// their end state (lessMotion below). Off by default: then nothing changes.
#pragma once

#include "engine/action.h"

namespace engine {

/// Whether the player asks for less motion.
bool reducedMotion();
/// Set by a shell that reads the system's setting, or by the game's option.
void setReducedMotion(bool reduced);

/// `action` as it is, or, when the player asks for less motion, an action
/// that puts the node at `action`'s end state on its first step (AtOnce).
ActionInterval* lessMotion(ActionInterval* action);

}  // namespace engine
