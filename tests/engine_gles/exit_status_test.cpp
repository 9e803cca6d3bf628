// Exit statuses that tell the truth, and one running copy per data directory.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data_dir.h"
#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/file_utils.h"
#include "engine/settings.h"
#include "headless_shell.h"
#include "script_driver.h"
#include "shell_run_fixture.h"
#include "stop_request.h"

using namespace engine;

namespace {

// Finishes after `frames` frames (never when negative) with `code`.
class CountingDriver : public InputDriver {
public:
    CountingDriver(int frames, int code) : frames_(frames), code_(code) {}
    // Frames count from 0, so with frames_ at 3 the driver is finished once it has been called for
    // frame 2.
    void beforeFrame(uint64_t frame) override { seen_ = static_cast<int>(frame) + 1; }
    bool finished() const override { return frames_ >= 0 && seen_ >= frames_; }
    // Given whether or not the driver has finished; the cases with a driver that never finishes
    // carry code 0 and still expect status 1.
    int exitCode() const override { return code_; }

private:
    int frames_, code_, seen_ = 0;
};

// A script that does not parse is recorded as a failure with the parser's message, but a driver is
// still returned and the test goes on.
std::unique_ptr<InputDriver> script(const std::string& text) {
    ScriptDriver::Script commands;
    std::string error;
    EXPECT_TRUE(ScriptDriver::parse(text, commands, error)) << error;
    return std::make_unique<ScriptDriver>(std::move(commands));
}

using ExitStatusTest = ShellRunTest;

// A run ends with 0 only when what it was asked to do was done. Five frames with a driver still
// busy give 1, a finished driver gives its own code, such as 2, and a stop gives 0 only when there
// was neither a driver nor a frame count to wait for.
TEST_F(ExitStatusTest, RunsEndWithTheStatusOfWhatEndedThem) {
    struct Case {
        const char* what;
        long frames;
        int driverFrames;  // -1: no driver finishes; 0: no driver at all
        int driverCode;
        bool stopFirst;  // a signal came before the first frame
        int status;
    };
    // A frames value of -1 sets no frame count. Where both limits are 3, the driver finishes on
    // the very frame that ends the count, and that has to count as finished.
    for (const Case& c : {
             Case{"frame count, no driver", 5, 0, 0, false, 0},
             Case{"frame count before the driver finished", 5, -1, 0, false, 1},
             Case{"driver finished well", -1, 3, 0, false, 0},
             Case{"driver finished badly", -1, 3, 2, false, 2},
             Case{"driver finished well on the last frame", 3, 3, 0, false, 0},
             Case{"stopped with no driver and no frame count", -1, 0, 0, true, 0},
             Case{"stopped before the driver finished", -1, -1, 0, true, 1},
             Case{"stopped before the frame count", 5, 0, 0, true, 1},
         }) {
        SCOPED_TRACE(c.what);
        // Both shells must give the same status for the same case.
        for (bool window : {false, true}) {
            SCOPED_TRACE(window ? "window" : "headless");
            options.frames = c.frames;
            // The options are shared by all the runs of this test, so a driver from an earlier one
            // must not stay in the list.
            options.drivers.clear();
            if (c.driverFrames != 0)
                options.drivers.push_back(std::make_unique<CountingDriver>(c.driverFrames, c.driverCode));
            if (c.stopFirst) requestStop();
            EXPECT_EQ(window ? runDesktop(demoDescription(), options) : runHeadless(demoDescription(), options),
                      c.status);
            // The request is made outside the run and would otherwise stop the next one too.
            clearStopRequest();
        }
    }
}

// The demo, with its window closed as soon as it has launched.
class ClosingApp : public Application {
public:
    // The quit event is already queued when the launch hook returns, so the loop meets it long
    // before the 50 frames of the last case.
    bool applicationDidFinishLaunching() override {
        startDemo();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Closing the window is judged like a stop request: status 0 if nothing was left to wait for, 1 if
// a driver or a frame count was.
TEST_F(ExitStatusTest, AClosedWindowFailsARunThatWasNotDone) {
    struct Case {
        const char* what;
        long frames;
        bool driver;  // one that never finishes
        int status;
    } cases[] = {
        {"no driver, no frame count", -1, false, 0},
        {"a driver still busy", -1, true, 1},
        {"before the frame count", 50, false, 1},
    };
    AppDescription app = demoDescription();
    app.start = [](void*, void*) { new ClosingApp(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.frames = c.frames;
        options.drivers.clear();
        if (c.driver) options.drivers.push_back(std::make_unique<CountingDriver>(-1, 0));
        EXPECT_EQ(runDesktop(app, options), c.status);
    }
}

TEST_F(ExitStatusTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The same options run twice with only the path changed, so the status 1 comes from the
    // missing folder and does not carry over to the next run.
    options.frames = 2;
    options.screenshot = dir + "/no/such/folder/shot.png";
    EXPECT_EQ(runDesktop(demoDescription(), options), 1);
    options.screenshot = dir + "/shot.png";
    EXPECT_EQ(runDesktop(demoDescription(), options), 0);
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));

    // A script's screenshot: the window cannot write this one, a headless run none at all.
    options.frames = -1;
    // With the final screenshot off, the script's picture is the only one that can fail.
    options.screenshot.clear();
    options.drivers.push_back(script("1 screenshot " + dir + "/no/such/folder/a.png\n3 quit\n"));
    // The script reaches its quit, which alone would give 0; the picture that could not be written
    // makes it 1.
    EXPECT_EQ(runDesktop(demoDescription(), options), 1);
    options.drivers.push_back(script("1 screenshot " + dir + "/b.png\n3 quit\n"));
    // This folder can be written to, so the failure comes from running headless and not from the
    // path.
    EXPECT_EQ(runHeadless(demoDescription(), options), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/b.png"));
}

TEST_F(ExitStatusTest, OnlyAnotherCopyMeansInUseEveryOtherFailureSaysWhy) {
    const std::string file = dir + "/a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* what;
        std::string dataDir;
        DataDirLock::Result result;
        std::string says;
    };
    // When a file stands on the way, the message must name that file and not the longer path that
    // was asked for.
    for (const Case& c : {
             Case{"a new folder under new ones", dir + "/new/deep/data", DataDirLock::Result::Held, ""},
             Case{"a file in its place", file, DataDirLock::Result::Failed, "\"" + file + "\" is not a folder"},
             Case{"a file on the way", file + "/data", DataDirLock::Result::Failed, "\"" + file + "\" is not a folder"},
             Case{"no data directory known", "", DataDirLock::Result::Failed,
                  "names an absolute home folder (pass --data-dir)"},
         }) {
        SCOPED_TRACE(c.what);
        DataDirLock lock(c.dataDir);
        EXPECT_EQ(lock.result(), c.result) << lock.error();
        // An empty text is found at position 0 of any string, so the Held case passes this check
        // whatever the error holds.
        EXPECT_NE(lock.error().find(c.says), std::string::npos) << lock.error();
        // Status 1 stands for every failure here; a directory in use has its own status, 3,
        // checked in the next test.
        EXPECT_EQ(lock.exitStatus(), lock.held() ? 0 : 1);
    }
    // What the game once used as its lock file means nothing now.
    const std::string data = dir + "/odd";
    // A folder with something in it now has the lock file's name, and the directory must still be
    // lockable.
    std::filesystem::create_directories(data + "/game.lock/inside");
    DataDirLock odd(data);
    EXPECT_TRUE(odd.held()) << odd.error();
    // Relies on the first case above, whose lock made this folder on the way to the data
    // directory. Folders made like that are open to their owner alone; the mask leaves only the
    // permission bits to compare.
    EXPECT_EQ(std::filesystem::status(dir + "/new/deep").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(ExitStatusTest, ASecondCopyOnOneDataDirectoryTouchesNothing) {
    {
        // The inner block sets how long the first lock lives: it is held through both runs below
        // and let go at the closing brace.
        DataDirLock first(options.dataDir);
        ASSERT_TRUE(first.held()) << first.error();
        // Nothing deleted inside the folder lets the lock go.
        std::ofstream(options.dataDir + "/game.lock") << "";
        std::filesystem::remove(options.dataDir + "/game.lock");
        // A second lock is refused even within the same process, which is what lets one test play
        // both copies.
        DataDirLock second(options.dataDir);
        EXPECT_EQ(second.result(), DataDirLock::Result::InUse);
        EXPECT_NE(second.error().find("in use by another copy"), std::string::npos) << second.error();
        EXPECT_EQ(second.exitStatus(), 3);

        options.frames = 2;
        EXPECT_EQ(runHeadless(demoDescription(), options), 3);
        EXPECT_EQ(runDesktop(demoDescription(), options), 3);
        // Neither refused run left a settings file or anything else, and the lock still held keeps
        // nothing of its own inside the folder.
        EXPECT_TRUE(std::filesystem::is_empty(options.dataDir));
    }
    // Let go when the first copy ends.
    DataDirLock again(options.dataDir);
    EXPECT_TRUE(again.held()) << again.error();
}

}  // namespace
