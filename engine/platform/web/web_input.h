// The page's pointers and keys, turned into the engine's touches and keys.
// Pointer events (the mouse's left button and the first finger, pressed on
// the canvas; nothing on the page's own overlays) go through the one finger
// of pointer_input.h: a touch begun on the bars is dropped, the moves and end
// of one begun inside are held at the view's edge. No touch listener is
// registered: the page's "touch-action: none" keeps the browser from
// scrolling or zooming, so nothing needs cancelling. Keys go through
// key_table.h (Escape is the back key, as is the browser's back button, see
// page_history.h). While input is held (a screen waits for its files)
// nothing reaches the game. Module.playerActive turns true at the player's
// first press on the game or a key it takes.
#pragma once

namespace engine::web {

/// Device pixels of the canvas per CSS pixel of the page, across and down.
struct PixelRatio {
    double x = 1, y = 1;
};

/// Registers the pointer and key listeners; `ratio` is read at each event.
void installInput(const PixelRatio* ratio);
/// Unregisters them (the game has ended).
void removeInput();
/// Holds input (the finger that is down is taken away) or lets it through again.
void holdInput(bool held);
/// One press and release of the back key, unless input is held.
void sendBackKey();

}  // namespace engine::web
