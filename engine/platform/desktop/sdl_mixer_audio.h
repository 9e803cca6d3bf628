// The desktop audio back end on SDL2_mixer: one looping tune streamed with
// the music player, effects decoded once and mixed on free channels. Each
// sound file is read once, by the file lookup, which checks those bytes
// against the manifest; SDL_mixer decodes them from memory.
#pragma once

#include <memory>

#include "engine/audio.h"

namespace engine {

/// Opens the default audio device; null (with one log line) when there is
/// none, so the shell keeps the recording engine.
std::unique_ptr<AudioEngine> createSdlMixerAudio();

}  // namespace engine
