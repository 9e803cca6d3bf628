// The audio singleton and the recording back end used by tests and by the
// desktop shell when no audio device opens.
#include "engine/audio.h"

namespace engine {

namespace {
RecordingAudioEngine& builtInEngine() {
    static RecordingAudioEngine engine;
    return engine;
}
// Not owned: whoever installs an engine keeps it alive until another, or null, is installed.
AudioEngine* installed = nullptr;
}  // namespace

// Falls back to the recording engine, so callers get a usable object even before anything is
// installed.
AudioEngine* AudioEngine::getInstance() { return installed ? installed : &builtInEngine(); }

void AudioEngine::setInstance(AudioEngine* engine) { installed = engine; }

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Call call;
    call.op = "playBackgroundMusic";
    call.file = file;
    call.loop = loop;
    calls_.push_back(call);
    // playing_ and paused_ are not both true after any of these calls; resume relies on paused_
    // alone to know whether a tune is waiting.
    playing_ = true;
    paused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    Call call;
    call.op = "stopBackgroundMusic";
    call.releaseData = releaseData;
    calls_.push_back(call);
    // Clearing paused_ too is what keeps a later resume silent.
    playing_ = paused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    Call call;
    call.op = "pauseBackgroundMusic";
    calls_.push_back(call);
    // Tested before playing_ is cleared, so pausing with nothing playing leaves nothing to resume,
    // and a second pause does not lose the first.
    if (playing_) paused_ = true;
    playing_ = false;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    Call call;
    call.op = "resumeBackgroundMusic";
    calls_.push_back(call);
    // Only a paused tune plays again; a stopped one (or none) stays silent.
    if (paused_) playing_ = true;
    paused_ = false;
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
    Call call;
    call.op = "preloadEffect";
    call.file = file;
    calls_.push_back(call);
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call call;
    call.op = "playEffect";
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    calls_.push_back(call);
    // Each call gets a fresh id, even for the same file.
    return nextId_++;
}

// Files in the order played, repeats included; preloads are not counted.
std::vector<std::string> RecordingAudioEngine::effectsPlayed() const {
    std::vector<std::string> files;
    for (const Call& call : calls_)
        if (call.op == "playEffect") files.push_back(call.file);
    return files;
}

}  // namespace engine
