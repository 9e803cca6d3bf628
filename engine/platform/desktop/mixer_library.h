// SDL2_mixer, loaded when sound starts rather than with the program: the
// distribution's build pulls in a long chain of libraries (MIDI synthesis
// among them) that would otherwise all load, relocate and initialise
// before the first frame.
#pragma once

#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int count);
    Mix_Music* (*LoadMUS_RW)(SDL_RWops* source, int freeSource);
    void (*FreeMusic)(Mix_Music* music);
    int (*PlayMusic)(Mix_Music* music, int loops);
    int (*HaltMusic)();
    void (*PauseMusic)();
    void (*ResumeMusic)();
    int (*PlayingMusic)();
    int (*PausedMusic)();
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*HaltChannel)(int channel);
    int (*Playing)(int channel);
    int (*Volume)(int channel, int volume);
    int (*SetPanning)(int channel, Uint8 left, Uint8 right);
};

/// The library's functions, loaded on the first call; null (logged once) when it cannot be loaded.
const MixerLibrary* mixerLibrary();

}  // namespace engine
