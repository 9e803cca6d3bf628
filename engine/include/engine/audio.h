// AudioEngine: one looping background tune and short effects. Back ends:
// SDL2_mixer on the desktop and a recording one for tests. Without an audio
// device the shell installs the recording one (with one log line).
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    /// The installed engine (a recording one until a shell sets another).
    static AudioEngine* getInstance();
    /// Installs `engine` (not owned; null restores the built-in recording one).
    static void setInstance(AudioEngine* engine);

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    /// Stops the tune; keeps its data loaded unless `releaseData`.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    /// Plays an effect; returns an id (0 when it could not play).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
};

/// Plays nothing; records every call for tests.
class RecordingAudioEngine : public AudioEngine {
public:
    struct Call {
        std::string op;  // "playBackgroundMusic", "stopBackgroundMusic", "pauseBackgroundMusic",
                         // "resumeBackgroundMusic", "preloadEffect", "playEffect"
        std::string file;
        bool loop = false, releaseData = false;
        float pitch = 1, pan = 0, gain = 1;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;

    const std::vector<Call>& calls() const { return calls_; }
    /// The files of the playEffect calls, in order.
    std::vector<std::string> effectsPlayed() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    bool playing_ = false;
    bool paused_ = false;  // a tune was playing when paused: resume plays it again
    unsigned nextId_ = 1;
};

}  // namespace engine
