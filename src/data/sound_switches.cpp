/*
 * Mirrors the two saved switches and consults the mirrors before starting a tune or an effect. A
 * setter changes the mirror, marks the switch as flipped and then saves; mergeFile uses that mark
 * to decide whether the player's choice or the late file's stands.
 */
#include "data/sound_switches.h"

#include <utility>

#include "data/saved_numbers.h"
#include "engine/audio.h"
#include "engine/settings.h"

namespace {

constexpr const char* kBackgroundMusic = "background.mp3";

void saveBool(const char* key, bool value) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

}  // namespace

void SoundSwitches::load() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    soundOff_ = store->getBoolForKey(kSoundKey);
    musicOff_ = store->getBoolForKey(kMusicKey);
}

void SoundSwitches::setSound(bool on) {
    soundOff_ = !on;
    // Set before the save, because the flush in saveBool may read a late file and run mergeFile,
    // which would otherwise replace the player's new choice with the file's.
    soundFlipped_ = true;
    saveBool(kSoundKey, !on);
}

void SoundSwitches::setMusic(bool on) {
    musicOff_ = !on;
    musicFlipped_ = true;
    saveBool(kMusicKey, !on);
}

void SoundSwitches::mergeFile(engine::SettingsStore& store, engine::MemorySettingsStore& file) const {
    for (auto [key, flipped] : {std::pair{kSoundKey, soundFlipped_}, std::pair{kMusicKey, musicFlipped_}}) {
        if (flipped) continue;
        const bool off = file.getBoolForKey(key);
        // Written only on a difference and not flushed here; load has to run afterwards for the
        // mirrors to follow.
        if (store.getBoolForKey(key) != off) store.setBoolForKey(key, off);
    }
}

void SoundSwitches::playBackground(int mode) const {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (musicOff_) {
        audio->stopBackgroundMusic(false);
    } else if (mode == 1) {
        audio->playBackgroundMusic(kBackgroundMusic, true);
    }
}

void SoundSwitches::playEffect(const std::string& file) const {
    if (!soundOn()) return;
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
