// The desktop shell: the game in an SDL2 window with an OpenGL ES 2 context.
//
// Provides: a resizable window, the view in its largest 3:4..9:21 rectangle
//   with bars; the left mouse button as the one finger (pointer_input.h),
//   the keys of key_table.h (Escape as the back key); minimise and restore
//   as background and foreground; SDL2_mixer sound, opened after the first
//   frame; the SQLite settings store in the data directory, one game per
//   directory; SDL's clipboard; frames paced to 60 a second where a display
//   shows them; screenshots of chosen frames and of the last one (PNG); the
//   exit statuses of frame_plan.h.
// Lacks: more than one finger, text input, a share sheet.
#pragma once

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

/// Opens the window, installs the GLES2 device, audio and settings, launches
/// `app`, then runs frames until the window closes, the director ends, the
/// frame count is reached, every driver has finished or a stop is requested.
/// Returns the exit status.
int runDesktop(const AppDescription& app, ShellOptions& options);

}  // namespace engine
