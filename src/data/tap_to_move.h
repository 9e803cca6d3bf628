// Tap to move: the player's choice to play without a drag. With it, a tap
// on a ring picks it up and the next tap on the play field puts it down
// there. Off unless the player turned it on ("--tap-to-move", a page's
// "#tap-to-move"); kept in the settings under a key of its own.
#pragma once

/// The settings key that remembers the choice (a bool, missing = off).
inline constexpr const char* kTapToMoveKey = "TapToMove";

/// Whether the player plays by taps.
bool tapToMove();
/// Turns tap to move on or off and saves the choice at once.
void setTapToMove(bool on);
