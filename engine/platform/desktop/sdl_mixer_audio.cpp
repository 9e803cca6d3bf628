#include "sdl_mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "mixer_library.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";

// Only called once the library is known to be loaded.
const MixerLibrary& mix() { return *mixerLibrary(); }
constexpr int kChannels = 16;

class SdlMixerAudio : public AudioEngine {
public:
    ~SdlMixerAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;

private:
    void freeMusic();
    Mix_Chunk* effect(const std::string& file);
    int freeChannel() const;

    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    // The tune's bytes, as the lookup read and checked them: SDL_mixer
    // streams from them while the tune is loaded.
    std::string musicBytes_;
    std::map<std::string, Mix_Chunk*> effects_;  // null for files that failed, so they are not retried each play
    unsigned nextId_ = 1;
};

SdlMixerAudio::~SdlMixerAudio() {
    mix().HaltChannel(-1);
    freeMusic();
    for (auto& [file, chunk] : effects_)
        if (chunk) mix().FreeChunk(chunk);
    mix().CloseAudio();
}

// The bytes go only once SDL_mixer has let go of them.
void SdlMixerAudio::freeMusic() {
    mix().HaltMusic();
    if (music_) mix().FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    musicBytes_.clear();
    musicBytes_.shrink_to_fit();
}

// Sounds are read once, by the lookup, which checks those very bytes (a
// missing or refused file is logged there, once per name); SDL_mixer reads
// them from memory.
void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!music_ || musicFile_ != file) {
        freeMusic();
        std::string path;
        if (!FileUtils::getInstance()->getContents(file, musicBytes_, &path)) return;
        SDL_RWops* source = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
        music_ = source ? mix().LoadMUS_RW(source, 1) : nullptr;
        if (!music_) {
            ENGINE_LOGW(kTag, "cannot load music %s: %s", path.c_str(), SDL_GetError());
            freeMusic();
            return;
        }
        musicFile_ = file;
    }
    if (mix().PlayMusic(music_, loop ? -1 : 0) != 0)
        ENGINE_LOGW(kTag, "cannot play %s: %s", file.c_str(), SDL_GetError());
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData) {
    mix().HaltMusic();
    if (releaseData) freeMusic();
}

void SdlMixerAudio::pauseBackgroundMusic() { mix().PauseMusic(); }

void SdlMixerAudio::resumeBackgroundMusic() { mix().ResumeMusic(); }

bool SdlMixerAudio::isBackgroundMusicPlaying() const { return mix().PlayingMusic() && !mix().PausedMusic(); }

Mix_Chunk* SdlMixerAudio::effect(const std::string& file) {
    auto found = effects_.find(file);
    if (found != effects_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    std::string bytes, path;
    if (FileUtils::getInstance()->getContents(file, bytes, &path)) {
        // An effect is decoded whole as it loads: its bytes may go afterwards.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = source ? mix().LoadWAV_RW(source, 1) : nullptr;
        if (!chunk) ENGINE_LOGW(kTag, "cannot load effect %s: %s", path.c_str(), SDL_GetError());
    }
    effects_[file] = chunk;
    return chunk;
}

void SdlMixerAudio::preloadEffect(const std::string& file) { effect(file); }

int SdlMixerAudio::freeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (!mix().Playing(channel)) return channel;
    return -1;
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The game only plays at pitch 1.0; SDL_mixer has no resampling per
    // channel, so other pitches play unchanged.
    (void)pitch;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return 0;
    // Volume and panning go on the channel before it starts, so no samples
    // are mixed with the previous effect's settings.
    int channel = freeChannel();
    if (channel < 0) {
        ENGINE_LOGD(kTag, "no free channel for %s", file.c_str());
        return 0;
    }
    mix().Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(255 * (p > 0 ? 1 - p : 1) + 0.5f);
    auto right = static_cast<Uint8>(255 * (p < 0 ? 1 + p : 1) + 0.5f);
    mix().SetPanning(channel, left, right);  // 255/255 removes the panning effect
    if (mix().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
        ENGINE_LOGW(kTag, "cannot play %s: %s", file.c_str(), SDL_GetError());
        return 0;
    }
    return nextId_++;
}

}  // namespace

std::unique_ptr<AudioEngine> createSdlMixerAudio() {
    if (!mixerLibrary()) return nullptr;
    // The audio subsystem stays up even when no device opens: quitting it
    // waits on SDL's device-watching thread, which sleeps a tenth of a second.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOGI(kTag, "no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    // Without MP3 support the tune fails to load later, with its own line.
    mix().Init(MIX_INIT_MP3);
    if (mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENGINE_LOGI(kTag, "no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    mix().AllocateChannels(kChannels);
    return std::make_unique<SdlMixerAudio>();
}

}  // namespace engine
