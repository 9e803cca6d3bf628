// The platform layer for a Java host: the engine side of the library that
// the host's activity drives through its native methods, the way a phone
// runs the game. The game's library entry hands it the game's description
// from JNI_OnLoad; the natives are bound to the activity class the
// description names (RegisterNatives), and its nativeInit then starts the
// game with its own JNIEnv and object.
//
// Provides: the game headless, stepped by the host frame by frame
//   (headless_shell.h), or in a desktop window that nativeRun runs
//   (desktop_shell.h), with the same options as the game's program; touches
//   in design units through the one-finger rule (pointer_input.h), the back
//   key, pause and resume as background and foreground; a stop request from
//   the host (its VM shutting down on a signal); the exit statuses of
//   frame_plan.h, the values lost at the last flush included; the folder of
//   the game's files, found from the library's own place (asset_location.h).
// Lacks: the host's own view and input on a phone (the desktop window stands
//   in for them); a second game in one process.
//
// The activity's native methods (Java signatures):
//   int nativeInit(String[] args)   the options; -1 when the game is ready
//   int nativeRun()                 in a window: runs it to the end; the status
//   int nativeStep(int frames)      headless: -1 while it runs, else the status
//   void nativeTouch(int action, float x, float y)   0 down, 1 move, 2 up
//   void nativeKey(int keyCode)
//   void nativePause(), void nativeResume()
//   long nativeFramesDrawn(), boolean nativeMusicPlaying()
//   void nativeRequestStop()        any thread: ends the run after its frame
//   int nativeDestroy()             ends the game; the run's final status
//   static byte[] nativeAssetRoot() the folder of the game's files (UTF-8), or null
#pragma once

#include <jni.h>

#include "engine/app_description.h"

namespace engine {

/// Installs the host's VM for the engine's lookups, keeps `app` for the
/// activity's native methods and binds them to `app.hostActivityClass`;
/// called once from the library's JNI_OnLoad. Returns the JNI version the
/// library needs, or JNI_ERR when `vm` is unusable.
jint javaHostOnLoad(JavaVM* vm, AppDescription app);

}  // namespace engine
