/*
 * Tests the shell's input paths without a window: script text is parsed into commands ordered by
 * frame, a driver plays them into the engine's event listeners, and command lines are parsed
 * against the shell's options together with a game's. The parsers report failure through a bool
 * and an error string whose exact words are compared, so rewording a message means changing the
 * tables here too. A driver is asked for a frame's commands before that frame is stepped. One data
 * directory test changes the process environment and puts it back; the other passes its values in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data_dir.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "script_driver.h"
#include "shell_options.h"
#include "support/temp_folder.h"

using namespace engine;
using Kind = ScriptDriver::Command::Kind;

namespace {

// The lines are out of order and parse sorts them by frame, so the back at 5 and the key at 6 come
// ahead of the down at 10. Comments and the blank line add no command, which leaves eight.
TEST(ScriptParse, ReadsEveryCommandInFrameOrder) {
    ScriptDriver::Script script;
    std::string error;
    ASSERT_TRUE(
        ScriptDriver::parse("# a tap and a drag\n"
                            "10 down 160 284\n"
                            "12 up 160 284   # lifted\n"
                            "\n"
                            "5 back\n"
                            "6 key shift+Tab\n"
                            "20 move 1.5 -2\n"
                            "30 screenshot shots/one.png\n"
                            "31 screenshot \"my shots/two.png\"\n"
                            "40 quit\n",
                            script, error))
        << error;
    // A copy, so that a command can be erased below while the script stays whole for the file
    // lookups.
    std::vector<ScriptDriver::Command> c = script.commands;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Back);
    EXPECT_EQ(c[0].frame, 5u);
    EXPECT_EQ(c[1].kind, Kind::Key);
    // The modifier is OR-ed into the key's code, so shift+Tab stays one command with one value.
    EXPECT_EQ(c[1].name, static_cast<uint32_t>(KEY_TAB | KEY_SHIFT));
    // With the key gone the later commands move up one place: the down at frame 10 becomes c[1]
    // and the quit becomes c[6].
    c.erase(c.begin() + 1);
    EXPECT_EQ(c[1].kind, Kind::Down);
    EXPECT_EQ(c[1].point, Vec2(160, 284));
    EXPECT_EQ(c[2].kind, Kind::Up);
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[3].point, Vec2(1.5f, -2));
    EXPECT_EQ(c[4].kind, Kind::Screenshot);
    // A screenshot's path is asked of the script, which accepts a copy of its command. The quotes
    // around the second name are dropped and the space inside them is kept.
    EXPECT_EQ(script.file(c[4]), "shots/one.png");
    EXPECT_EQ(script.file(c[5]), "my shots/two.png");
    EXPECT_EQ(c[6].kind, Kind::Quit);
}

TEST(ScriptParse, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        // A std::string because the NUL case needs an explicit length: its 15 bytes are 7 for the
        // first line and 8 for the second. Built from a plain literal, the text would stop at the
        // NUL and the case would test something else.
        std::string text;
        const char* error;
    } cases[] = {
        {"1 down 5\n", "line 1: down needs X and Y"},
        {"ok\n", "line 1: frame must be a number >= 0"},
        {"-3 back\n", "line 1: frame must be a number >= 0"},
        {"1 back\n2 jump\n", "line 2: unknown command \"jump\""},
        {"1 screenshot\n", "line 1: screenshot needs a file name"},
        {"7\n", "line 1: command missing after the frame"},
        {"1 quit now\n", "line 1: unexpected \"now\""},
        {"1 key\n", "line 1: key needs a name (Tab, Enter, Space, Escape, Up, Down, Left, Right)"},
        {"1 key F1\n", "line 1: unknown key \"F1\""},
        {"1 key shift+\n", "line 1: unknown key \"shift+\""},
        {"1 key Enter Enter\n", "line 1: unexpected \"Enter\""},
        {"99999999999999999999999 back\n", "line 1: frame must be a number >= 0"},
        {"1 screenshot \"\"\n", "line 1: screenshot needs a file name"},
        {std::string("1 back\n2 ba\0ck\n", 15), "line 2: a NUL byte (the script is not text)"},
        {"1 back\n" + std::string(kMaxScriptLine + 1, 'x') + "\n", "line 2: longer than 8192 bytes"},
        {"1 back\n" + std::string(kMaxScriptLine, ' ') + "\n2 jump\n", "line 3: unknown command \"jump\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptDriver::Script commands;
        std::string error;
        EXPECT_FALSE(ScriptDriver::parse(c.text, commands, error));
        // The whole message is compared, so the line number, the quoted word and the hint are all
        // part of what parse promises.
        EXPECT_EQ(error, c.error);
    }
}

// An endless source of one byte after a few lines of text.
class EndlessStream : public std::streambuf {
public:
    // The get area points straight into head_, so the string must be in its final place before
    // setg and may not change without another setg.
    EndlessStream(std::string head, char fill) : head_(std::move(head)), fill_(fill) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }
    // Bytes of the buffers already used up plus the reader's position in the current one. Bytes
    // that were only made ready are not counted, so the figure is what the parser really took.
    size_t consumed() const { return consumed_ + static_cast<size_t>(gptr() - eback()); }

protected:
    // The stream calls this when the get area is used up. It never returns end of file, so a
    // parser that waits for a line's end or the end of the input would not come back.
    int_type underflow() override {
        // The old buffer has to be counted before setg below moves eback and gptr, or its bytes
        // would be lost from the total.
        consumed_ += static_cast<size_t>(gptr() - eback());
        // The assignment may move the string's storage, which is why the three pointers are set
        // again right after it.
        head_.assign(4096, fill_);
        setg(head_.data(), head_.data(), head_.data() + head_.size());
        // Returns the next byte without stepping over it, as underflow must. The conversion keeps
        // a byte such as 0xFF from being mistaken for end of file.
        return traits_type::to_int_type(fill_);
    }

private:
    std::string head_;
    char fill_;
    // Bytes in the buffers before the current one.
    size_t consumed_ = 0;
};

// The script is read as a stream: a bad line is found without reading the
// rest, and a line without an end is refused at the bound.
TEST(ScriptParse, AnEndlessFileIsRefusedAtItsFirstBadLineWithoutReadingOn) {
    // The NUL is bad in itself. A 7 is an ordinary digit, so with no line end ever coming only the
    // length bound can stop that case.
    const struct {
        char fill;
        const char* error;
    } cases[] = {{'\0', "line 3: a NUL byte (the script is not text)"}, {'7', "line 3: longer than 8192 bytes"}};
    for (const auto& c : cases) {
        // The two good lines are 7 bytes each, so the endless third line starts at byte 14, the
        // figure in the bound below.
        EndlessStream source("1 back\n2 quit\n", c.fill);
        std::istream in(&source);
        ScriptDriver::Script script;
        std::string error;
        EXPECT_FALSE(ScriptDriver::parse(in, script, error));
        EXPECT_EQ(error, c.error);
        // The parser may take the 14 good bytes, a full line of kMaxScriptLine and the one byte
        // that shows the line is too long: 14 + 8192 + 1 = 8207 at most.
        EXPECT_LE(source.consumed(), 14 + kMaxScriptLine + 1);
    }
}

// Records what the listeners hear while a parsed script is played frame by frame. Two commands on
// one frame must arrive in the order they were written: on frame 2 the move comes before the lift.
TEST(ScriptDriverRun, TouchesKeysAndScreenshotsArriveBeforeTheirFrames) {
    HeadlessRunner runner;
    runner.initEngineOnly();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runner.step(1);

    std::vector<std::string> seen;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t) {
        // Began notes x and moved notes y, so the expected "began 100" and "moved 250" check both
        // coordinates of the script's points.
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        return true;
    };
    touch->onTouchMoved = [&](Touch* t) {
        seen.push_back("moved " + std::to_string(static_cast<int>(t->getLocation().y)));
    };
    touch->onTouchEnded = [&](Touch*) { seen.push_back("ended"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](int code) { seen.push_back("press " + std::to_string(code)); };
    // A release is noted as "key" and a press as "press". One key or back command yields both, so
    // the back shows up as "press 6" and then "key 6".
    keys->onKeyReleased = [&](int code) { seen.push_back("key " + std::to_string(code)); };
    auto* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touch, scene);
    events->addEventListenerWithSceneGraphPriority(keys, scene);

    ScriptDriver::Script commands;
    std::string error;
    ASSERT_TRUE(
        ScriptDriver::parse("1 down 100 200\n2 move 100 250\n2 up 100 250\n3 move 1 1\n"
                            "3 back\n3 key Up\n4 screenshot a.png\n4 screenshot b.png\n9 quit\n20 back\n",
                            commands, error));
    ScriptDriver driver(std::move(commands));
    std::vector<std::vector<std::string>> shots;
    for (uint64_t frame = 0; !driver.finished(); ++frame) {
        // Stops the test if the driver never finishes. The limit lies past frame 20, so a driver
        // that wrongly ran on to the last back would still end and fail on the expectations below.
        ASSERT_LT(frame, 30u);
        // Input goes in first, then the screenshot requests are collected, then the frame runs.
        // The index in shots is therefore the frame number the script named.
        driver.beforeFrame(frame);
        shots.push_back(driver.takeScreenshotRequests());
        runner.step(1);
    }
    // The move after the lift is dropped: no finger is down.
    // An arrow that no held thing takes reaches the listeners, as from a keyboard.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 100", "moved 250", "ended", "press 6", "key 6", "press 63", "key 63"}));
    ASSERT_EQ(shots.size(), 10u) << "quit at frame 9 ends the script; the back at 20 never comes";
    // Both requests of frame 4 come out together in script order. Taking them also clears them, so
    // frame 5 has none.
    EXPECT_EQ(shots[4], (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(shots[5].empty());
}

// A game with one option of each kind: a driver, a required value, an optional one.
struct OptionGame {
    std::vector<std::string> taken;  // what the game was handed, "name=value"
    AppDescription app;
    OptionGame() {
        app.name = "test-game";
        app.version = "2.5.1";
        app.dataFolderName = "test-game";
        AppOption driver;
        driver.name = "--test-driver";
        driver.help = "drives the test";
        // Yields no driver at all: these tests count what the parser queued and never play one.
        driver.startDriver = [](const std::string&) { return std::unique_ptr<InputDriver>(); };
        AppOption sky;
        sky.name = "--sky";
        sky.value = AppOption::Value::Required;
        sky.valueName = "CODE";
        sky.help = "plays the sky CODE";
        // The take callbacks hold a pointer to this object and write to its taken list, so the
        // object has to outlive any parse that accepts a value. The text put in error on a refusal
        // becomes the parser's own error, unchanged.
        sky.take = [this](const std::string& v, std::string& error) {
            if (v == "bad") {
                error = "no sky \"bad\"";
                return false;
            }
            taken.push_back("sky=" + v);
            return true;
        };
        // Starts as a copy of sky and keeps its help text, which is why the usage test expects
        // "plays the sky" beside --daily.
        AppOption daily = sky;
        daily.name = "--daily";
        daily.value = AppOption::Value::Optional;
        daily.valueName = "DATE";
        daily.take = [this](const std::string& v, std::string&) {
            taken.push_back("daily=" + v);
            return true;
        };
        app.options = {driver, sky, daily};
    }
};

TEST(ShellOptionsParse, ReadsTheShellsOptionsAndRefusesBadOnes) {
    const AppDescription app = OptionGame().app;
    {
        ShellOptions o;
        std::string error;
        // A value may follow as the next argument or after an equals sign. The -7 is accepted
        // although it begins with a dash, because it is not the name of an option.
        ASSERT_TRUE(parseShellOptions(
            {"--data-dir", "/tmp/x", "--window", "800x600", "--frames=12", "--screenshot", "s.png", "--seed", "-7"},
            app, o, error))
            << error;
        EXPECT_EQ(o.dataDir, "/tmp/x");
        EXPECT_EQ(o.windowWidth, 800);
        EXPECT_EQ(o.windowHeight, 600);
        EXPECT_TRUE(o.windowGiven);
        EXPECT_EQ(o.frames, 12);
        EXPECT_EQ(o.screenshot, "s.png");
        EXPECT_TRUE(o.seedGiven);
        EXPECT_EQ(o.seed, -7);
        EXPECT_FALSE(o.headless);
        EXPECT_EQ(o.answer, ShellOptions::Answer::None);
    }
    {
        ShellOptions o;
        std::string error;
        ASSERT_TRUE(parseShellOptions({}, app, o, error));
        EXPECT_EQ(o.windowWidth, 640);
        EXPECT_EQ(o.windowHeight, 1136);
        EXPECT_FALSE(o.windowGiven);
        // No frame count was given. A given one is at least 1, so -1 cannot be confused with it.
        EXPECT_EQ(o.frames, -1);
        EXPECT_FALSE(o.seedGiven);
        EXPECT_EQ(o.dataDir, defaultDataDir("test-game"));
    }
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // Control bytes from an argument are written out as \x and two hex digits, so a message never
    // sends a raw escape to the terminal: the bell in the --bo case appears as \x07. An option's
    // name where a required value belongs is refused instead of being swallowed as the value, and
    // an empty value is an error even where the value is optional.
    for (const Bad& bad : std::vector<Bad>{
             {{"--window", "800"}, "--window wants WxH in pixels, e.g. 640x1136, not \"800\""},
             {{"--window", "0x5"}, "--window wants WxH in pixels, e.g. 640x1136, not \"0x5\""},
             {{"--frames", "0"}, "--frames wants a number >= 1, not \"0\""},
             {{"--frames", "ten"}, "--frames wants a number >= 1, not \"ten\""},
             {{"--frames"}, "--frames needs a value (N)"},
             {{"--seed", "1.5"}, "--seed wants a number, not \"1.5\""},
             {{"--script", "/no/such/script.txt"}, "no script \"/no/such/script.txt\""},
             {{"--script", "/tmp"}, "script \"/tmp\" is not a file"},
             {{"--bogus"}, "unknown option \"--bogus\""},
             {{""}, "unknown option \"\""},
             {{"--bo\x1b]0;x\agus"}, "unknown option \"--bo\\x1B]0;x\\x07gus\""},
             {{"--frames", "1\n2"}, "--frames wants a number >= 1, not \"1\\x0A2\""},
             {{"--sky", "--headless"}, "--sky needs a value (CODE), not the option \"--headless\""},
             {{"--sky", "--data-dir", "D"}, "--sky needs a value (CODE), not the option \"--data-dir\""},
             {{"--daily", ""}, "--daily wants DATE or no value, not \"\""},
             {{"--daily="}, "--daily wants DATE or no value, not \"\""},
             {{"--data-dir", ""}, "--data-dir needs a folder"},
             {{"--headless=yes"}, "--headless takes no value"},
             {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window: a headless run draws no pixels"},
             {{"--sky", "bad"}, "no sky \"bad\""},
             {{"--sky"}, "--sky needs a value (CODE)"},
             {{"--test-driver=fast"}, "--test-driver takes no value"},
         }) {
        SCOPED_TRACE(bad.args[0]);
        ShellOptions o;
        std::string error;
        EXPECT_FALSE(parseShellOptions(bad.args, app, o, error));
        EXPECT_EQ(error, bad.error);
    }
}

TEST(ShellOptionsParse, GameOptionsStartDriversOrHandTheGameTheirValues) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> taken;
        // Drivers that are queued but not yet started, as counted in pendingDrivers.
        size_t drivers;
        bool headless;
    };
    for (const Case& c : std::vector<Case>{
             {{"--test-driver"}, {}, 1, false},
             {{"--sky", "ABC", "--headless"}, {"sky=ABC"}, 0, true},
             {{"--sky=-x"}, {"sky=-x"}, 0, false},
             {{"--sky", "--seed4"}, {"sky=--seed4"}, 0, false},  // a required value is anything but an option
             {{"--daily"}, {"daily="}, 0, false},
             {{"--daily", "2026-01-02"}, {"daily=2026-01-02"}, 0, false},
             {{"--daily", "--headless"}, {"daily="}, 0, true},  // an optional one is not an option
             {{"--daily", "-1"}, {"daily=-1"}, 0, false},       // nor one the game names (so it names the option)
             {{"--daily", "--test-driver"}, {"daily="}, 1, false},
         }) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // A new game for each case, so values taken by an earlier one do not pile up in the list.
        OptionGame game;
        ShellOptions o;
        std::string error;
        ASSERT_TRUE(parseShellOptions(c.args, game.app, o, error)) << error;
        EXPECT_EQ(game.taken, c.taken);
        EXPECT_EQ(o.pendingDrivers.size(), c.drivers);
        EXPECT_EQ(o.headless, c.headless);
    }
    // A script is a driver made while parsing.
    const test_support::TempFolder folder;
    const std::string script = folder / "script.txt";
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // parser opens the file.
    std::ofstream(script) << "0 quit\n";
    OptionGame game;
    ShellOptions o;
    std::string error;
    ASSERT_TRUE(parseShellOptions({"--script", script}, game.app, o, error)) << error;
    // The script lands in drivers, already made, where a game's own driver waits in
    // pendingDrivers.
    EXPECT_EQ(o.drivers.size(), 1u);
}

TEST(ShellOptionsParse, HelpAndVersionAnswerFromTheOneTable) {
    const AppDescription app = OptionGame().app;
    const std::string usage = shellUsage("game", app);
    // Each piece starts at a line's beginning and includes the padding, so the column layout is
    // checked as well. An optional value is shown in square brackets, a required one bare.
    for (const char* line : {"usage: game [options]\n", "\n  --data-dir DIR      where progress is saved",
                             "\n  --headless          no window", "\n  --test-driver       drives the test\n",
                             "\n  --sky CODE          plays the sky CODE\n", "\n  --daily [DATE]      plays the sky"})
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\nin\n" << usage;
    for (const auto& [args, answer] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--help"}, usage}, {{"-h"}, usage}, {{"--frames", "3", "--version"}, "test-game 2.5.1\n"}, {{}, ""}}) {
        ShellOptions o;
        std::string error;
        // Asking for help or the version is a successful parse. The request is kept in the options
        // and shellAnswer turns it into text; an empty text means there is nothing to answer.
        ASSERT_TRUE(parseShellOptions(args, app, o, error)) << error;
        EXPECT_EQ(shellAnswer(o, "game", app), answer);
    }
}

TEST(ShellOptionsParse, DataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // the variable is changed.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(defaultDataDir("nolva-sky"), "/srv/data/nolva-sky");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as XDG says
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(defaultDataDir("nolva-sky"), "/home/player/.local/share/nolva-sky");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");  // the account's own home, never the current directory
    // A find limited to position 0, which is true only when the path begins with a slash.
    EXPECT_EQ(defaultDataDir("nolva-sky").rfind("/", 0), 0u);
    // Both variables are unset at this point, so only those that were set before need putting
    // back. The checks above are EXPECT, which lets a failing test still get here.
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// A relative path is no home, as a relative XDG_DATA_HOME is none: the
// store never lands under the folder the game was started from.
TEST(ShellOptionsParse, ARelativeHomeIsNoHome) {
    // The order is an absolute xdg, then an absolute home, then an absolute account folder; unset,
    // empty and relative values are passed over alike. With "", "." and "/home/q" only the last
    // counts, giving /home/q/.local/share/g. Only xdg goes without the .local/share part, and with
    // no candidate left the result is empty.
    const struct {
        const char *xdg, *home, *account, *dir;
    } cases[] = {
        {nullptr, "/home/p", "/home/q", "/home/p/.local/share/g"},
        {"rel/data", "/home/p", nullptr, "/home/p/.local/share/g"},
        {nullptr, "rel", "/home/q", "/home/q/.local/share/g"},
        {"", ".", "/home/q", "/home/q/.local/share/g"},
        {"/x", "rel", nullptr, "/x/g"},
        {nullptr, nullptr, "/home/q", "/home/q/.local/share/g"},
        {nullptr, "rel", "also-rel", ""},
        {nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " / " + (c.account ? c.account : "(none)"));
        EXPECT_EQ(dataDirFrom("g", c.xdg, c.home, c.account), c.dir);
    }
    std::string error;
    // An empty path, the result when no home was found, is turned into an error here instead of a
    // folder.
    EXPECT_FALSE(makeDataDir("", error));
    EXPECT_EQ(error,
              "no data directory: neither HOME nor the account's entry names an absolute home folder (pass "
              "--data-dir)");
}

}  // namespace
