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
#pragma once

#include <string_view>

namespace engine {

/// The engine's code (engine/event.h) for the key a platform calls `name`, with Ctrl or Cmd held down or not;
/// KEY_NONE for a key the engine does not deliver (a letter with Ctrl or Cmd held is not the letter).
int keyCodeForName(std::string_view name, bool commandHeld);

}  // namespace engine
