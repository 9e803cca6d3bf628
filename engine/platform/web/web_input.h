// Pointer and key events of the page, turned into the engine's touches (in
// design units) and back key. A touch that begins outside the view (on the
// bars) is dropped; the moves and end of one begun inside are held at the
// view's edge.
#pragma once

namespace engine::web {

/// Device pixels of the canvas per CSS pixel of the page, across and down.
struct PixelRatio {
    double x = 1, y = 1;
};

/// Registers the mouse, touch and key callbacks; `ratio` is read at each event.
void installInput(const PixelRatio* ratio);

}  // namespace engine::web
