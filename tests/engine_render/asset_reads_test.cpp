// What reading an asset costs and where assets come from: a file is read
// once across its check and its use, a manifest once across search path
// changes, a file of the wrong size or kind is
// refused unread, an asset folder without its manifest says so, and the
// working directory is never searched. Bytes read are the kernel's count
// (/proc/self/io), so a second read or a read of a refused file shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "render_fixture.h"

using namespace engine;
using render_test::readBytes;
using render_test::writeFile;

namespace {

// Bytes this process has read so far; nothing where the kernel does not say.
std::optional<uint64_t> bytesRead() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;  // the count there is node's, blurred by its own reads
#endif
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

const std::string kShipped = SKY_ASSET_ROOT;
constexpr uint64_t kHuge = 64u << 20;  // four times the bound, sparse: costs no disk

class AssetReadsTest : public render_test::LookupTest {
protected:
    void TearDown() override {
        FileUtils::setAssetRoot(kShipped);
        if (!cwd.empty()) {
            EXPECT_EQ(chdir(cwd.c_str()), 0);
        }
        LookupTest::TearDown();
    }

    // `relative` copied from the shipped assets into the scratch root.
    void copyShipped(const std::string& relative) {
        writeFile(dir + "/" + relative, readBytes(kShipped + "/" + relative));
    }
    static void writeSparse(const std::string& path, uint64_t size) {
        writeFile(path, "");
        std::filesystem::resize_file(path, size);
    }

    std::string cwd;
};

TEST_F(AssetReadsTest, ListedAssetIsReadOnceAcrossItsCheckAndItsUse) {
    if (!bytesRead()) GTEST_SKIP() << "no read count on this system";
    copyShipped("manifest.txt");
    for (const char* f : {"gfx/home_logo.png", "gfx/NolvaSans-Medium.ttf", "sfx/background.mp3"}) copyShipped(f);
    writeFile(dir + "/gfx/aliases.txt", "Designosaur-Regular.otf = NolvaSans-Medium.ttf\n");
    ASSERT_NE(files->locate("home_logo.png"), "");  // the manifest and alias tables are read now

    struct Case {
        const char* file;
        std::function<bool()> use;
    };
    const Case cases[] = {
        {"gfx/home_logo.png",
         [] { return !Director::getInstance()->getTextureCache()->addImage("home_logo.png")->isPlaceholder(); }},
        {"gfx/NolvaSans-Medium.ttf",
         [] { return Label::createWithTTF("LOADING", "Designosaur-Regular.otf", 12)->getContentSize().width > 0; }},
        {"sfx/background.mp3",
         [this] {
             std::string bytes;
             return files->getContents("background.mp3", bytes) && bytes.size() > 400000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const uint64_t size = std::filesystem::file_size(dir + "/" + c.file);
        const uint64_t before = *bytesRead();
        EXPECT_TRUE(c.use());
        const uint64_t read = *bytesRead() - before;
        EXPECT_GE(read, size);
        EXPECT_LT(read, size + size / 2) << "read more than once";
    }
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// The game adds its search paths after the first lookups: names are looked
// up again, but the roots' manifests stay as read.
TEST_F(AssetReadsTest, NewSearchPathsLeaveTheManifestUnread) {
    if (!bytesRead()) GTEST_SKIP() << "no read count on this system";
    copyShipped("manifest.txt");
    copyShipped("gfx/home_logo.png");
    ASSERT_NE(files->locate("home_logo.png"), "");
    const uint64_t before = *bytesRead();
    files->addSearchPath("fonts");
    files->addSearchPath("music");
    EXPECT_NE(files->locate("home_logo.png"), "");
    EXPECT_LT(*bytesRead() - before, std::filesystem::file_size(dir + "/manifest.txt"));
}

// A 64 MiB file where a small one belongs (the manifest says otherwise, or
// no manifest covers it and it is above the bound) costs no read at all.
TEST_F(AssetReadsTest, AssetOfTheWrongSizeIsRefusedUnreadAndNamedOnce) {
    const std::string loose = dir + "/loose";
    copyShipped("manifest.txt");
    writeSparse(dir + "/gfx/home_bg.jpg", kHuge);
    writeSparse(loose + "/gfx/big.png", kHuge);
    writeFile(loose + "/gfx/small.png", "s");
    files->setDefaultResourceRoots({dir, loose});
    struct Case {
        const char* name;
        std::string path;
        const char* why;
    } cases[] = {
        {"home_bg.jpg", dir + "/gfx/home_bg.jpg", "67108864 bytes where the manifest says 17577"},
        {"big.png", loose + "/gfx/big.png", "67108864 bytes, more than the 16777216"},
    };
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        const std::optional<uint64_t> before = bytesRead();
        std::string bytes = "kept";
        EXPECT_FALSE(files->getContents(c.name, bytes));
        EXPECT_EQ(bytes, "kept");
        EXPECT_TRUE(textures->addImage(c.name)->isPlaceholder());
        EXPECT_EQ(files->fullPathForFilename(c.name), "");
        EXPECT_FALSE(files->isFileExist(c.name));
        if (before) {
            EXPECT_LT(*bytesRead() - *before, 1u << 20);
        }
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("\"" + c.path + "\" (for \"" + c.name + "\")"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(c.why), std::string::npos) << logLines[0];
    }
    // The bound leaves the small files of a root without a manifest alone.
    EXPECT_TRUE(files->isFileExist("small.png"));
}

// A pipe that no one writes would block a plain open for ever.
TEST_F(AssetReadsTest, PipesAndFoldersAreRefusedWithoutBlocking) {
    std::filesystem::create_directories(dir + "/gfx/folder.png");
    const std::string pipe = dir + "/gfx/pipe.png";
    struct stat st {};
    if (mkfifo(pipe.c_str(), 0600) != 0 || stat(pipe.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
        GTEST_SKIP() << "no pipes on this system";
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const char* name : {"pipe.png", "folder.png"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        std::string bytes;
        EXPECT_FALSE(files->getContents(name, bytes));
        EXPECT_TRUE(textures->addImage(name)->isPlaceholder());
        EXPECT_FALSE(files->isFileExist(name));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(dir + "/gfx/" + name + "\" (for"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("not a regular file"), std::string::npos) << logLines[0];
    }
}

TEST_F(AssetReadsTest, AssetFolderWithoutItsManifestWarnsOnceAndStillBoundsItsFiles) {
    writeFile(dir + "/gfx/ring.png", "r");
    writeSparse(dir + "/gfx/huge.png", kHuge);
    FileUtils::setAssetRoot(dir);
    std::string bytes;
    EXPECT_TRUE(files->getContents("ring.png", bytes));
    files->addSearchPath("fonts");  // the lookups start again
    EXPECT_TRUE(files->isFileExist("ring.png"));
    EXPECT_EQ(logLinesMentioning(dir + "/manifest.txt"), 1);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_FALSE(files->getContents("huge.png", bytes));
    EXPECT_EQ(logLinesMentioning("more than the 16777216"), 1);
}

TEST_F(AssetReadsTest, TheWorkingDirectoryIsNoResourceRoot) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd = here;
    writeFile(dir + "/cwd/only-here.png", "c");
    writeFile(dir + "/cwd/gfx/only-here.png", "c");
    ASSERT_EQ(chdir((dir + "/cwd").c_str()), 0);

    EXPECT_EQ(FileUtils::defaultRoots(), std::vector<std::string>{kShipped});
    files->setDefaultResourceRoots(FileUtils::defaultRoots());
    std::string bytes;
    EXPECT_FALSE(files->getContents("only-here.png", bytes));
    EXPECT_TRUE(files->isFileExist("home_bg.jpg"));

    // Without an asset folder there is nowhere to look.
    FileUtils::setAssetRoot("");
    EXPECT_TRUE(FileUtils::defaultRoots().empty());
    EXPECT_TRUE(files->getDefaultResourceRoots().empty());
    EXPECT_FALSE(files->isFileExist("only-here.png"));
    EXPECT_FALSE(files->isFileExist("home_bg.jpg"));
}

}  // namespace
