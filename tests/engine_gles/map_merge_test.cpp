// The game's own map, drawn offscreen by the real program twice: with the
// GLES device merging its draws and with every draw sent alone. The merged
// frame must be the same to the last pixel, and GL must report no error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/image_decode.h"
#include "support/temp_folder.h"

namespace {

#ifdef NOLVA_SKY_PROGRAM

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MapMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Past the home page's loading, a tap, the fade and the first scroll.
        std::ofstream(dir + "/script.txt") << "40 down 160 300\n41 up 160 300\n"
                                           << "150 screenshot " << dir << "/map.png\n150 quit\n";
    }
    // The map's last frame as RGBA, and what the program logged.
    std::vector<uint8_t> shoot(const std::string& name, bool merge, std::string& log) {
        const std::string run = dir + "/" + name;
        std::filesystem::create_directories(run);
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ENGINE_GL_MERGE=") +
                                    (merge ? "1" : "0") + " '" + NOLVA_SKY_PROGRAM + "' --window 320x568 --seed 7" +
                                    " --data-dir '" + run + "/data' --script '" + dir + "/script.txt' > '" + run +
                                    "/log.txt' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        log = readFile(run + "/log.txt");
        std::filesystem::rename(dir + "/map.png", run + "/map.png");
        engine::DecodedImage image;
        std::string error;
        EXPECT_TRUE(engine::decodeImage(readFile(run + "/map.png"), image, error)) << error;
        EXPECT_EQ(image.width, 320);
        EXPECT_EQ(image.height, 568);
        return std::vector<uint8_t>(image.data(), image.data() + image.size());
    }
    test_support::TempFolder folder;
    std::string dir = folder.path();
};

TEST_F(MapMergeTest, MergedMapIsPixelForPixelTheMapDrawnCallByCall) {
    std::string mergedLog, separateLog;
    const std::vector<uint8_t> merged = shoot("merged", true, mergedLog);
    const std::vector<uint8_t> separate = shoot("separate", false, separateLog);
    ASSERT_FALSE(merged.empty());
    ASSERT_EQ(merged.size(), separate.size());
    size_t differing = 0;
    for (size_t i = 0; i < merged.size(); i += 4)
        differing += merged[i] != separate[i] || merged[i + 1] != separate[i + 1] || merged[i + 2] != separate[i + 2];
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(separateLog.find("draws not merged"), std::string::npos) << separateLog;
    EXPECT_EQ(mergedLog.find("GL error"), std::string::npos) << mergedLog;
    EXPECT_EQ(separateLog.find("GL error"), std::string::npos) << separateLog;
}

#endif

}  // namespace
