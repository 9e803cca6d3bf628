// Exit statuses that tell the truth, and one running copy per data directory.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "data_dir_lock.h"
#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/file_utils.h"
#include "engine/settings.h"
#include "headless_shell.h"
#include "shell_run_fixture.h"

using namespace engine;

namespace {

// Finishes after `frames` frames (never when negative) with `code`.
class CountingDriver : public InputDriver {
public:
    CountingDriver(int frames, int code) : frames_(frames), code_(code) {}
    void beforeFrame(uint64_t frame) override { seen_ = static_cast<int>(frame) + 1; }
    bool finished() const override { return frames_ >= 0 && seen_ >= frames_; }
    int exitCode() const override { return code_; }

private:
    int frames_, code_, seen_ = 0;
};

using ExitStatusTest = ShellRunTest;

TEST_F(ExitStatusTest, HeadlessRunsEndWithTheStatusOfWhatEndedThem) {
    struct Case {
        const char* what;
        long frames;
        int driverFrames;  // -1: no driver finishes; 0: no driver at all
        int driverCode;
        int status;
    };
    for (const Case& c :
         {Case{"frame count, no driver", 5, 0, 0, 0}, Case{"frame count before the driver finished", 5, -1, 0, 1},
          Case{"driver finished well", -1, 3, 0, 0}, Case{"driver finished badly", -1, 3, 2, 2},
          Case{"driver finished well on the last frame", 3, 3, 0, 0}}) {
        SCOPED_TRACE(c.what);
        options.frames = c.frames;
        options.drivers.clear();
        if (c.driverFrames != 0)
            options.drivers.push_back(std::make_unique<CountingDriver>(c.driverFrames, c.driverCode));
        EXPECT_EQ(runHeadless(demoDescription(), options), c.status);
    }
}

TEST_F(ExitStatusTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    options.frames = 2;
    options.screenshot = dir + "/no/such/folder/shot.png";
    EXPECT_NE(runDesktop(demoDescription(), options), 0);
    options.screenshot = dir + "/shot.png";
    EXPECT_EQ(runDesktop(demoDescription(), options), 0);
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
}

TEST_F(ExitStatusTest, ASecondCopyOnOneDataDirectoryTouchesNothing) {
    std::filesystem::create_directories(options.dataDir);
    {
        DataDirLock first(options.dataDir);
        ASSERT_TRUE(first.held()) << first.error();
        DataDirLock second(options.dataDir);
        EXPECT_FALSE(second.held());
        EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();

        options.frames = 2;
        EXPECT_NE(runHeadless(demoDescription(), options), 0);
        EXPECT_FALSE(std::filesystem::exists(options.dataDir + "/settings.sqlite"));
    }
    // Let go when the first copy ends.
    DataDirLock again(options.dataDir);
    EXPECT_TRUE(again.held()) << again.error();
}

}  // namespace
