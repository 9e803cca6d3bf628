// The README's exit statuses, row by row, as real runs of the game's program:
// what a player, a script or a packager sees.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_dir.h"
#include "engine/settings.h"
#include "support/temp_folder.h"

#ifdef NOLVA_SKY_PROGRAM

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status; -1 when a signal ended it
    int signal = 0;
    std::string out, err;
};

struct RunAs {
    std::vector<std::string> env;  // "NAME=value" added to the test's own
    bool otherUser = false;        // as "nobody" when the tests run as root, so permissions hold
    rlim_t fileLimit = RLIM_INFINITY;
    std::string program = NOLVA_SKY_PROGRAM;
    bool interruptIgnored = false;  // started as nohup or a script's background job starts it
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
// 0700) is out of its reach: the test's folder then lies under /tmp and
// those rows run a copy of the program with its files beside it.
bool nobodyReaches(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        _exit(access(path.c_str(), R_OK | X_OK) == 0 ? 0 : 1);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

bool asRootOutOfNobodysReach() {
    // The tests' folders lie beside the program, in the build tree.
    static const bool out = geteuid() == 0 && !(nobodyReaches(NOLVA_SKY_PROGRAM) && nobodyReaches(SKY_ASSET_ROOT));
    return out;
}

class ProgramExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Open to the other user of the permission rows.
        fs::permissions(dir, fs::perms::all);
        if (asRootOutOfNobodysReach()) {
            fs::permissions(fs::path(dir).parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                                             fs::perms::group_exec | fs::perms::others_read |
                                                             fs::perms::others_exec);
            ASSERT_TRUE(place(dir + "/staged/nolva_sky"));
            std::error_code ec;
            fs::create_directories(dir + "/staged/assets", ec);
            for (const char* part : {"gfx", "sfx", "manifest.txt"})
                fs::copy(fs::path(SKY_ASSET_ROOT) / part, dir + "/staged/assets/" + part, fs::copy_options::recursive,
                         ec);
            ASSERT_FALSE(ec) << ec.message();
            otherUserProgram = dir + "/staged/nolva_sky";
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
        for (const std::string& pair : as.env) putenv(const_cast<char*>(pair.c_str()));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (as.interruptIgnored) signal(SIGINT, SIG_IGN);
        if (as.fileLimit != RLIM_INFINITY) {
            const rlimit limit{as.fileLimit, as.fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (as.otherUser && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(120);
        const std::string& program = as.otherUser && as.program == NOLVA_SKY_PROGRAM ? otherUserProgram : as.program;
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
        fs::create_hard_link(NOLVA_SKY_PROGRAM, file, ec);
        if (ec) fs::copy_file(NOLVA_SKY_PROGRAM, file, ec);
        return !ec;
    }

    test_support::TempFolder folder{"", asRootOutOfNobodysReach() ? "/tmp/nolva-sky-test-temp" : ""};
    std::string dir = folder.path();
    std::string otherUserProgram = NOLVA_SKY_PROGRAM;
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
    fs::create_directory_symlink(SKY_ASSET_ROOT, dir + "/usr/share/games/nolva-sky");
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
    const std::vector<Row> rows = {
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
         "no game files: looked in \"" + dir + "/share/games/nolva-sky\" and \"" + dir + "/bare/assets\""},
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

// Ctrl-C in the terminal of a job started with SIGINT ignored is not for it.
TEST_F(ProgramExitTest, AnInterruptIgnoredByWhoeverStartedItStaysIgnored) {
    const std::string data = dir + "/data";
    RunAs as;
    as.interruptIgnored = true;
    const pid_t pid = start({"--headless", "--frames", "1000000", "--data-dir", data}, as);
    ASSERT_TRUE(storeAppears(data));
    // The program kept the interrupt ignored (a handler of its own would have cleared the bit).
    const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    const size_t ignored = status.find("SigIgn:");
    ASSERT_NE(ignored, std::string::npos);
    EXPECT_TRUE(std::stoull(status.substr(ignored + 7), nullptr, 16) & (1ull << (SIGINT - 1)));
    kill(pid, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the ignored interrupt ended the run";
    kill(pid, SIGTERM);
    EXPECT_EQ(wait(pid).status, 1);
}

}  // namespace

#endif
