// The desktop's start failures reach a person, and only a person: a message
// box for an interactive windowed run, none for runs options drive (the
// tests' and scripts'), which must never wait on a click. And the window's
// icon is found where the package and the build tree put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "shell_options.h"
#include "start_failure.h"
#include "support/temp_folder.h"
#include "window_icon.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Sets or clears SDL_VIDEODRIVER for one test, then puts it back.
class VideoDriverVariable {
public:
    explicit VideoDriverVariable(const char* value) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_ = old;
        value ? setenv("SDL_VIDEODRIVER", value, 1) : unsetenv("SDL_VIDEODRIVER");
    }
    ~VideoDriverVariable() { old_ ? setenv("SDL_VIDEODRIVER", old_->c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }

private:
    std::optional<std::string> old_;
};

TEST(StartFailure, OnlyAPersonsWindowedRunIsInteractive) {
    struct Case {
        const char* what;
        const char* videoDriver;
        std::function<void(ShellOptions&)> set;
        bool interactive;
    };
    const Case cases[] = {
        {"a start from the menu", nullptr, [](ShellOptions&) {}, true},
        {"on X11, named", "x11", [](ShellOptions&) {}, true},
        {"--frames", nullptr, [](ShellOptions& o) { o.frames = 3; }, false},
        {"--frames 0", nullptr, [](ShellOptions& o) { o.frames = 0; }, false},
        {"--script", nullptr, [](ShellOptions& o) { o.script = "touches.txt"; }, false},
        {"--screenshot", nullptr, [](ShellOptions& o) { o.screenshot = "last.png"; }, false},
        {"--headless", nullptr, [](ShellOptions& o) { o.headless = true; }, false},
        {"a game's driver (--autoplay)", nullptr,
         [](ShellOptions& o) { o.pendingDrivers.emplace_back([](const std::string&) { return nullptr; }, ""); }, false},
        {"the offscreen driver", "offscreen", [](ShellOptions&) {}, false},
        {"the dummy driver", "dummy", [](ShellOptions&) {}, false},
    };
    for (const Case& c : cases) {
        const VideoDriverVariable driver(c.videoDriver);
        ShellOptions options;
        c.set(options);
        EXPECT_EQ(isInteractiveWindowedRun(options), c.interactive) << c.what;
    }
}

TEST(WindowIcon, FoundInTheInstalledThemeAndInTheBuildTree) {
    const test_support::TempFolder folder;
    const fs::path root = folder.path();
    const fs::path installed = root / "usr/share/icons/hicolor/64x64/apps/nolva-sky.png";
    const fs::path built = root / "build/icons/hicolor/64x64/apps/nolva-sky.png";
    for (const fs::path& file : {installed, built}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "png";
    }
    fs::create_directories(root / "usr/games");
    fs::create_directories(root / "elsewhere");
    EXPECT_EQ(windowIconFile((root / "usr/games/nolva-sky").string(), "nolva-sky"), installed.string());
    EXPECT_EQ(windowIconFile((root / "build/nolva_sky").string(), "nolva-sky"), built.string());
    EXPECT_EQ(windowIconFile((root / "usr/games/nolva-sky").string(), "another-game"), "");
    EXPECT_EQ(windowIconFile((root / "elsewhere/nolva-sky").string(), "nolva-sky"), "");
}

}  // namespace
