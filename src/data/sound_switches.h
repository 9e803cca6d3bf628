// The sound effect and music switches, saved as their "off" state under
// "Sound" and "Music" (missing keys read as off = false, so a new install
// plays both), and the one background tune they govern.
#pragma once

#include <string>

namespace engine {
class SettingsStore;
class MemorySettingsStore;
}  // namespace engine

class SoundSwitches {
public:
    /// Reads "Sound" and "Music".
    void load();
    /// True while sound effects are on.
    bool soundOn() const { return !soundOff_; }
    /// Switches sound effects and saves the switch.
    void setSound(bool on);
    /// True while music is on.
    bool musicOn() const { return !musicOff_; }
    /// Switches music and saves the switch; the tune is not touched.
    void setMusic(bool on);
    /// Stops the tune while music is off; otherwise mode 1 starts "background.mp3", looping.
    void playBackground(int mode) const;
    /// Plays an effect once (no loop, pitch 1, pan 0, gain 1), only while sound is on.
    void playEffect(const std::string& file) const;

    /// A settings file read late: a switch the player flipped this session
    /// keeps the player's choice, the other takes the file's. Mirrors are not reloaded.
    void mergeFile(engine::SettingsStore& store, engine::MemorySettingsStore& file) const;

private:
    bool soundOff_ = false;
    bool musicOff_ = false;
    bool soundFlipped_ = false;
    bool musicFlipped_ = false;
};
