// File lookup, and the checks on the files it hands to the decoders: the
// asset manifest, our bounds check of fonts, the largest image decoded.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "render_fixture.h"

using namespace engine;
using render_test::readBytes;
using render_test::writeFile;

namespace {

using FileUtilsTest = render_test::LookupTest;

TEST_F(FileUtilsTest, BareNamesAreFoundInTheRootThenTheSearchDirectories) {
    writeFile(dir + "/top.txt", "root");
    writeFile(dir + "/gfx/ring.png", "g");
    writeFile(dir + "/sfx/click.ogg", "s");
    writeFile(dir + "/gfx/both.txt", "gfx");
    writeFile(dir + "/sfx/both.txt", "sfx");
    writeFile(dir + "/shadow.txt", "root");
    writeFile(dir + "/gfx/shadow.txt", "gfx");
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"top.txt", "/top.txt"},         {"ring.png", "/gfx/ring.png"},
        {"click.ogg", "/sfx/click.ogg"}, {"both.txt", "/gfx/both.txt"},  // search directories in the order added
        {"shadow.txt", "/shadow.txt"},                                   // the root itself comes first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), dir + c.path);
        EXPECT_TRUE(files->isFileExist(c.name));
    }
    // An absolute path is taken as it is.
    EXPECT_EQ(files->fullPathForFilename(dir + "/gfx/ring.png"), dir + "/gfx/ring.png");
}

TEST_F(FileUtilsTest, EarlierRootWins) {
    std::string second = dir + "/second";
    writeFile(second + "/gfx/a.png", "2");
    writeFile(second + "/gfx/b.png", "2");
    writeFile(dir + "/first/gfx/a.png", "1");
    files->setDefaultResourceRoots({dir + "/first", second});
    EXPECT_EQ(files->fullPathForFilename("a.png"), dir + "/first/gfx/a.png");
    EXPECT_EQ(files->fullPathForFilename("b.png"), second + "/gfx/b.png");
}

TEST_F(FileUtilsTest, MissingFileIsLoggedOnceAndProbingIsSilent) {
    EXPECT_FALSE(files->isFileExist("ghost.png"));
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    std::string out = "kept";
    EXPECT_FALSE(files->getContents("ghost.png", out));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(logLinesMentioning("ghost.png"), 1);
    EXPECT_EQ(files->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, AliasTableMapsNamesFromAnySearchDirectory) {
    writeFile(dir + "/gfx/aliases.txt",
              "# fonts shipped under other names\n"
              "Designosaur-Regular.otf = Quick-Medium.ttf\n"
              "  OliJo-Bold.ttf=Round-Bold.ttf   # trailing comment\r\n"
              "not an alias line\n"
              "Present.png = other.png\n");
    writeFile(dir + "/sfx/aliases.txt", "tune.mp3 = tune.ogg\n");
    writeFile(dir + "/gfx/Quick-Medium.ttf", "q");
    writeFile(dir + "/gfx/Round-Bold.ttf", "r");
    writeFile(dir + "/sfx/tune.ogg", "t");
    writeFile(dir + "/gfx/Present.png", "real");
    writeFile(dir + "/gfx/other.png", "stand-in");

    EXPECT_EQ(files->fullPathForFilename("Designosaur-Regular.otf"), dir + "/gfx/Quick-Medium.ttf");
    EXPECT_EQ(files->fullPathForFilename("OliJo-Bold.ttf"), dir + "/gfx/Round-Bold.ttf");
    EXPECT_EQ(files->fullPathForFilename("tune.mp3"), dir + "/sfx/tune.ogg");
    // A real file of the name wins over its alias.
    EXPECT_EQ(files->fullPathForFilename("Present.png"), dir + "/gfx/Present.png");
    EXPECT_EQ(files->fullPathForFilename("not an alias line"), "");
}

TEST_F(FileUtilsTest, AliasTableIsReadAgainWhenSearchPathsChange) {
    writeFile(dir + "/fonts/aliases.txt", "Late.ttf = real.ttf\n");
    writeFile(dir + "/fonts/real.ttf", "x");
    EXPECT_FALSE(files->isFileExist("Late.ttf"));
    files->addSearchPath("fonts");
    EXPECT_EQ(files->fullPathForFilename("Late.ttf"), dir + "/fonts/real.ttf");
}

TEST_F(FileUtilsTest, ContentsAreReadByteForByte) {
    const std::string bytes("a\0b\r\n\xff", 6);
    writeFile(dir + "/gfx/blob.bin", bytes);
    std::string out;
    ASSERT_TRUE(files->getContents("blob.bin", out));
    EXPECT_EQ(out, bytes);
    writeFile(dir + "/empty.txt", "");
    ASSERT_TRUE(files->getContents("empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, MissingAliasedFileIsReportedByTheFileItStandsFor) {
    writeFile(dir + "/gfx/aliases.txt", "Designosaur-Regular.otf = Quick-Medium.ttf\n");
    EXPECT_EQ(files->fullPathForFilename("Designosaur-Regular.otf"), "");
    EXPECT_EQ(logLinesMentioning("Quick-Medium.ttf"), 1);
    EXPECT_EQ(logLinesMentioning("Designosaur-Regular.otf"), 1);
}

TEST_F(FileUtilsTest, ANameIsLookedUpOnceUntilThePathsChange) {
    writeFile(dir + "/gfx/kept.png", "k");
    ASSERT_EQ(files->fullPathForFilename("kept.png"), dir + "/gfx/kept.png");
    EXPECT_FALSE(files->isFileExist("late.png"));
    std::filesystem::remove(dir + "/gfx/kept.png");
    writeFile(dir + "/gfx/late.png", "l");
    // Remembered: no second search of every folder for the same name.
    EXPECT_EQ(files->fullPathForFilename("kept.png"), dir + "/gfx/kept.png");
    EXPECT_FALSE(files->isFileExist("late.png"));
    // New paths may lead elsewhere: everything is looked up again.
    files->addSearchPath("fonts");
    EXPECT_FALSE(files->isFileExist("kept.png"));
    EXPECT_TRUE(files->isFileExist("late.png"));
}

// A root with a manifest: files are used only as it describes them. The
// digests are the published SHA-256 test vectors, so the check's own hash
// is tried on them too (one block, two blocks, the padding edges).
TEST_F(FileUtilsTest, FilesUnderAManifestAreUsedOnlyAsItDescribesThem) {
    struct Case {
        const char* name;
        std::string bytes;
        bool usable;
    };
    const std::string abc56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const std::vector<Case> cases = {
        {"empty.txt", "", true},
        {"abc.txt", "abc", true},
        {"fifty-six.txt", abc56, true},
        {"million.txt", std::string(1000000, 'a'), true},
        {"cut.txt", abc56.substr(0, 55), false},  // shorter than listed
        {"changed.txt", "abd", false},            // same size, other bytes
        {"unlisted.txt", "not shipped", false},   // not in the manifest
    };
    writeFile(dir + "/manifest.txt",
              "# size sha256 path\n"
              "0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 gfx/empty.txt\n"
              "3 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad gfx/abc.txt\n"
              "56 248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1 gfx/fifty-six.txt\n"
              "1000000 cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0 gfx/million.txt\n"
              "56 248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1 gfx/cut.txt\n"
              "3 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad gfx/changed.txt\n"
              "garbage line\n");
    for (const Case& c : cases) writeFile(dir + "/gfx/" + c.name, c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        EXPECT_EQ(files->isFileExist(c.name), c.usable);
        std::string out = "before";
        EXPECT_EQ(files->getContents(c.name, out), c.usable);
        EXPECT_EQ(out, c.usable ? c.bytes : "before");
        EXPECT_EQ(files->fullPathForFilename(c.name), c.usable ? dir + "/gfx/" + c.name : "");
        // One line, naming the real file.
        EXPECT_EQ(logLinesMentioning(dir + "/gfx/" + c.name), c.usable ? 0 : 1);
        EXPECT_EQ(logLines.size(), c.usable ? 0u : 1u);
    }
    // A file damaged after its first check is refused when it is read.
    writeFile(dir + "/gfx/abc.txt", "abx");
    std::string out;
    EXPECT_FALSE(files->getContents("abc.txt", out));
    EXPECT_FALSE(files->getContents(dir + "/gfx/abc.txt", out)) << "also by its full path";
}

std::string shippedFont() { return readBytes(std::string(SKY_ASSET_ROOT) + "/gfx/NolvaSans-Medium.ttf"); }

// Truncated, foreign or scribbled fonts never reach stb_truetype's readers:
// without a manifest our bounds check refuses them, and the label stays blank.
TEST_F(FileUtilsTest, DamagedFontsLeaveTheLabelBlankWithoutReadingOutOfBounds) {
    const std::string font = shippedFont();
    ASSERT_GT(font.size(), 12000u);
    writeFile(dir + "/whole.ttf", font);
    Label* good = Label::createWithTTF("Hi", dir + "/whole.ttf", 12);
    ASSERT_NE(good, nullptr);
    EXPECT_GT(good->getContentSize().width, 0);

    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t size : {0, 11, 12, 100, 1000, 5000, 10000, 12000})
        cases.emplace_back("cut" + std::to_string(size) + ".ttf", font.substr(0, size));
    std::string directory = font;
    directory[20] = '\x7f';  // the first table record's offset far past the end
    cases.emplace_back("offset.ttf", directory);
    std::string tables = font;
    tables[4] = '\x40';  // 16384 tables claimed
    cases.emplace_back("count.ttf", tables);
    cases.emplace_back("text.ttf", "this is a text file, not a font at all");
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFile(dir + "/" + name, bytes);
        logLines.clear();
        Label* label = Label::createWithTTF("Hi, 0123", name, 12);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, 0);
        EXPECT_EQ(logLinesMentioning(name), 1);
    }
}

TEST_F(FileUtilsTest, DamagedShippedFontIsTreatedAsMissingAndNamedOnce) {
    const std::string font = shippedFont();
    writeFile(dir + "/gfx/aliases.txt", "Designosaur-Regular.otf = NolvaSans-Medium.ttf\n");
    writeFile(dir + "/manifest.txt", readBytes(std::string(SKY_ASSET_ROOT) + "/manifest.txt"));
    writeFile(dir + "/gfx/NolvaSans-Medium.ttf", font.substr(0, font.size() / 2));
    for (int i = 0; i < 3; ++i) {
        Label* label = Label::createWithTTF("LOADING", "Designosaur-Regular.otf", 12);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, 0);
    }
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLinesMentioning(dir + "/gfx/NolvaSans-Medium.ttf"), 1);
    EXPECT_EQ(logLinesMentioning("manifest"), 1);
}

// Grey PNG bytes that claim `width` x `height` pixels (a few hundred KB of
// such a file decode to gigabytes); the pixel data is cut short, since the
// header alone must decide.
std::string pngHeader(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x00\x00\x00\x00", 5) + be32(0) + be32(2) + "IDAT" + "\x78\x9c" + be32(0) + be32(0) +
           "IEND" + be32(0);
}

// A baseline JPEG's start and frame header claiming `width` x `height`.
std::string jpegHeader(uint16_t width, uint16_t height) {
    std::string b("\xff\xd8\xff\xc0\x00\x11\x08", 7);
    b += {char(height >> 8), char(height), char(width >> 8), char(width), 3};
    for (char id = 1; id <= 3; ++id) b += {id, 0x11, 0};
    return b + std::string("\xff\xd9", 2);
}

TEST_F(FileUtilsTest, ImagesAboveTheTextureLimitAreRefusedBeforeDecoding) {
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/wide.png", 4096, 1, Color4B(1, 2, 3, 255)));
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/wider.png", 4097, 1, Color4B(1, 2, 3, 255)));
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/taller.png", 1, 4097, Color4B(1, 2, 3, 255)));
    writeFile(dir + "/bomb.png", pngHeader(20000, 20000));
    writeFile(dir + "/bomb.jpg", jpegHeader(20000, 20000));
    struct Case {
        const char* name;
        const char* said;  // "" when the image is used
    } cases[] = {
        {"wide.png", ""},
        {"wider.png", "4097 x 1 pixels"},
        {"taller.png", "1 x 4097 pixels"},
        {"bomb.png", "20000 x 20000 pixels"},
        {"bomb.jpg", "20000 x 20000 pixels"},
    };
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        Texture2D* t = cache->addImage(c.name);
        ASSERT_NE(t, nullptr);
        const bool refused = *c.said != '\0';
        EXPECT_EQ(t->isPlaceholder(), refused);
        EXPECT_EQ(logLines.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(logLinesMentioning(c.said), 1) << logLines.front();
        }
    }
}

// Headers whose fields stb_image would take on trust (found by fuzzing):
// refused by our own reading of the header, with the placeholder drawn.
TEST_F(FileUtilsTest, ImageHeadersThatWouldMisleadTheDecoderAreRefused) {
    std::string huffman("\xff\xd8\xff\xc4\x01\x23\x00", 7);  // one table of 16 x 17 = 272 codes
    huffman += std::string(16, '\x11') + std::string(272, '\0') + jpegHeader(8, 8).substr(2);
    std::string emptyData = pngHeader(8, 8);
    emptyData.replace(33, 4, std::string("\0\0\0\0", 4));  // the data chunk's length
    std::string longChunk = pngHeader(8, 8);
    longChunk[33] = '\x7f';
    std::string cutJpeg = jpegHeader(8, 8);
    cutJpeg.resize(10);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"huffman.jpg", huffman},
        {"empty-data.png", emptyData},
        {"long-chunk.png", longChunk},
        {"cut.jpg", cutJpeg},
    };
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir + "/" + c.name, c.bytes);
        logLines.clear();
        EXPECT_TRUE(cache->addImage(c.name)->isPlaceholder());
        EXPECT_EQ(logLinesMentioning(c.name), 1);
    }
}

}  // namespace
