// The README's exit statuses, row by row, as real runs of the game's program:
// what a player, a script or a packager sees.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_dir.h"
#include "engine/settings.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

#ifdef NOLVA_SKY_PROGRAM

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status; -1 when a signal ended it
    int signal = 0;
    std::string out, err;
};

// The program and its files, or the copies the environment names: scripts/test
// runs these rows from a copy of the checkout in a private folder.
std::string fromEnvironment(const char* name, const char* otherwise) {
    const char* set = std::getenv(name);
    return set && *set ? set : otherwise;
}
const std::string& programFile() {
    static const std::string file = fromEnvironment("SKY_NOLVA_SKY_PROGRAM", NOLVA_SKY_PROGRAM);
    return file;
}
const std::string& assetRoot() {
    static const std::string root = fromEnvironment("SKY_ASSET_ROOT", SKY_ASSET_ROOT);
    return root;
}

struct RunAs {
    std::vector<std::string> env;  // "NAME=value" added to the test's own
    bool otherUser = false;        // as "nobody" when the tests run as root, so permissions hold
    rlim_t fileLimit = RLIM_INFINITY;
    std::string program = programFile();
    bool interruptIgnored = false;  // started as nohup or a script's background job starts it
    bool readerGone = false;        // its output a pipe whose reader has closed it, as `| true` leaves it
    std::string cwd = "";           // where it starts ("" the test's own)
};

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saved progress up to the map's last level, which is left to play.
void seedAllButTheLastLevel(const std::string& dir) {
    auto store = engine::openSqliteSettingsStore(dir);
    store->setIntegerForKey("LastLevel", 120);
    for (int spot = 1; spot < 120; ++spot) {
        if (spot % 11 != 0) store->setIntegerForKey("levelStar" + std::to_string(spot), 3);
    }
    store->flush();
}

// As root, the permission rows run as "nobody", who must reach the program,
// its files and the test's folder. A checkout in a private home (/root is
// 0700) is out of its reach: the test's folder then lies outside it and
// those rows run a copy of the program with its files beside it.
const std::string& otherUserRoot() {
    static const std::string root = test_support::otherUserTempRoot({programFile(), assetRoot()});
    return root;
}

// A copy of the game's files, `except` one of them.
bool copyAssets(const std::string& to, const std::string& except = "") {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* part : {"gfx", "sfx", "manifest.txt"})
        fs::copy(fs::path(assetRoot()) / part, fs::path(to) / part, fs::copy_options::recursive, ec);
    if (!except.empty()) fs::remove(fs::path(to) / except, ec);
    return !ec;
}

class ProgramExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Open to the other user of the permission rows.
        fs::permissions(dir, fs::perms::all);
        if (!otherUserRoot().empty()) {
            // Beside the open folder, not in it: the program takes no files from where others may write.
            staged_ = std::make_unique<test_support::TempFolder>("staged", otherUserRoot());
            fs::permissions(staged_->path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
            ASSERT_TRUE(place(*staged_ / "nolva_sky"));
            ASSERT_TRUE(copyAssets(*staged_ / "assets"));
            otherUserProgram = *staged_ / "nolva_sky";
        }
    }

    // A copy still running when a test stops (a failed check) is ended, not left to run on.
    void TearDown() override {
        for (const auto& [pid, files] : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t start(const std::vector<std::string>& args, const RunAs& as = {}) {
        // Each copy its own output files: two copies may run at once.
        const std::string stem = dir + "/run" + std::to_string(runs_++);
        const std::string out = stem + ".out", err = stem + ".err";
        const pid_t pid = fork();
        if (pid != 0) {
            if (pid > 0) running_[pid] = {out, err};
            return pid;
        }
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(outFd, 1);
        dup2(errFd, 2);
        int gone[2];
        if (as.readerGone && pipe(gone) == 0) {
            close(gone[0]);
            dup2(gone[1], 1);
            dup2(gone[1], 2);
        }
        if (!as.cwd.empty() && chdir(as.cwd.c_str()) != 0) _exit(121);
        for (const std::string& pair : as.env) putenv(const_cast<char*>(pair.c_str()));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (as.interruptIgnored) signal(SIGINT, SIG_IGN);
        if (as.fileLimit != RLIM_INFINITY) {
            const rlimit limit{as.fileLimit, as.fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (as.otherUser && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(120);
        const std::string& program = as.otherUser && as.program == programFile() ? otherUserProgram : as.program;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    Outcome wait(pid_t pid) {
        int raw = 0;
        waitpid(pid, &raw, 0);
        Outcome o;
        if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) o.signal = WTERMSIG(raw);
        const auto files = running_.extract(pid);
        if (!files.empty()) {
            o.out = readFile(files.mapped().first);
            o.err = readFile(files.mapped().second);
        }
        return o;
    }

    // Waits (at most a minute) for a started copy's store: the game runs, its signals are the shell's.
    [[nodiscard]] static bool storeAppears(const std::string& data) {
        for (int i = 0; i < 3000 && !fs::exists(data + "/settings.sqlite"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return fs::exists(data + "/settings.sqlite");
    }

    Outcome run(const std::vector<std::string>& args, const RunAs& as = {}) { return wait(start(args, as)); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }

    // The program where the game's files are not beside it; false when it cannot be put there.
    bool place(const std::string& file) {
        fs::create_directories(fs::path(file).parent_path());
        std::error_code ec;
        fs::create_hard_link(programFile(), file, ec);
        if (ec) fs::copy_file(programFile(), file, ec);
        return !ec;
    }

    test_support::TempFolder folder{"", otherUserRoot()};
    std::string dir = folder.path();
    // Folders of root's and the test's alone, for copies of the game that must find their files.
    test_support::TempFolder own{"own"};
    std::unique_ptr<test_support::TempFolder> staged_;
    std::string otherUserProgram = programFile();
    int runs_ = 0;
    std::map<pid_t, std::pair<std::string, std::string>> running_;  // started, not waited for: its output files
};

TEST_F(ProgramExitTest, EveryRowOfTheTable) {
    write("nul.txt", std::string("1 back\n2 qu\0it\n", 15));
    write("empty-name.txt", "1 screenshot \"\"\n");
    write("quit.txt", "5 quit\n");
    write("bad-shot.txt", "1 screenshot " + dir + "/no/such/folder/b.png\n3 quit\n");
    write("a-file", "not a folder");
    write("bad-line.txt", "1 back\n2 jump 1 2\n");
    write("unreadable.txt", "5 quit\n");
    fs::permissions(dir + "/unreadable.txt", fs::perms::none);
    // Back on the home page, then the warning's confirm button: the game ends itself.
    write("leave.txt", "30 back\n40 down 160 224\n41 up 160 224\n100000 quit\n");
    seedAllButTheLastLevel(dir + "/nearly-done");
    fs::create_directories(dir + "/locked");
    fs::permissions(dir + "/locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(dir + "/unsaved/settings.sqlite");
    ASSERT_TRUE(place(dir + "/bare/nolva_sky"));
    ASSERT_TRUE(place(dir + "/usr/games/nolva-sky"));
    fs::create_directories(dir + "/usr/share/games");
    fs::create_directory_symlink(assetRoot(), dir + "/usr/share/games/nolva-sky");
    // A copy in a folder anyone may write to, with the game's files planted around it, as /tmp/X/nolva_sky.
    ASSERT_TRUE(place(dir + "/sticky/X/nolva_sky"));
    ASSERT_TRUE(copyAssets(dir + "/sticky/share/games/nolva-sky"));
    fs::permissions(dir + "/sticky", fs::perms::all | fs::perms::sticky_bit);
    // Copies whose files are an empty folder, or lack one the manifest lists.
    ASSERT_TRUE(place(own / "empty/nolva_sky"));
    fs::create_directories(own / "empty/assets");
    ASSERT_TRUE(place(own / "partial/nolva_sky"));
    ASSERT_TRUE(copyAssets(own / "partial/assets", "gfx/home_bg.jpg"));
    write("long-line.txt", "1 back\n2 screenshot " + std::string(9000, 'x') + ".png\n");
    const passwd* nobody = getpwuid(65534);
    const std::string nobodysHome = nobody && nobody->pw_dir ? nobody->pw_dir : "";
    const std::string data = dir + "/data";

    struct Row {
        const char* what;
        std::vector<std::string> args;
        RunAs as;
        int status;
        std::string says;  // in what it printed
        std::string never = "\x01";
        bool whole = false;  // `says` is all it printed on stdout
    };
    std::vector<Row> rows = {
        {"--version, one line", {"--version"}, {}, 0, "nolva-sky 1.0.0\n", "\x01", true},
        {"--help", {"--help"}, {}, 0, "  --autoplay          plays every unlocked level"},
        {"a bad option", {"--bogus"}, {}, 2, "unknown option \"--bogus\""},
        {"a malformed value", {"--frames", "ten"}, {}, 2, "--frames wants a number >= 1, not \"ten\""},
        {"a missing script", {"--headless", "--script", dir + "/no-such.txt"}, {}, 2, "no script"},
        {"a script that is a folder", {"--headless", "--script", dir}, {}, 2, "is not a file"},
        {"a script that cannot be read",
         {"--headless", "--script", dir + "/unreadable.txt"},
         {{}, true},
         2,
         "cannot read script"},
        {"a script's bad line",
         {"--headless", "--script", dir + "/bad-line.txt"},
         {},
         2,
         "line 2: unknown command \"jump\""},
        {"a screenshot without a window",
         {"--headless", "--frames", "2", "--screenshot", dir + "/a.png"},
         {},
         2,
         "--screenshot needs a window"},
        {"a script with a NUL byte", {"--headless", "--script", dir + "/nul.txt"}, {}, 2, "line 2: a NUL byte"},
        {"a script line over the bound",
         {"--headless", "--script", dir + "/long-line.txt"},
         {},
         2,
         "line 2: longer than 8192 bytes"},
        {"a script's empty screenshot name",
         {"--headless", "--script", dir + "/empty-name.txt"},
         {},
         2,
         "line 1: screenshot needs a file name"},
        {"the frame count reached", {"--headless", "--frames", "3", "--data-dir", data}, {}, 0, ""},
        {"every driver finished", {"--headless", "--script", dir + "/quit.txt", "--data-dir", data}, {}, 0, ""},
        {"the autoplayer won every level",
         {"--headless", "--autoplay", "--data-dir", dir + "/nearly-done"},
         {},
         0,
         "won 110 levels with 330 stars"},
        {"the game ended itself before its driver finished",
         {"--headless", "--script", dir + "/leave.txt", "--data-dir", data},
         {},
         1,
         "with an input driver unfinished"},
        {"the frame count came before the driver finished",
         {"--headless", "--frames", "5", "--autoplay", "--data-dir", data},
         {},
         1,
         "with an input driver unfinished"},
        {"the last frame's screenshot cannot be written",
         {"--frames", "2", "--screenshot", dir + "/no/such/folder/a.png", "--data-dir", data},
         {},
         1,
         "cannot write \"" + dir + "/no/such/folder/a.png\""},
        {"a script's screenshot cannot be written",
         {"--script", dir + "/bad-shot.txt", "--data-dir", data},
         {},
         1,
         "cannot write \"" + dir + "/no/such/folder/b.png\""},
        {"no window can be opened",
         {"--frames", "2", "--data-dir", data},
         {{"SDL_VIDEODRIVER=no-such-driver"}},
         1,
         "SDL does not start"},
        {"the data directory is a file",
         {"--headless", "--frames", "2", "--data-dir", dir + "/a-file"},
         {},
         1,
         "\"" + dir + "/a-file\" is not a folder"},
        {"the data directory cannot be made",
         {"--headless", "--frames", "2"},
         {{"XDG_DATA_HOME=" + dir + "/locked"}, true},
         1,
         "cannot make the data directory \"" + dir + "/locked/nolva-sky\": Permission denied"},
        {"the game's files are missing",
         {"--headless", "--frames", "2", "--data-dir", data},
         {{}, false, RLIM_INFINITY, dir + "/bare/nolva_sky"},
         1,
         "no game files: looked in \"" + dir + "/bare/assets\" (missing) and \"" + dir +
             "/share/games/nolva-sky\" (missing)"},
        {"the game's files planted in a folder anyone may write to",
         {"--headless", "--frames", "2", "--data-dir", data},
         {{}, false, RLIM_INFINITY, dir + "/sticky/X/nolva_sky"},
         1,
         "\"" + dir + "/sticky/share/games/nolva-sky\" (\"" + dir + "/sticky\" is writable by others)"},
        {"the game's files an empty folder",
         {"--headless", "--frames", "2", "--data-dir", data},
         {{}, false, RLIM_INFINITY, own / "empty/nolva_sky"},
         1,
         "no game files: looked in \"" + own / "empty/assets" + "\" (no readable manifest.txt)"},
        {"the game's files lacking one the manifest lists",
         {"--headless", "--frames", "2", "--data-dir", data},
         {{}, false, RLIM_INFINITY, own / "partial/nolva_sky"},
         1,
         "\"" + own / "partial/assets" + "\" (lacks \"gfx/home_bg.jpg\")"},
        {"installed as Debian installs games",
         {"--headless", "--frames", "2", "--data-dir", data},
         {{}, false, RLIM_INFINITY, dir + "/usr/games/nolva-sky"},
         0,
         "",
         "no game files"},
        {"progress that cannot be saved",
         {"--headless", "--frames", "3", "--data-dir", dir + "/unsaved"},
         {},
         1,
         "could not be saved"},
        // Its own output is held to the limit too: only the status tells.
        {"a file-size limit", {"--headless", "--frames", "3", "--data-dir", dir + "/small"}, {{}, false, 1}, 1, ""},
        {"a read-only data directory plays",
         {"--headless", "--frames", "3", "--data-dir", dir + "/locked"},
         {{}, true},
         1,
         "progress will not be kept"},
    };
    // As "nobody", whose home in the password database (/nonexistent) cannot
    // be made: the store lands neither there nor under the current folder.
    if (geteuid() == 0)
        rows.push_back(
            {"a relative HOME is no home: the account's",
             {"--headless", "--frames", "2"},
             {{"HOME=relative-home", "XDG_DATA_HOME="}, true, RLIM_INFINITY, programFile(), false, false, dir},
             1,
             "cannot make the data directory \"" + nobodysHome + "/.local/share/nolva-sky\""});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = run(row.args, row.as);
        EXPECT_EQ(o.signal, 0) << "killed by signal " << o.signal << "\n" << o.err;
        EXPECT_EQ(o.status, row.status) << o.err;
        EXPECT_NE((o.out + o.err).find(row.says), std::string::npos) << o.out << o.err;
        EXPECT_EQ((o.out + o.err).find(row.never), std::string::npos) << o.err;
        if (row.whole) {
            EXPECT_EQ(o.out, row.says);
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/relative-home"));
}

TEST_F(ProgramExitTest, AnotherCopyMeansStatusThreeAndNothingTouched) {
    const std::string data = dir + "/data";
    engine::DataDirLock first(data);
    ASSERT_TRUE(first.held()) << first.error();
    for (bool headless : {true, false}) {
        std::vector<std::string> args{"--frames", "2", "--data-dir", data};
        if (headless) args.push_back("--headless");
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 3) << o.err;
        EXPECT_NE(o.err.find("is in use by another copy of the game"), std::string::npos) << o.err;
        EXPECT_TRUE(fs::is_empty(data));
    }
}

// The lock is on the data directory itself: deleting what is in it while a
// copy runs (the old lock file among it) lets no second copy in.
TEST_F(ProgramExitTest, DeletingWhatIsInTheDataDirectoryLetsNoSecondCopyIn) {
    const std::string data = dir + "/data";
    const pid_t first = start({"--headless", "--frames", "100000000", "--data-dir", data});
    ASSERT_TRUE(storeAppears(data));
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) fs::remove_all(entry.path());
    const Outcome second = run({"--headless", "--frames", "2", "--data-dir", data});
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_NE(second.err.find("is in use by another copy of the game"), std::string::npos) << second.err;
    kill(first, SIGTERM);
    EXPECT_EQ(wait(first).status, 1) << "the first copy stopped before its frame count";
}

// A signal ends a run after its frame, with the last flush: a normal end
// when nothing was asked of the run, a failure when a driver or a frame count
// had not finished.
TEST_F(ProgramExitTest, ASignalEndsTheRunAsAnyOtherEndDoes) {
    write("long.txt", "100000 quit\n");
    struct Row {
        const char* what;
        std::vector<std::string> args;
        int signal;
        int status;
    } rows[] = {
        {"the autoplayer, headless", {"--headless", "--autoplay"}, SIGTERM, 1},
        {"a script in a window", {"--script", dir + "/long.txt"}, SIGINT, 1},
        {"a frame count not reached", {"--headless", "--frames", "1000000"}, SIGINT, 1},
        {"a player's window", {}, SIGTERM, 0},
        {"a player's Ctrl-C", {}, SIGINT, 0},
        {"a closed terminal, headless", {"--headless", "--frames", "1000000"}, SIGHUP, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string data = dir + "/" + std::to_string(&row - rows);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--data-dir", data});
        const pid_t pid = start(args);
        ASSERT_TRUE(storeAppears(data));
        kill(pid, row.signal);
        const Outcome o = wait(pid);
        EXPECT_EQ(o.signal, 0) << o.err;
        EXPECT_EQ(o.status, row.status) << o.err;
        EXPECT_EQ(o.err.find("lost"), std::string::npos) << o.err;
    }
}

// A reader of the output that has gone (`nolva_sky ... | true`, a closed
// terminal) ends no run: what cannot be written is dropped, the run ends as
// it would have, with its last save and its status.
TEST_F(ProgramExitTest, AGoneReaderOfItsOutputEndsNoRun) {
    seedAllButTheLastLevel(dir + "/nearly-done");
    RunAs gone;
    gone.readerGone = true;
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {"the autoplayer wins the last level", {"--headless", "--autoplay", "--data-dir", dir + "/nearly-done"}, 0},
        {"a frame count", {"--headless", "--frames", "30", "--data-dir", dir + "/frames"}, 0},
        {"a frame count in a window", {"--frames", "30", "--data-dir", dir + "/window"}, 0},
        {"a bad option", {"--bogus"}, 2},
        {"--help", {"--help"}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = run(row.args, gone);
        EXPECT_EQ(o.signal, 0) << "killed by signal " << o.signal;
        EXPECT_EQ(o.status, row.status);
    }
    auto store = engine::openSqliteSettingsStore(dir + "/nearly-done");
    EXPECT_EQ(store->getIntegerForKey("levelStar120"), 3) << "the last win was saved";
}

// A script is read a line at a time: a huge one with a bad line is refused
// at that line, before the first frame, without reading on.
TEST_F(ProgramExitTest, AHugeScriptIsRefusedAtItsFirstBadLine) {
    write("huge.txt", "1 back\n");
    ASSERT_EQ(truncate((dir + "/huge.txt").c_str(), off_t{1} << 30), 0);  // sparse: NUL bytes from line 2 on
    const Outcome o = run({"--headless", "--script", dir + "/huge.txt", "--data-dir", dir + "/data"});
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("line 2: a NUL byte"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir + "/data")) << "refused before the game started";
}

// Ctrl-C in the terminal of a job started with SIGINT ignored is not for it:
// the run goes on to its last frame and ends as a finished run does.
TEST_F(ProgramExitTest, AnInterruptIgnoredByWhoeverStartedItStaysIgnored) {
    const std::string data = dir + "/data";
    RunAs as;
    as.interruptIgnored = true;
    // Some seconds of frames: the interrupt comes at their start.
    const pid_t pid = start({"--headless", "--frames", "1000", "--data-dir", data}, as);
    ASSERT_TRUE(storeAppears(data));
    // The program kept the interrupt ignored (a handler of its own would have cleared the bit).
    const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    const size_t ignored = status.find("SigIgn:");
    ASSERT_NE(ignored, std::string::npos);
    EXPECT_TRUE(std::stoull(status.substr(ignored + 7), nullptr, 16) & (1ull << (SIGINT - 1)));
    ASSERT_EQ(status.find("State:\tZ"), std::string::npos) << "the run ended before the interrupt";
    kill(pid, SIGINT);
    const Outcome o = wait(pid);
    EXPECT_EQ(o.signal, 0) << o.err;
    EXPECT_EQ(o.status, 0) << "the ignored interrupt ended the run\n" << o.err;
    EXPECT_EQ(o.err.find("stopped after"), std::string::npos) << o.err;
}

}  // namespace

#endif
