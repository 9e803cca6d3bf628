// The keys the shells deliver to the engine, in one table that the desktop
// and the browser both read: each platform names its key (SDL's key name,
// the browser's KeyboardEvent.key), and on these keys the two agree
// ("Escape", "Backspace", "Delete", a letter in either case). Every other
// key is not delivered.
//
//   Escape (and Android's back)  the back key
//   Backspace, Delete            their own codes (the editor deletes with them)
//   T, U                         their own codes
//   Ctrl+Z, Cmd+Z                the undo chord
//   Tab, Enter (Return), Space,  the keyboard's play (engine/focus.h); Tab and
//   the four arrows              the arrows carry Shift, the arrows repeat
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The engine's code (engine/event.h) for the key a platform calls `name`, with Ctrl or Cmd held down or not;
/// KEY_NONE for a key the engine does not deliver (a letter with Ctrl or Cmd held is not the letter).
int keyCodeForName(std::string_view name, bool commandHeld, bool shiftHeld = false);

/// Whether a key held down delivers a press again at each of the platform's repeats (the arrows).
bool keyRepeats(int code);

/// The keys held down, so that a release delivers the code its press did: Ctrl let go before Z still
/// releases the undo chord.
class HeldKeys {
public:
    /// The code for a key going down (keyCodeForName), kept for its release.
    int pressed(std::string_view name, bool commandHeld, bool shiftHeld = false);
    /// The code the key's press delivered, then forgotten; for a key pressed before the game saw it,
    /// keyCodeForName as it is now.
    int released(std::string_view name, bool commandHeld, bool shiftHeld = false);

private:
    std::vector<std::pair<std::string, int>> held_;  // a platform's key name, the code delivered
};

}  // namespace engine
