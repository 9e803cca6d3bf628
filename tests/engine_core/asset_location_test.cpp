// Where a binary finds the game's files: beside it, or in the layout Debian
// installs games in, for the program and for the library a Java host loads;
// never a folder someone else could have planted, never one without the
// game's files.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "asset_location.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kSum(64, 'a');  // the check here is of presence, not of content

// The game's files as the finder sees them: a manifest and what it lists.
void makeGameFiles(const fs::path& folder) {
    fs::create_directories(folder / "gfx");
    std::ofstream(folder / "manifest.txt")
        << "# made by the test\n5 " << kSum << " gfx/a.png\n6 " << kSum << " gfx/b.png\n";
    std::ofstream(folder / "gfx/a.png") << "a.png";
    std::ofstream(folder / "gfx/b.png") << "b.png!";
}

void makeBinary(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "binary";
}

std::string find(const fs::path& binary, std::string& error) {
    error.clear();
    return engine::findAssetRoot(binary.string(), "nolva-sky", error);
}

TEST(AssetLocation, ProgramLibraryAndBuildTreeEachFindTheirFiles) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path();
    const fs::path shared = root / "usr/share/games/nolva-sky";
    makeGameFiles(shared);
    makeGameFiles(root / "build/assets");
    for (const char* file : {"usr/games/nolva-sky", "usr/lib/games/nolva-sky/libnolva_sky.so", "build/nolva_sky",
                             "build/libnolva_sky.so", "other/lib/games/another-game/libnolva_sky.so"})
        makeBinary(root / file);
    // A link to the library elsewhere still finds the files beside the real one.
    fs::create_directories(root / "usr/lib/jni");
    fs::create_symlink(root / "usr/lib/games/nolva-sky/libnolva_sky.so", root / "usr/lib/jni/libnolva_sky.so");
    // Files beside a program come before an installed layout around it.
    makeBinary(root / "opt/games/nolva-sky");
    fs::create_directories(root / "opt/share/games/nolva-sky");
    makeGameFiles(root / "opt/games/assets");

    const struct {
        const char* binary;
        fs::path found;
    } cases[] = {
        {"usr/games/nolva-sky", shared},
        {"usr/lib/games/nolva-sky/libnolva_sky.so", shared},
        {"usr/lib/jni/libnolva_sky.so", shared},
        {"build/nolva_sky", root / "build/assets"},
        {"build/libnolva_sky.so", root / "build/assets"},
        {"other/lib/games/another-game/libnolva_sky.so", ""},  // another game's folder is not ours
        {"opt/games/nolva-sky", root / "opt/games/assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binary);
        std::string error;
        EXPECT_EQ(find(root / c.binary, error), c.found.string());
        EXPECT_EQ(error.empty(), !c.found.empty()) << error;
    }
    // None there: the error names every place looked in, in order, and why.
    fs::remove_all(shared);
    std::string error;
    find(root / "usr/lib/games/nolva-sky/libnolva_sky.so", error);
    EXPECT_EQ(error, "no game files: looked in \"" + (root / "usr/lib/games/nolva-sky/assets").string() +
                         "\" (missing) and \"" + shared.string() + "\" (missing)");
}

// A folder holding the files is used through a link, by its real name.
TEST(AssetLocation, ALinkedFolderIsUsedByItsRealName) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path();
    makeGameFiles(root / "elsewhere/files");
    makeBinary(root / "app/nolva_sky");
    fs::create_directory_symlink(root / "elsewhere/files", root / "app/assets");
    std::string error;
    EXPECT_EQ(find(root / "app/nolva_sky", error), (root / "elsewhere/files").string()) << error;
}

// A copy of the program in a folder anyone may write to (/tmp/X/nolva_sky)
// must not read files anyone could have put around it.
TEST(AssetLocation, AFolderOthersCouldHavePlantedIsNotUsed) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path();
    struct Case {
        const char* what;
        fs::perms mode;  // of the folder the program was copied into, or of the planted one
        bool plantedOnly;
        std::string says;
    };
    const fs::path shared = root / "tmp/share/games/nolva-sky";
    const std::vector<Case> cases = {
        {"sticky and world-writable, as /tmp", fs::perms::all | fs::perms::sticky_bit, false,
         "\"" + (root / "tmp").string() + "\" is writable by others"},
        {"world-writable, the files planted beside the copy", fs::perms::all, false, "is writable by others"},
        {"the planted folder itself world-writable", fs::perms::all, true, "is writable by others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "tmp");
        makeBinary(root / "tmp/X/nolva_sky");
        makeGameFiles(shared);
        makeGameFiles(root / "tmp/X/assets");
        fs::permissions(c.plantedOnly ? shared : root / "tmp", c.mode);
        if (c.plantedOnly) fs::remove_all(root / "tmp/X/assets");
        std::string error;
        EXPECT_EQ(find(root / "tmp/X/nolva_sky", error), "");
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        fs::permissions(root / "tmp", fs::perms::owner_all);
    }
    // Another user's folder, or one their group may write to, is theirs.
    if (geteuid() == 0) {
        fs::remove_all(root / "tmp");
        makeBinary(root / "tmp/X/nolva_sky");
        makeGameFiles(root / "tmp/X/assets");
        ASSERT_EQ(chown((root / "tmp/X/assets").c_str(), 65534, 65534), 0);
        std::string error;
        EXPECT_EQ(find(root / "tmp/X/nolva_sky", error), "");
        EXPECT_NE(error.find("assets\" belongs to another user"), std::string::npos) << error;
        ASSERT_EQ(chown((root / "tmp/X/assets").c_str(), 0, 65534), 0);
        fs::permissions(root / "tmp/X/assets", fs::perms::group_write, fs::perm_options::add);
        EXPECT_EQ(find(root / "tmp/X/nolva_sky", error), "");
        EXPECT_NE(error.find("assets\" is writable by its group"), std::string::npos) << error;
    }
}

// An empty folder, or one without the manifest or a file it lists, is no
// game: the start fails as for a missing one, not with placeholders.
TEST(AssetLocation, AFolderWithoutTheGamesFilesIsNoGameFiles) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path(), assets = root / "app/assets";
    makeBinary(root / "app/nolva_sky");
    const struct {
        const char* what;
        void (*spoil)(const fs::path&);
        const char* says;
    } cases[] = {
        {"empty", [](const fs::path& a) { fs::remove_all(a), fs::create_directories(a); }, "no readable manifest.txt"},
        {"no manifest", [](const fs::path& a) { fs::remove(a / "manifest.txt"); }, "no readable manifest.txt"},
        {"a manifest that is a folder",
         [](const fs::path& a) { fs::remove(a / "manifest.txt"), fs::create_directory(a / "manifest.txt"); },
         "manifest.txt lists no file"},
        {"an empty manifest", [](const fs::path& a) { std::ofstream(a / "manifest.txt") << "# nothing\n"; },
         "manifest.txt lists no file"},
        {"a listed file missing", [](const fs::path& a) { fs::remove(a / "gfx/b.png"); }, "lacks \"gfx/b.png\")"},
        {"every listed file missing", [](const fs::path& a) { fs::remove_all(a / "gfx"); },
         "lacks \"gfx/a.png\" and 1 more of the files manifest.txt lists"},
        {"a listed file a folder",
         [](const fs::path& a) { fs::remove(a / "gfx/a.png"), fs::create_directory(a / "gfx/a.png"); },
         "lacks \"gfx/a.png\")"},
        {"a file in the folder's place", [](const fs::path& a) { fs::remove_all(a), std::ofstream(a.string()) << "x"; },
         "(not a folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(assets);
        makeGameFiles(assets);
        c.spoil(assets);
        std::string error;
        EXPECT_EQ(find(root / "app/nolva_sky", error), "");
        EXPECT_NE(error.find("\"" + assets.string() + "\" ("), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    fs::remove_all(assets);
    makeGameFiles(assets);
    std::string error;
    EXPECT_EQ(find(root / "app/nolva_sky", error), assets.string()) << error;
}

}  // namespace
