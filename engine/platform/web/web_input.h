// Pointer and key events of the page, turned into the engine's touches (in
// design units, through the one finger of pointer_input.h: a touch begun on
// the bars is dropped, the moves and end of one begun inside are held at the
// view's edge) and the keys of key_table.h (Escape as the back key).
#pragma once

namespace engine::web {

/// Device pixels of the canvas per CSS pixel of the page, across and down.
struct PixelRatio {
    double x = 1, y = 1;
};

/// Registers the mouse, touch and key callbacks; `ratio` is read at each event.
void installInput(const PixelRatio* ratio);
/// Unregisters them (the game has ended).
void removeInput();

}  // namespace engine::web
