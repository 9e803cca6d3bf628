/*
 * Fills a table of function pointers from the SDL2_mixer shared library at run time, so the
 * program can start on a machine without it. The table is handed out only when every function was
 * found; otherwise callers get null and go without sound.
 */
#include "mixer_library.h"

#include <SDL_loadso.h>

#include "engine/log.h"

namespace engine {

namespace {

// `F` is deduced from the slot, so nothing checks the library's function against it: the field's
// signature must match the real one.
template <class F>
bool bind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return slot != nullptr;
}

bool load(MixerLibrary& m) {
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!library) {
        ENGINE_LOGI("audio", "no SDL2_mixer (%s); sound is off", SDL_GetError());
        return false;
    }
    // Kept loaded for the rest of the process: channels may still be playing at exit.
    const bool all =
        bind(library, "Mix_Init", m.Init) && bind(library, "Mix_Quit", m.Quit) &&
        bind(library, "Mix_OpenAudio", m.OpenAudio) && bind(library, "Mix_CloseAudio", m.CloseAudio) &&
        bind(library, "Mix_AllocateChannels", m.AllocateChannels) && bind(library, "Mix_LoadMUS_RW", m.LoadMUS_RW) &&
        bind(library, "Mix_FreeMusic", m.FreeMusic) && bind(library, "Mix_PlayMusic", m.PlayMusic) &&
        bind(library, "Mix_HaltMusic", m.HaltMusic) && bind(library, "Mix_PauseMusic", m.PauseMusic) &&
        bind(library, "Mix_ResumeMusic", m.ResumeMusic) && bind(library, "Mix_PlayingMusic", m.PlayingMusic) &&
        bind(library, "Mix_PausedMusic", m.PausedMusic) && bind(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
        bind(library, "Mix_FreeChunk", m.FreeChunk) && bind(library, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
        bind(library, "Mix_HaltChannel", m.HaltChannel) && bind(library, "Mix_Playing", m.Playing) &&
        bind(library, "Mix_Volume", m.Volume) && bind(library, "Mix_SetPanning", m.SetPanning);
    // The chain of `&&` stops at the first missing name, so SDL's error text is about that one.
    if (!all) ENGINE_LOGW("audio", "SDL2_mixer lacks a function (%s); sound is off", SDL_GetError());
    return all;
}

}  // namespace

// Function-local statics make the load happen once, even with several threads calling. A failure
// is remembered too, so later calls return null without trying again.
const MixerLibrary* mixerLibrary() {
    static MixerLibrary library{};
    static const bool loaded = load(library);
    return loaded ? &library : nullptr;
}

}  // namespace engine
