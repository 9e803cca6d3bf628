// The browser's AudioEngine: Web Audio. Sound files (mp3) are read from the
// page's file system and decoded by the browser (decodeAudioData, in the
// background); a tune asked for before its file has arrived or its data is
// decoded starts once it is. Browsers keep audio silent until the player first touches the page:
// the context resumes on the first pointer or key press, and effects asked
// for before that are skipped rather than heard all at once later.
#pragma once

#include <memory>

#include "engine/audio.h"

namespace engine::web {

/// Null (logged) when the browser has no Web Audio.
std::unique_ptr<AudioEngine> createWebAudio();
/// Files have arrived: a tune that was asked for before its file starts now.
void webAudioFilesArrived();

}  // namespace engine::web
