// The browser shell: runs a game in the page's canvas ("#canvas") with WebGL 1
// through the engine's GLES2 device, Web Audio and a localStorage settings
// store. The browser drives the frames (requestAnimationFrame); each frame
// steps the game a fixed 1/60 s, so a slow machine plays slower, never
// differently.
//
// - Placement: the canvas fills the window at the device's pixel ratio (crisp
//   drawing); the engine's view places the game in it, in the largest
//   rectangle between 3:4 and 9:21, centred, black bars outside. A resize
//   rescales the view.
// - Input: mouse and the first finger as the touch, in design units; a touch
//   begun outside the view is dropped, moves and ends are clamped to it.
//   Escape and Backspace are the back key.
// - Lifecycle: a hidden page is the background, a visible one the foreground.
// - One game per browser: a Web Lock named after the data folder is held
//   while playing; a second tab says the game is open elsewhere and starts
//   once the first one closes.
// - For tests the page exports Module.frames (frames drawn), Module.firstFrameMs
//   (page load to the first drawn frame), Module.busyMs (time spent in the
//   game's frames so far), Module.heapBytes (the wasm memory),
//   Module.viewRect (the view's place in CSS pixels) and Module.designSize.
#pragma once

#include "engine/app_description.h"

namespace engine::web {

/// Starts `app` (once the lock is held) and returns; the browser runs the frames.
void runWebShell(const AppDescription& app);

}  // namespace engine::web
