// The installed audio engine and settings store, and the recording and
// in-memory back ends that tests run on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio.h"
#include "engine/settings.h"

namespace {

using Call = engine::RecordingAudioEngine::Call;

// The audio engine is installed by plain pointer and stays owned by the caller, here a local
// variable. Setting null brings back the very same built-in object, which is why its address is
// kept for the last check.
TEST(AudioEngineInstance, DefaultsToABuiltInRecordingEngineAndCanBeReplaced) {
    engine::AudioEngine* builtIn = engine::AudioEngine::getInstance();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingAudioEngine*>(builtIn), nullptr);

    engine::RecordingAudioEngine mine;
    engine::AudioEngine::setInstance(&mine);
    EXPECT_EQ(engine::AudioEngine::getInstance(), &mine);
    engine::AudioEngine::getInstance()->playEffect("ding.ogg", false, 1, 0, 1);
    EXPECT_EQ(mine.effectsPlayed(), std::vector<std::string>{"ding.ogg"});

    // Must come before the local engine goes out of scope, or getInstance() would go on handing
    // out a dangling pointer.
    engine::AudioEngine::setInstance(nullptr);
    EXPECT_EQ(engine::AudioEngine::getInstance(), builtIn);
}

// Walks the music state through resume, play, pause and stop, then checks the recorded calls by
// position.
TEST(RecordingAudioEngine, RecordsCallsAndFollowsTheTuneThroughPauseAndStop) {
    engine::RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "nothing was paused";

    audio.playBackgroundMusic("background.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Empties the call list in the middle of a pause. Positions below therefore count from the
    // next line: resume is 0, stop 1, pause 2, resume 3, preload 4 and the two effects 5 and 6.
    audio.clear();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "clearing the record keeps the state";
    audio.stopBackgroundMusic(false);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "a stopped tune stays stopped";

    audio.preloadEffect("a.ogg");
    unsigned first = audio.playEffect("a.ogg", false, 1.0f, -0.5f, 0.75f);
    unsigned second = audio.playEffect("b.ogg", true, 1.0f, 0, 1);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"a.ogg", "b.ogg"}));

    const auto& calls = audio.calls();
    // An ASSERT, so the test ends here rather than index past the end of a shorter list.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].op, "stopBackgroundMusic");
    EXPECT_FALSE(calls[1].releaseData);
    EXPECT_EQ(calls[4].op, "preloadEffect");
    EXPECT_EQ(calls[5].op, "playEffect");
    // Both -0.5 and 0.75 are exact in binary, so comparing floats with == is sound here.
    EXPECT_EQ(calls[5].pan, -0.5f);
    EXPECT_EQ(calls[5].gain, 0.75f);
    EXPECT_FALSE(calls[5].loop);
    EXPECT_TRUE(calls[6].loop);
}

// The settings store is handed over as a unique_ptr, so the holder owns it, unlike the audio
// engine. The raw pointer is kept only to compare addresses.
TEST(SettingsStoreInstance, DefaultsToMemoryAndNullRestoresAFreshOne) {
    engine::SettingsStore* first = engine::SettingsStore::getInstance();
    ASSERT_NE(first, nullptr);
    first->setIntegerForKey("Prize", 5);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("Prize"), 5);

    auto mine = std::make_unique<engine::MemorySettingsStore>();
    engine::MemorySettingsStore* raw = mine.get();
    engine::SettingsStore::setInstance(std::move(mine));
    EXPECT_EQ(engine::SettingsStore::getInstance(), raw);

    // For the audio engine null restored the same object; here the 5 stored at the start must be
    // gone, so Prize reads as the default 0.
    engine::SettingsStore::setInstance(nullptr);
    ASSERT_NE(engine::SettingsStore::getInstance(), nullptr);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("Prize"), 0) << "a fresh store";
}

TEST(MemorySettingsStore, ReadsDefaultsStoresTextAndCountsFlushes) {
    engine::MemorySettingsStore store;
    EXPECT_EQ(store.getIntegerForKey("LastLevel"), 0);
    EXPECT_EQ(store.getIntegerForKey("LastLevel", 3), 3);
    EXPECT_FALSE(store.getBoolForKey("Sound"));
    EXPECT_TRUE(store.getBoolForKey("Sound", true));

    // The smallest int, written as a subtraction because 2147483648 does not fit an int and so
    // cannot simply be negated as one.
    store.setIntegerForKey("LastLevel", -2147483647 - 1);
    store.setBoolForKey("Sound", false);
    store.setBoolForKey("Music", true);
    EXPECT_EQ(store.getIntegerForKey("LastLevel", 9), -2147483647 - 1);
    // A stored false has to win over the default true, which shows that the key is found and not
    // merely read as unset.
    EXPECT_FALSE(store.getBoolForKey("Sound", true));
    EXPECT_TRUE(store.getBoolForKey("Music"));
    // Same text as the SQLite store writes, and a bool does not read as an int.
    EXPECT_EQ(store.values().at("Music"), "true");
    EXPECT_EQ(store.values().at("LastLevel"), "-2147483648");
    // "true" is not a number, so the caller's default 7 comes back.
    EXPECT_EQ(store.getIntegerForKey("Music", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("LastLevel")) << "a non-zero number reads true";

    // The setters above have not counted as flushes; only explicit calls do.
    EXPECT_EQ(store.flushCount(), 0);
    store.flush();
    store.flush();
    EXPECT_EQ(store.flushCount(), 2);
}

}  // namespace
