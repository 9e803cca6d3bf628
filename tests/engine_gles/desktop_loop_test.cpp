#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "assets/image_decode.h"
#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/file_utils.h"
#include "engine/settings.h"
#include "render/gles/gles_graphics_device.h"
#include "script_driver.h"
#include "shell_run_fixture.h"

using namespace engine;

namespace {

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
    EXPECT_EQ(corner[0], 12);
    EXPECT_EQ(corner[1], 18);
    EXPECT_EQ(corner[2], 48);
    EXPECT_EQ(corner[3], 255);
    EXPECT_TRUE(std::filesystem::exists(options.dataDir + "/settings.sqlite"));
}

TEST_F(DesktopLoopTest, ScriptTakesScreenshotsAndQuits) {
    std::vector<ScriptDriver::Command> commands;
    std::string error;
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    ASSERT_TRUE(ScriptDriver::parse("1 screenshot " + a + "\n5 screenshot " + b + "\n5 quit\n", commands, error));
    options.drivers.push_back(std::make_unique<ScriptDriver>(std::move(commands)));
    EXPECT_EQ(runDesktop(demoDescription(), options), 0);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(readPng(a, w, h, rgba));
    EXPECT_TRUE(readPng(b, w, h, rgba));
}

struct LifecycleCounts {
    int backgrounds = 0, foregrounds = 0;
};

// Stops and restarts the frame loop from the hooks, as the game does.
class LifecycleApp : public Application {
public:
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
        if (frame == 9) framesDrawn_ = Director::getInstance()->getTotalFrames();
    }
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
    app.start = [&](void*, void*) { new LifecycleApp(counts, [] { Director::getInstance()->end(); }); };
    EXPECT_EQ(runDesktop(app, options), 0);
}

}  // namespace
