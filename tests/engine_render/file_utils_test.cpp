#include <gtest/gtest.h>

#include "engine/file_utils.h"
#include "render_fixture.h"

using namespace engine;
using render_test::RenderTest;
using render_test::writeFile;

namespace {

class FileUtilsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        files = FileUtils::getInstance();
        files->addSearchPath("gfx");
        files->addSearchPath("sfx");
    }
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, BareNamesAreFoundInTheRootThenTheSearchDirectories) {
    writeFile(dir + "/top.txt", "root");
    writeFile(dir + "/gfx/ring.png", "g");
    writeFile(dir + "/sfx/click.ogg", "s");
    writeFile(dir + "/gfx/both.txt", "gfx");
    writeFile(dir + "/sfx/both.txt", "sfx");
    writeFile(dir + "/shadow.txt", "root");
    writeFile(dir + "/gfx/shadow.txt", "gfx");
    struct Case { const char* name; const char* path; } cases[] = {
        {"top.txt", "/top.txt"},
        {"ring.png", "/gfx/ring.png"},
        {"click.ogg", "/sfx/click.ogg"},
        {"both.txt", "/gfx/both.txt"},     // search directories in the order added
        {"shadow.txt", "/shadow.txt"},     // the root itself comes first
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

}  // namespace
