// The desktop's sound: opened once per process, after the first frame so
// that no device (or a missing one) ever holds it, and never closed: the
// process's end closes the device, so quitting never waits on it.
#pragma once

namespace engine {

/// Opens the device on the first call and installs it as the engine's audio,
/// carrying over the tune the game asked for meanwhile. Later calls reinstall it.
void startDesktopAudio();
/// Silences it and puts the recording engine back (a run of the shell ends).
void stopDesktopAudio();

}  // namespace engine
