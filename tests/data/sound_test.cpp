// Sound and music switches: what they save and what they ask of the audio engine.
#include <gtest/gtest.h>

#include "data_fixture.h"

namespace {

using Call = engine::RecordingAudioEngine::Call;

}  // namespace

// The audio engine here records its calls, so tests clear the record, flip a switch or ask for the
// tune, and then look at what was asked of the engine. The saved keys are inverted: true under
// "Music" or "Sound" means off, which is why a store without them reads as both on.
class SoundTest : public DataTest {
protected:
    void SetUp() override { start(true); }
    // Looked up on every use, so that no reference is held across a restart().
    engine::RecordingAudioEngine& audio() { return runner().audio(); }
};

TEST_F(SoundTest, FreshInstallPlaysBothAndStartsTheTune) {
    EXPECT_TRUE(data().getSound());
    EXPECT_TRUE(data().getMusic());
    audio().clear();
    data().playBgMusic(1);
    // The count is asserted because the next line indexes the first call.
    ASSERT_EQ(audio().calls().size(), 1u);
    const Call& c = audio().calls()[0];
    EXPECT_EQ(c.op, "playBackgroundMusic");
    EXPECT_EQ(c.file, "background.mp3");
    EXPECT_TRUE(c.loop);
}

TEST_F(SoundTest, MusicOffStopsAtOnceAndStaysOffAfterARelaunch) {
    audio().clear();
    data().setMusic(false);
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().calls()[0].op, "stopBackgroundMusic");
    // The stop asks the engine not to release the tune's data.
    EXPECT_FALSE(audio().calls()[0].releaseData);
    EXPECT_TRUE(store()->getBoolForKey("Music"));
    EXPECT_FALSE(data().getMusic());

    restart();
    EXPECT_FALSE(data().getMusic());
    audio().clear();
    // With music off, asking for the tune sends a stop instead of a start, and so does the request
    // with 0 below.
    data().playBgMusic(1);
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().calls()[0].op, "stopBackgroundMusic");

    audio().clear();
    data().playBgMusic(0);
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().calls()[0].op, "stopBackgroundMusic");
}

TEST_F(SoundTest, MusicOnSavesAndPlaysTheTuneLooping) {
    data().setMusic(false);
    audio().clear();
    // Switching music on starts the tune by itself, with no playBgMusic call needed.
    data().setMusic(true);
    EXPECT_FALSE(store()->getBoolForKey("Music"));
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().calls()[0].op, "playBackgroundMusic");
    EXPECT_EQ(audio().calls()[0].file, "background.mp3");
    EXPECT_TRUE(audio().calls()[0].loop);
    audio().clear();
    data().playBgMusic(0);  // music on, no start asked: nothing
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(SoundTest, SoundSwitchIsSavedAndLeavesTheMusicAlone) {
    audio().clear();
    data().setSound(false);
    EXPECT_FALSE(data().getSound());
    EXPECT_TRUE(data().getMusic());
    EXPECT_TRUE(store()->getBoolForKey("Sound"));
    data().playBtnEffect();
    EXPECT_TRUE(audio().calls().empty());
    restart();
    EXPECT_FALSE(data().getSound());
    data().setSound(true);
    EXPECT_FALSE(store()->getBoolForKey("Sound"));
    data().playBtnEffect();
    // The button effect records nothing even with sound on, and neither does changing the sound
    // switch.
    EXPECT_TRUE(runner().audio().calls().empty());
}
