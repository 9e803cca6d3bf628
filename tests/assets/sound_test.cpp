// Sounds: valid MP3 streams; effects short, the background tune long enough
// to loop calmly.
#include <gtest/gtest.h>

#include <filesystem>

#include "asset_files.h"

using namespace asset_test;

// Runs the shipped MP3 files through the hand-written frame reader and checks the sample rate and
// playing time it reports. The file name picks the limits: 60 to 75 seconds for background.mp3,
// between 0.2 and 1.5 for the others. A second test makes sure the reader also refuses data
// without a usable stream.
TEST(Sounds, EffectsAreShortAndTheTuneIsAMinuteOrMore) {
    const auto files = sourceFiles(sourceDir() + "/assets/sfx", {".mp3"});
    // The count is exact, so it must change whenever a sound is added or removed.
    ASSERT_EQ(files.size(), 12u);
    for (const auto& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        SCOPED_TRACE(name);
        const auto info = mp3Info(readFile(file));
        ASSERT_TRUE(info.has_value()) << "not an MP3 stream";
        EXPECT_EQ(info->sampleRate, 44100);
        if (name == "background.mp3") {
            EXPECT_GE(info->seconds, 60.0);
            EXPECT_LE(info->seconds, 75.0);
        } else {
            EXPECT_GT(info->seconds, 0.2);
            EXPECT_LT(info->seconds, 1.5);
        }
    }
}

TEST(Sounds, Mp3ReaderRejectsJunk) {
    for (const std::string& junk : {std::string(), std::string("RIFF....WAVEfmt "), std::string("\xFF\xFB\x00\x00", 4)})
        EXPECT_FALSE(mp3Info(junk).has_value());
}
