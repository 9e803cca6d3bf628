// Image sizes: the table in assets/README.md is the contract the game's
// geometry relies on (ring width in the link test, map spots swapping
// textures in place, backgrounds covering the window).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "asset_files.h"

using namespace asset_test;

namespace {

std::map<std::string, PixelSize> table() { return parseSizeTable(readFile(sourceDir() + "/assets/README.md")); }

}  // namespace

TEST(ImageSizes, HeaderReaderHandlesPngJpegAndJunk) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0", 29);
    EXPECT_EQ(imageSize(png), (PixelSize{640, 1136}));
    // SOI, an APP0 segment to skip, a fill byte, then a baseline frame header.
    std::string jpeg("\xFF\xD8\xFF\xE0\0\x04\x01\x02\xFF\xFF\xC0\0\x11\x08\x02\x58\x01\xE0\x03", 19);
    jpeg += std::string(16, '\0');
    EXPECT_EQ(imageSize(jpeg), (PixelSize{480, 600}));
    // A Huffman table (C4) carries no size and must be skipped.
    std::string huffman("\xFF\xD8\xFF\xC4\0\x04\x00\x00\xFF\xC2\0\x11\x08\x00\x10\x00\x20\x03", 18);
    huffman += std::string(16, '\0');
    EXPECT_EQ(imageSize(huffman), (PixelSize{32, 16}));
    for (const std::string& junk : {std::string(), std::string("GIF89a........................"),
                                    std::string("\xFF\xD8\x00\x00\x00\x00\x00\x00\x00\x00\x00", 11)})
        EXPECT_FALSE(imageSize(junk).has_value());
}

TEST(ImageSizes, EveryImageMatchesTheTableAndEveryImageIsListed) {
    const auto sizes = table();
    ASSERT_GT(sizes.size(), 50u) << "size table not found in assets/README.md";
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        const auto actual = imageSize(readFile(sourceDir() + "/assets/gfx/" + name));
        ASSERT_TRUE(actual.has_value()) << "missing or not a PNG/JPEG";
        EXPECT_EQ(actual->width, size.width);
        EXPECT_EQ(actual->height, size.height);
    }
    for (const auto& file : sourceFiles(sourceDir() + "/assets/gfx", {".png", ".jpg"})) {
        const std::string name = std::filesystem::path(file).filename().string();
        EXPECT_TRUE(sizes.count(name)) << name << " is not in the size table";
    }
}

TEST(ImageSizes, GeometryTheGameDependsOn) {
    const auto sizes = table();
    auto sizeOf = [&](const std::string& name) { return sizes.count(name) ? sizes.at(name) : PixelSize{}; };
    // The ring's width is the link test's radius; its glow and the answer ring sit on it.
    for (const std::string ring : {"game_hand.png", "game_hand_on.png", "game_hand_tips.png"})
        EXPECT_EQ(sizeOf(ring), (PixelSize{80, 80})) << ring;
    // The map swaps a spot's texture inside its old rectangle: one size for all seven.
    for (const std::string spot : {"map_spot_dark.png", "map_spot_play.png", "map_spot_yellow.png", "map_spot_blue.png",
                                   "map_spot_block.png", "map_spot_block_on.png", "map_end.png"})
        EXPECT_EQ(sizeOf(spot), (PixelSize{88, 88})) << spot;
    // Backgrounds fill the 320 x 568 window at content scale 2.
    for (const std::string bg : {"home_bg.jpg", "game_bg.jpg", "over_bg.jpg", "over_perfect_bg.jpg"})
        EXPECT_EQ(sizeOf(bg), (PixelSize{640, 1136})) << bg;
    // The exit panel is stretched to the window width from exactly its width.
    EXPECT_EQ(sizeOf("warn_bg.png").width, 640);
}

// The layout tests keep labels off the text baked into images, as the art
// generator noted it: every box names a shipped image and lies inside it.
TEST(ImageSizes, BakedTextBoxesLieInsideTheirImages) {
    const auto sizes = table();
    std::istringstream lines(readFile(sourceDir() + "/assets/text_boxes.txt"));
    std::string line;
    int boxes = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(fields >> name >> x >> y >> w >> h);
        ASSERT_TRUE(sizes.count(name)) << "not a shipped image";
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sizes.at(name).width &&
                    y + h <= sizes.at(name).height);
        ++boxes;
    }
    // Every button with a word on it is there.
    EXPECT_GE(boxes, 15);
}

TEST(AssetSet, StaysSmall) {
    uintmax_t total = 0;
    for (const std::string dir : {"/assets/gfx", "/assets/sfx"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(sourceDir() + dir))
            if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, uintmax_t(5) << 20) << "assets take " << total << " bytes";
}
