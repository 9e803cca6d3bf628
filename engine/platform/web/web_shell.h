// The browser shell: runs a game in the page's canvas ("#canvas", with a
// "#notice" element for what the player must know) with WebGL 1 through the
// engine's GLES2 device. The page itself, its title and its file names are
// the game's (index.html on the game's side).
//
// Provides: frames driven by the browser (requestAnimationFrame), each one
//   a fixed 1/60 s step, so a slow machine plays slower, never differently;
//   the canvas filling the window at the device's pixel ratio, the view in
//   its largest 3:4..9:21 rectangle with bars, rescaled on a resize; the
//   mouse and the first finger as the one touch (pointer_input.h), the keys
//   of key_table.h (Escape as the back key); a hidden page as the
//   background; Web Audio (silent until the player first touches the page);
//   a localStorage settings store; the clipboard and Web Share APIs
//   (web_clipboard.h); one game per browser: a Web Lock named after the data
//   folder, a second tab says the game is open elsewhere and starts once the
//   first one closes; the game's own options from the address's fragment
//   ("#name=value&other"), the shells' options are not the page's.
// Lacks: screenshots, exit statuses (a game that ends shows a notice), a
//   data directory that outlives the visit (only the settings do).
//
// How it differs from the desktop shell: the browser owns the loop (no
// frame count, no pacing, no scripts), the lock is the browser's and is
// waited for instead of refused, and a lost WebGL context ends the game with
// a notice.
//
// For tests the page exports Module.frames (frames drawn), Module.firstFrameMs
// (page load to the first drawn frame), Module.busyMs (time spent in the
// game's frames so far), Module.heapBytes (the wasm memory),
// Module.viewRect (the view's place in CSS pixels) and Module.designSize.
#pragma once

#include "engine/app_description.h"

namespace engine::web {

/// Starts `app` (once the lock is held) and returns; the browser runs the frames.
void runWebShell(const AppDescription& app);

}  // namespace engine::web
