#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app_launch.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "script_driver.h"
#include "shell_options.h"

using namespace engine;
using Kind = ScriptDriver::Command::Kind;

namespace {

TEST(ScriptParse, ReadsEveryCommandInFrameOrder) {
    std::vector<ScriptDriver::Command> c;
    std::string error;
    ASSERT_TRUE(
        ScriptDriver::parse("# a tap and a drag\n"
                            "10 down 160 284\n"
                            "12 up 160 284   # lifted\n"
                            "\n"
                            "5 back\n"
                            "20 move 1.5 -2\n"
                            "30 screenshot shots/one.png\n"
                            "40 quit\n",
                            c, error))
        << error;
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, Kind::Back);
    EXPECT_EQ(c[0].frame, 5u);
    EXPECT_EQ(c[1].kind, Kind::Down);
    EXPECT_EQ(c[1].point, Vec2(160, 284));
    EXPECT_EQ(c[2].kind, Kind::Up);
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[3].point, Vec2(1.5f, -2));
    EXPECT_EQ(c[4].kind, Kind::Screenshot);
    EXPECT_EQ(c[4].file, "shots/one.png");
    EXPECT_EQ(c[5].kind, Kind::Quit);
}

TEST(ScriptParse, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 down 5\n", "line 1: down needs X and Y"},
        {"ok\n", "line 1: frame must be a number >= 0"},
        {"-3 back\n", "line 1: frame must be a number >= 0"},
        {"1 back\n2 jump\n", "line 2: unknown command \"jump\""},
        {"1 screenshot\n", "line 1: screenshot needs a file name"},
        {"7\n", "line 1: command missing after the frame"},
        {"1 quit now\n", "line 1: unexpected \"now\""},
        {"99999999999999999999999 back\n", "line 1: frame must be a number >= 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptDriver::Command> commands;
        std::string error;
        EXPECT_FALSE(ScriptDriver::parse(c.text, commands, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptDriverRun, TouchesKeysAndScreenshotsArriveBeforeTheirFrames) {
    HeadlessRunner runner;
    runner.initEngineOnly();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runner.step(1);

    std::vector<std::string> seen;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        return true;
    };
    touch->onTouchMoved = [&](Touch* t) {
        seen.push_back("moved " + std::to_string(static_cast<int>(t->getLocation().y)));
    };
    touch->onTouchEnded = [&](Touch*) { seen.push_back("ended"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int code) { seen.push_back("key " + std::to_string(code)); };
    auto* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touch, scene);
    events->addEventListenerWithSceneGraphPriority(keys, scene);

    std::vector<ScriptDriver::Command> commands;
    std::string error;
    ASSERT_TRUE(
        ScriptDriver::parse("1 down 100 200\n2 move 100 250\n2 up 100 250\n3 move 1 1\n"
                            "3 back\n4 screenshot a.png\n4 screenshot b.png\n9 quit\n20 back\n",
                            commands, error));
    ScriptDriver driver(std::move(commands));
    std::vector<std::vector<std::string>> shots;
    for (uint64_t frame = 0; !driver.finished(); ++frame) {
        ASSERT_LT(frame, 30u);
        driver.beforeFrame(frame);
        shots.push_back(driver.takeScreenshotRequests());
        runner.step(1);
    }
    // The move after the lift is dropped: no finger is down.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100", "moved 250", "ended", "key 6"}));
    ASSERT_EQ(shots.size(), 10u) << "quit at frame 9 ends the script; the back at 20 never comes";
    EXPECT_EQ(shots[4], (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(shots[5].empty());
}

struct Args {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit Args(std::vector<std::string> w) : words(std::move(w)) {
        words.insert(words.begin(), "nolva_sky");
        for (auto& s : words) argv.push_back(s.data());
    }
    int argc() const { return static_cast<int>(argv.size()); }
};

TEST(ShellOptionsParse, ReadsTheOptionsAndRefusesBadOnes) {
    {
        Args a({"--data-dir", "/tmp/x", "--window", "800x600", "--frames", "12", "--screenshot", "s.png", "--seed",
                "-7", "--headless"});
        ShellOptions o;
        std::string error;
        ASSERT_TRUE(parseShellOptions(a.argc(), a.argv.data(), "nolva-sky", o, error)) << error;
        EXPECT_EQ(o.dataDir, "/tmp/x");
        EXPECT_EQ(o.windowWidth, 800);
        EXPECT_EQ(o.windowHeight, 600);
        EXPECT_TRUE(o.windowGiven);
        EXPECT_EQ(o.frames, 12);
        EXPECT_EQ(o.screenshot, "s.png");
        EXPECT_TRUE(o.seedGiven);
        EXPECT_EQ(o.seed, -7);
        EXPECT_TRUE(o.headless);
    }
    {
        Args a({});
        ShellOptions o;
        std::string error;
        ASSERT_TRUE(parseShellOptions(a.argc(), a.argv.data(), "nolva-sky", o, error));
        EXPECT_EQ(o.windowWidth, 640);
        EXPECT_EQ(o.windowHeight, 1136);
        EXPECT_FALSE(o.windowGiven);
        EXPECT_EQ(o.frames, -1);
        EXPECT_FALSE(o.seedGiven);
        EXPECT_EQ(o.dataDir, defaultDataDir("nolva-sky"));
    }
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "800"},  {"--window", "0x5"}, {"--window", "axb"}, {"--frames", "0"},
        {"--frames", "ten"},  {"--frames"},        {"--seed", "1.5"},   {"--script", "/no/such/script.txt"},
        {"--script", "/tmp"}, {"--bogus"},         {"--data-dir", ""},
    };
    for (const auto& words : bad) {
        SCOPED_TRACE(words[0] + (words.size() > 1 ? " " + words[1] : ""));
        Args a(words);
        ShellOptions o;
        std::string error;
        EXPECT_FALSE(parseShellOptions(a.argc(), a.argv.data(), "nolva-sky", o, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ShellOptionsParse, RegisteredDriverOptionsAndScriptsBecomeDrivers) {
    registerInputDriver("--test-driver", true, [](const std::string&) { return std::unique_ptr<InputDriver>(); });
    std::string script = ::testing::TempDir() + "shell_test_script.txt";
    std::ofstream(script) << "0 quit\n";
    Args a({"--test-driver", "fast", "--script", script});
    ShellOptions o;
    std::string error;
    ASSERT_TRUE(parseShellOptions(a.argc(), a.argv.data(), "nolva-sky", o, error)) << error;
    ASSERT_EQ(o.pendingDrivers.size(), 1u);
    EXPECT_EQ(o.pendingDrivers[0].second, "fast");
    EXPECT_EQ(o.drivers.size(), 1u);
    EXPECT_NE(shellUsage("nolva_sky", "nolva-sky").find("--test-driver VALUE"), std::string::npos);
    std::remove(script.c_str());
}

TEST(ShellOptionsParse, DataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(defaultDataDir("nolva-sky"), "/srv/data/nolva-sky");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(defaultDataDir("nolva-sky"), std::string(std::getenv("HOME")) + "/.local/share/nolva-sky");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
