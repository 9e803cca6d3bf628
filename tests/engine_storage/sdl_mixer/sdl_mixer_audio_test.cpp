// The SDL2_mixer back end on SDL's dummy audio driver (no sound card needed),
// and on a driver that cannot open, as on a build machine.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/sha256.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "sdl_mixer_audio.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A short mono 16-bit PCM tone.
void writeTone(const fs::path& path, int milliseconds) {
    // With 500 ms this gives 22050 * 500 / 1000 = 11025 samples, so 22050 bytes of data. The
    // product is 32-bit unsigned and would wrap above about 194 seconds.
    const uint32_t rate = 22050;
    const uint32_t samples = rate * milliseconds / 1000;
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory; WAV fields are little-endian,
    // so the header relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with mono 16-bit data.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A step of 0.1 radian is about 351 Hz at this rate. The cast goes through int16_t first
    // because converting a negative double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Points the resource lookup at a fresh folder and collects log lines of every priority, so a test
// that expects lines_ to be empty also fails on a merely informative line.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRoots({tmp_.string()});
        engine::setLogSink([this](engine::LogPriority, const std::string& tag, const std::string& line) {
            lines_.push_back(tag + ": " + line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        engine::setLogSink({});
        // Drops the resource roots and search paths a test has set, so the next test starts
        // without them.
        engine::FileUtils::destroyInstance();
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1 even when a line holds the text
    // twice.
    int linesAbout(const std::string& what) const {
        int n = 0;
        for (const auto& line : lines_) n += line.find(what) != std::string::npos;
        return n;
    }

    test_support::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it: members are built in
    // declaration order.
    fs::path tmp_ = folder_.path();
    std::vector<std::string> lines_;
};

TEST_F(SdlMixerAudioTest, NoAudioDeviceGivesNullWithOneLogLine) {
    // The variable outlives the test within the process, so each test here sets its own driver,
    // overwriting the old value, before it creates the engine.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(engine::createSdlMixerAudio(), nullptr);
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(SdlMixerAudioTest, PlaysTheTuneAndEffectsAndShrugsOffMissingFiles) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeTone(tmp_ / "tune.wav", 500);
    writeTone(tmp_ / "ding.wav", 50);
    auto audio = engine::createSdlMixerAudio();
    ASSERT_NE(audio, nullptr);

    audio->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Passing false stops the tune but keeps its data loaded; the call with true further down also
    // releases it.
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("tune.wav", true);  // the kept data plays again
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->preloadEffect("ding.wav");
    unsigned first = audio->playEffect("ding.wav", false, 1.0f, 0.0f, 1.0f);
    unsigned second = audio->playEffect("ding.wav", false, 1.0f, -0.5f, 0.25f);
    unsigned third = audio->playEffect("ding.wav", false, 1.0f, 1.0f, 2.0f);  // out-of-range gain is clamped
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(third, 0u);
    EXPECT_NE(first, second);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty vector.
    EXPECT_TRUE(lines_.empty()) << lines_.front();

    audio->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->preloadEffect("missing.ogg");
    // Zero means that no sound was started. The preload and both plays fail on the same name, yet
    // the count below allows one line for the three of them.
    EXPECT_EQ(audio->playEffect("missing.ogg", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio->playEffect("missing.ogg", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(linesAbout("missing.ogg"), 1) << "the lookup's, once";

    // This file exists, so the lookup finds it and the failure comes from decoding. Two attempts
    // must again leave a single line.
    writeFile(tmp_ / "broken.wav", "RIFF but not really");
    EXPECT_EQ(audio->playEffect("broken.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio->playEffect("broken.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(linesAbout("broken.wav"), 1);
}

// Under a manifest the lookup reads a sound to check it; SDL_mixer plays
// those bytes rather than opening the file a second time.
TEST_F(SdlMixerAudioTest, EachSoundFileIsOpenedOnceAndPlaysTheBytesThatWereChecked) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path root = tmp_ / "listed";
    fs::create_directories(root);
    std::string manifest;
    for (const char* name : {"tune.wav", "ding.wav"}) {
        writeTone(root / name, 200);
        std::ifstream in(root / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // One manifest line is the size, the SHA-256 in hex and the name. A 200 ms tone has 4410
        // samples, so its line starts with 8864: 8820 data bytes and a 44-byte header.
        manifest +=
            std::to_string(bytes.size()) + " " + engine::sha256Hex(bytes.data(), bytes.size()) + " " + name + "\n";
    }
    writeFile(root / "manifest.txt", manifest);
    // Replaces the root from SetUp once the manifest is complete, so the lookup finds the sounds
    // together with their list.
    engine::FileUtils::getInstance()->setDefaultResourceRoots({root.string()});
    auto audio = engine::createSdlMixerAudio();
    ASSERT_NE(audio, nullptr);

    // Non-blocking, so the read loop below ends when the queue is empty instead of waiting for
    // more. The watch starts after the files were written and hashed, which keeps those opens out
    // of the count.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Closes too: identical events in a row would be merged into one.
    ASSERT_GE(inotify_add_watch(watch, root.c_str(), IN_OPEN | IN_CLOSE), 0);
    audio->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(audio->playEffect("ding.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_NE(audio->playEffect("ding.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    std::map<std::string, int> opens;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
        // Records vary in length: a fixed header, then len bytes of padded name. Stepping by the
        // header alone would land inside a name.
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event without a name concerns the watched folder itself and is not counted.
            if (event->len > 0 && (event->mask & IN_OPEN)) ++opens[event->name];
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // A name that was not seen reads as 0 here, so the check fails for a file never opened as well
    // as for one opened twice.
    EXPECT_EQ(opens["tune.wav"], 1);
    EXPECT_EQ(opens["ding.wav"], 1);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

// The shipped MP3s, checked against the shipped manifest, load from memory.
TEST_F(SdlMixerAudioTest, TheShippedTuneAndAnEffectPlayFromTheirCheckedBytes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRoots({SKY_ASSET_ROOT});
    files->addSearchPath("sfx");
    auto audio = engine::createSdlMixerAudio();
    ASSERT_NE(audio, nullptr);
    audio->playBackgroundMusic("background.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(audio->playEffect("sfx_game_done.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

}  // namespace
