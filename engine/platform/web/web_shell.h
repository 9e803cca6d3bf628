// The browser shell: runs a game in the page's canvas ("#canvas") with WebGL 1
// through the engine's GLES2 device, Web Audio and a localStorage settings
// store. The browser drives the frames (requestAnimationFrame); each frame
// steps the game a fixed 1/60 s, so a slow machine plays slower, never
// differently.
//
// - Placement: the view is the largest rectangle of the window whose aspect
//   lies between 9:21 and 3:4, centred, the page's black outside; the canvas
//   has the device's pixel ratio for crisp drawing. A resize rescales the view.
// - Input: mouse and the first finger as the touch, in design units; a touch
//   begun outside the view is dropped, moves and ends are clamped to it.
//   Escape and Backspace are the back key.
// - Lifecycle: a hidden page is the background, a visible one the foreground.
// - One game per browser: a Web Lock named after the data folder is held
//   while playing; a second tab says the game is open elsewhere and starts
//   once the first one closes.
// - For tests the page exports Module.frames (frames drawn), Module.firstFrameMs
//   (page load to the first drawn frame), Module.busyMs (time spent in the
//   game's frames so far) and Module.heapBytes (the wasm memory).
#pragma once

#include "engine/app_description.h"

namespace engine::web {

/// Starts `app` (once the lock is held) and returns; the browser runs the frames.
void runWebShell(const AppDescription& app);

}  // namespace engine::web
