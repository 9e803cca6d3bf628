// Where a binary finds the game's files: beside it in a build tree, or in
// the layout Debian installs games in, for the program and for the library
// a Java host loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "asset_location.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetLocation, ProgramLibraryAndBuildTreeEachFindTheirFiles) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path();
    const fs::path shared = root / "usr/share/games/nolva-sky";
    fs::create_directories(shared);
    fs::create_directories(root / "usr/games");
    fs::create_directories(root / "usr/lib/games/nolva-sky");
    fs::create_directories(root / "build/assets");
    fs::create_directories(root / "other/lib/games/another-game");
    for (const char* file : {"usr/games/nolva-sky", "usr/lib/games/nolva-sky/libnolva_sky.so", "build/nolva_sky",
                             "build/libnolva_sky.so", "other/lib/games/another-game/libnolva_sky.so"})
        std::ofstream(root / file) << "binary";
    // A link to the library elsewhere still finds the files beside the real one.
    fs::create_directories(root / "usr/lib/jni");
    fs::create_symlink(root / "usr/lib/games/nolva-sky/libnolva_sky.so", root / "usr/lib/jni/libnolva_sky.so");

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binary);
        std::string error;
        EXPECT_EQ(engine::findAssetRoot((root / c.binary).string(), "nolva-sky", error), c.found.string());
        EXPECT_EQ(error.empty(), !c.found.empty()) << error;
    }
    // None there: the error names every place looked in, in order.
    fs::remove_all(shared);
    std::string error;
    engine::findAssetRoot((root / "usr/lib/games/nolva-sky/libnolva_sky.so").string(), "nolva-sky", error);
    EXPECT_EQ(error, "no game files: looked in \"" + shared.string() + "\" and \"" +
                         (root / "usr/lib/games/nolva-sky/assets").string() + "\"");
}

}  // namespace
