#include "desktop_audio.h"

#include <memory>
#include <string>

#include "engine/audio.h"
#include "sdl_mixer_audio.h"

namespace engine {

namespace {

// Held for the whole process; a plain pointer, so no destructor runs at exit.
AudioEngine* g_audio = nullptr;
bool g_tried = false;

// The tune the recording engine was last asked for, and whether it is paused.
struct Tune {
    std::string file;
    bool loop = false, paused = false;
};

Tune lastTune(const RecordingAudioEngine& recorded) {
    Tune tune;
    for (const auto& call : recorded.calls()) {
        if (call.op == "playBackgroundMusic")
            tune = Tune{call.file, call.loop, false};
        else if (call.op == "stopBackgroundMusic")
            tune = Tune{};
        else if (call.op == "pauseBackgroundMusic")
            tune.paused = true;
        else if (call.op == "resumeBackgroundMusic")
            tune.paused = false;
    }
    return tune;
}

}  // namespace

void startDesktopAudio() {
    if (!g_tried) {
        g_tried = true;
        g_audio = createSdlMixerAudio().release();
    }
    if (!g_audio || AudioEngine::getInstance() == g_audio) return;
    Tune tune;
    if (auto* recorded = dynamic_cast<RecordingAudioEngine*>(AudioEngine::getInstance())) tune = lastTune(*recorded);
    AudioEngine::setInstance(g_audio);
    if (tune.file.empty()) return;
    g_audio->playBackgroundMusic(tune.file, tune.loop);
    if (tune.paused) g_audio->pauseBackgroundMusic();
}

void stopDesktopAudio() {
    if (!g_audio) return;
    g_audio->stopBackgroundMusic(false);
    if (AudioEngine::getInstance() == g_audio) AudioEngine::setInstance(nullptr);
}

}  // namespace engine
