/*
 * Runs the whole desktop shell inside the test process: a test fills in the fixture's options,
 * hands them with an app description to runDesktop, and once that returns checks the exit status
 * and what the run left behind. What happens during a run is seen through a wrapped start entry,
 * an Application whose hooks count, or an InputDriver called before frames. These write by
 * reference into locals of the test, which outlive the app and the drivers. Each run here needs
 * something to end it: a frame count, a driver that finishes, or the director's end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/image_decode.h"
#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "render/gles/gles_graphics_device.h"
#include "script_driver.h"
#include "shell_run_fixture.h"

using namespace engine;

namespace {

// Gives false when the file cannot be opened or decoded, and then leaves w, h and rgba as they
// were; the decoder's error text is dropped.
bool readPng(const std::string& file, int& w, int& h, std::vector<uint8_t>& rgba) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    DecodedImage image;
    if (!decodeImage(bytes.str(), image, error)) return false;
    w = image.width;
    h = image.height;
    rgba.assign(image.data(), image.data() + image.size());
    return true;
}

using DesktopLoopTest = ShellRunTest;

TEST_F(DesktopLoopTest, FrameCountEndsTheRunAndTheLastFrameIsSaved) {
    options.frames = 3;
    options.screenshot = dir + "/last.png";
    int launched = 0;
    AppDescription app = demoDescription();
    // Counts the launch, then hands on to the demo's own start entry, so the run behaves as it
    // would unwrapped.
    app.start = [&](void* env, void* thiz) {
        ++launched;
        demoDescription().start(env, thiz);
    };
    EXPECT_EQ(runDesktop(app, options), 0);
    EXPECT_EQ(launched, 1);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readPng(options.screenshot, w, h, rgba));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 284);
    // The bottom left corner shows the demo's night blue, fully opaque.
    const uint8_t* corner = &rgba[(static_cast<size_t>(h - 1) * w) * 4];
    // The offset is 283 * 160 * 4 = 181120 bytes: rows are stored from the top, so the last one
    // begins at the bottom left pixel.
    EXPECT_EQ(corner[0], 12);
    EXPECT_EQ(corner[1], 18);
    EXPECT_EQ(corner[2], 48);
    EXPECT_EQ(corner[3], 255);
    EXPECT_TRUE(std::filesystem::exists(options.dataDir + "/settings.sqlite"));
}

// The store opens while the window is made; the game still finds it open,
// its file checked and read, when its start entry runs: a saved value is
// there, and a damaged file has been moved aside already.
TEST_F(DesktopLoopTest, TheStoreIsOpenAndCheckedWhenTheGameStarts) {
    // Collects the log of both runs, so the count at the end also shows that the run with the
    // sound file moved nothing aside.
    std::vector<std::string> lines;
    setLogSink(
        [&](LogPriority, const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    options.frames = 2;
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged file" : "a saved value");
        options.dataDir = dir + (damaged ? "/damaged" : "/saved");
        std::filesystem::create_directories(options.dataDir);
        if (damaged) {
            std::ofstream(options.dataDir + "/settings.sqlite") << "not a database at all";
        } else {
            // The store is flushed and its handle goes out of scope with this block, before the
            // run opens the same folder.
            auto store = openSqliteSettingsStore(options.dataDir);
            store->setIntegerForKey("LastLevel", 42);
            store->flush();
        }
        // Neither run expects -1, so a start entry that was never called fails the check below.
        int seen = -1;
        size_t asides = 0;
        AppDescription app = demoDescription();
        app.start = [&](void* env, void* thiz) {
            seen = SettingsStore::getInstance()->getIntegerForKey("LastLevel");
            // The rfind from position 0 matches only names that begin with the prefix, and each
            // match adds 1.
            for (const auto& entry : std::filesystem::directory_iterator(options.dataDir))
                asides += entry.path().filename().string().rfind("settings.sqlite.corrupt-", 0) == 0;
            demoDescription().start(env, thiz);
        };
        EXPECT_EQ(runDesktop(app, options), 0);
        EXPECT_EQ(seen, damaged ? 0 : 42);
        EXPECT_EQ(asides, damaged ? 1u : 0u);
    }
    // The sink refers to a local of this test, so it has to go before the test returns.
    setLogSink({});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("moved to") != std::string::npos; }),
              1);
}

TEST_F(DesktopLoopTest, ScriptTakesScreenshotsAndQuits) {
    ScriptDriver::Script commands;
    std::string error;
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    // The second screenshot and the quit share frame 5: a picture asked for in the run's last
    // frame must still be written.
    ASSERT_TRUE(ScriptDriver::parse("1 screenshot " + a + "\n5 screenshot " + b + "\n5 quit\n", commands, error));
    options.drivers.push_back(std::make_unique<ScriptDriver>(std::move(commands)));
    EXPECT_EQ(runDesktop(demoDescription(), options), 0);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(readPng(a, w, h, rgba));
    EXPECT_TRUE(readPng(b, w, h, rgba));
}

// Kept apart from the app, because the shell deletes the app before the test reads the counts.
struct LifecycleCounts {
    int backgrounds = 0, foregrounds = 0;
};

// Stops and restarts the frame loop from the hooks, as the game does.
class LifecycleApp : public Application {
public:
    // The optional afterLaunch runs inside the launch hook, once the demo has started and before
    // that hook returns.
    explicit LifecycleApp(LifecycleCounts& counts, std::function<void()> afterLaunch = {})
        : counts_(counts), afterLaunch_(std::move(afterLaunch)) {}
    bool applicationDidFinishLaunching() override {
        startDemo();
        if (afterLaunch_) afterLaunch_();
        return true;
    }
    void applicationDidEnterBackground() override {
        ++counts_.backgrounds;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++counts_.foregrounds;
        Director::getInstance()->startAnimation();
    }

private:
    LifecycleCounts& counts_;
    std::function<void()> afterLaunch_;
};

// Sends window events before chosen frames; they arrive with the next one.
class WindowEventDriver : public InputDriver {
public:
    explicit WindowEventDriver(uint64_t& framesDrawn) : framesDrawn_(framesDrawn) {}
    // An event pushed before frame 2 takes effect at frame 3, and one pushed before frame 6 at
    // frame 7. SDL copies the event into its queue, so a local one is enough.
    void beforeFrame(uint64_t frame) override {
        frame_ = frame;
        auto send = [](Uint8 what) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            SDL_PushEvent(&e);
        };
        if (frame == 2) {
            send(SDL_WINDOWEVENT_MINIMIZED);
            send(SDL_WINDOWEVENT_MINIMIZED);  // already in the background: no second hook
        }
        if (frame == 6) send(SDL_WINDOWEVENT_RESTORED);
        if (frame == 8) send(SDL_WINDOWEVENT_RESTORED);  // not in the background: nothing
        // Read before frame 9 is drawn, so that frame is not in the total: 3 frames before the
        // background and 2 after it make 5.
        if (frame == 9) framesDrawn_ = Director::getInstance()->getTotalFrames();
    }
    // True once beforeFrame has seen frame 9, by when the total has been stored.
    bool finished() const override { return frame_ >= 9; }

private:
    uint64_t frame_ = 0;
    uint64_t& framesDrawn_;  // the test's: the shell drops its drivers on the way out
};

TEST_F(DesktopLoopTest, MinimiseAndRestoreAreBackgroundAndForeground) {
    LifecycleCounts counts;
    AppDescription app = demoDescription();
    app.start = [&](void*, void*) { new LifecycleApp(counts); };  // the shell deletes it
    uint64_t framesDrawn = 0;
    options.drivers.push_back(std::make_unique<WindowEventDriver>(framesDrawn));
    EXPECT_EQ(runDesktop(app, options), 0);
    EXPECT_EQ(counts.backgrounds, 1);
    EXPECT_EQ(counts.foregrounds, 1);
    // Frames 0-2 and 7-8 ran before frame 9; 3-6 passed in the background.
    EXPECT_EQ(framesDrawn, 5u);
}

TEST_F(DesktopLoopTest, DirectorEndStopsTheLoop) {
    // Without this the run would never stop: no frame count, no driver.
    LifecycleCounts counts;
    AppDescription app = demoDescription();
    // The end is asked for during launch, before the loop has drawn a frame, and must still be
    // noticed.
    app.start = [&](void*, void*) { new LifecycleApp(counts, [] { Director::getInstance()->end(); }); };
    EXPECT_EQ(runDesktop(app, options), 0);
}

}  // namespace
