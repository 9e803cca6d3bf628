// The browser shell: runs a game in the page's canvas ("#canvas") with WebGL 1
// through the engine's GLES2 device. The page itself, its title, its loader
// and its file names are the game's (index.html on the game's side).
//
// Provides: frames driven by the browser (requestAnimationFrame), each one
//   a fixed 1/60 s step, so a slow machine plays slower, never differently;
//   the canvas filling the window at the device's pixel ratio, the view in
//   its largest 3:4..9:21 rectangle with bars, rescaled on a resize; the
//   mouse and the first finger as the one touch (web_input.h), the keys of
//   key_table.h, Escape and the browser's back button as the back key
//   (page_history.h); a hidden page, or a phone held sideways, as the
//   background (page_background.h); Web Audio (silent until the player
//   first touches the page); a localStorage settings store; the clipboard
//   and Web Share APIs (web_clipboard.h); one game per browser: a Web Lock
//   named after the data folder, a second tab says the game is open
//   elsewhere and starts once the first one closes; the game's own options
//   from the page's address (page_address.h); the browser's reduced-motion
//   setting (page_motion.h); files that arrive while the
//   game runs (page_files.h); notices in words (page_notice.h), and in the
//   game's place a "closed" screen once it has ended; the page's address
//   without its fragment as the running page's (engine/running_page.h); the
//   screen kept on while the game asks, through the Screen Wake Lock
//   (wake_lock.h).
// Lacks: screenshots, exit statuses (a game that ends shows a notice), a
//   data directory that outlives the visit (only the settings do).
//
// What the page provides, on the global Module, before the game's code runs:
//   Module.canvas        the canvas
//   Module.stages        the files in stages, in their order: [{name, files:
//                        [full paths], there}]; the page calls
//                        Module.onStageArrived(index), which the shell sets,
//                        as each one is written into the file system after
//                        main (one there before is marked there); the game
//                        launches once the first one is there
//   Module.onHold(stage) optional: a change waits for `stage` (show what is
//                        left over the game); "" when it no longer waits
//   Module.onFirstFrame  optional: called once the first frame is drawn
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
