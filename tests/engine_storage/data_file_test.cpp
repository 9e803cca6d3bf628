// Files in the data directory: whole files replaced atomically, appends, and
// what is done with a link, a pipe or a folder at a file's name, or with a
// file size limit.
#include "engine/data_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace fs = std::filesystem;

namespace {

using settings_test::SqliteSettingsTest;
using DataFileTest = SqliteSettingsTest;

TEST_F(DataFileTest, ReplacesWholeFilesAndAppendsWithNothingLeftBeside) {
    const fs::path file = tmp_ / "device_id";
    std::string text, why;
    EXPECT_FALSE(engine::readDataFile(file.string(), text, 100, &why));
    EXPECT_FALSE(why.empty());

    ASSERT_TRUE(engine::replaceDataFile(file.string(), "first, and longer\n"));
    // The second text is shorter on purpose, 7 bytes after 18. Writing over the old file without
    // cutting it would leave the tail of the first text behind.
    ASSERT_TRUE(engine::replaceDataFile(file.string(), "second\n"));
    ASSERT_TRUE(engine::readDataFile(file.string(), text, 100));
    EXPECT_EQ(text, "second\n") << "replaced, not overwritten in place";
    // The number is an upper limit on the bytes read. A longer file still reads successfully and
    // gives its first 3 bytes.
    ASSERT_TRUE(engine::readDataFile(file.string(), text, 3));
    EXPECT_EQ(text, "sec");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    for (const char* line : {"one\n", "two\n"}) {
        // Opened and closed once per line, so the second open has to keep what the first one
        // wrote.
        std::FILE* log = engine::openDataFileForAppend((tmp_ / "log").string());
        ASSERT_NE(log, nullptr);
        std::fputs(line, log);
        std::fclose(log);
    }
    EXPECT_EQ(readFile(tmp_ / "log"), "one\ntwo\n");
    // The prefix ends in a dot, so it matches names derived from device_id but not the file
    // itself.
    EXPECT_EQ(filesStartingWith(tmp_, "device_id.").size(), 0u) << "no temporary file left";
}

TEST_F(DataFileTest, ALinkAPipeOrAFolderAtTheNameIsLeftAloneAndWhatALinkPointsToIsUntouched) {
    const fs::path outside = tmp_ / "outside.txt";
    writeFile(outside, "someone else's file\n");
    struct Case {
        const char* name;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"link", "a symbolic link"},
        {"dangling link", "a symbolic link"},
        {"pipe", "a named pipe"},
        {"folder", "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = tmp_ / c.name;
        const std::string name = c.name;
        if (name == "link") fs::create_symlink(outside, at);
        // The target doesn't exist, so creating a file through this link would make it appear. The
        // check for nowhere at the end of the loop would catch that.
        if (name == "dangling link") fs::create_symlink(tmp_ / "nowhere", at);
        if (name == "pipe") {
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
        }
        if (name == "folder") fs::create_directory(at);
        EXPECT_EQ(engine::oddFileKind(at.string()), c.kind);

        std::string text, why;
        // A child, so an open that blocks on the pipe fails the test instead of hanging it.
        const int status = settings_test::exitStatusWithin(10, [&] {
            // Opening a named pipe for reading normally waits for a writer, and there is none
            // here. The returned numbers become the child's exit status, which tells the parent
            // which step went wrong.
            if (engine::readDataFile(at.string(), text, 100, &why)) return 2;
            if (why.find(c.kind) == std::string::npos) return 3;
            if (engine::replaceDataFile(at.string(), "written through\n", &why)) return 4;
            if (why.find(c.kind) == std::string::npos) return 5;
            std::FILE* log = engine::openDataFileForAppend(at.string(), &why);
            if (log) {
                std::fclose(log);
                return 6;
            }
            return 0;
        });
        EXPECT_EQ(status, 0) << "-1: hung; 2: read; 3, 5: unclear why; 4: replaced; 6: opened for appending";
        // Asked in the parent after the child has ended, so it sees what the three attempts left
        // on disk.
        EXPECT_EQ(engine::oddFileKind(at.string()), c.kind) << "left as it was";
        EXPECT_EQ(readFile(outside), "someone else's file\n");
        EXPECT_FALSE(fs::exists(tmp_ / "nowhere"));
    }
    // An ordinary file and a missing one both give an empty kind, so an empty answer doesn't show
    // that the file exists.
    EXPECT_EQ(engine::oddFileKind(outside.string()), "");
    EXPECT_EQ(engine::oddFileKind((tmp_ / "missing").string()), "");
}

TEST_F(DataFileTest, AReplacementOverAFileSizeLimitFailsAndLeavesTheOldFile) {
    const fs::path file = tmp_ / "device_id";
    ASSERT_TRUE(engine::replaceDataFile(file.string(), "old\n"));
    // The limit and the signal setting apply to a whole process, so they are changed in a child
    // and vanish with it.
    const int status = settings_test::exitStatusWithin(10, [&] {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that replaceDataFile can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops to 4 bytes, while the hard limit keeps its value. The 100
        // bytes written below can't fit.
        const rlimit small{4, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
        std::string why;
        if (engine::replaceDataFile(file.string(), std::string(100, 'n'), &why)) return 3;
        return why == "File too large" ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "2: no limit; 3: written over the limit; 4: another reason given";
    // The old content is intact because the failed write didn't go to the file itself.
    EXPECT_EQ(readFile(file), "old\n");
    EXPECT_EQ(filesStartingWith(tmp_, "device_id.").size(), 0u) << "no temporary file left";
}

}  // namespace
