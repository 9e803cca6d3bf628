// Progress survives a killed process: a child writes progress through the
// real SQLite store and reports each value whose flush has returned; the
// parent kills it with SIGKILL at a random moment, then reopens the store and
// checks its integrity and that every acknowledged value is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/settings.h"
#include "support/temp_folder.h"

namespace {

// A few kilobytes of text that names its step, as an editor's unfinished sky would be.
std::string draftOf(int step) {
    std::string text = "step " + std::to_string(step) + "\n";
    while (text.size() < 3000) text += "ring (12,34) link \"a\" -> 'b'\n";
    return text;
}

// The child: the writes a player's session makes (wins, gems, answers,
// switches, a draft of a sky), one flush per step, each acknowledged on the
// pipe afterwards.
[[noreturn]] void writeProgressForever(const std::string& dir, int ackFd, int start) {
    auto store = engine::openSqliteSettingsStore(dir);
    for (int step = start;; ++step) {
        store->setIntegerForKey("Prize", step);
        store->setIntegerForKey("levelStar" + std::to_string(step % 120 + 1), 3);
        store->setBoolForKey("GemsTip" + std::to_string(step), true);
        store->setBoolForKey("Sound", step % 2 == 1);
        store->setIntegerForKey("LastLevel", step);
        store->setStringForKey("Draft", draftOf(step));
        store->flush();
        if (write(ackFd, &step, sizeof step) != sizeof step) _exit(2);
    }
}

std::string integrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

TEST(StoreKill, FlushedProgressSurvivesSigkill) {
    const test_support::TempFolder folder;
    const std::string& dir = folder.path();
    ASSERT_FALSE(dir.empty());
    srand48(20261223);
    int acknowledged = 0;  // highest step whose flush returned, over all runs
    const int kRuns = 200;
    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int start = acknowledged + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeProgressForever(dir, fds[1], start);
        }
        close(fds[1]);
        // Let it run between 0 and ~25 ms: some kills land mid-write, some mid-commit.
        timespec pause{0, static_cast<long>(lrand48() % 25'000'000)};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int step = 0;
        while (read(fds[0], &step, sizeof step) == sizeof step) acknowledged = std::max(acknowledged, step);
        close(fds[0]);

        const std::string file = dir + "/settings.sqlite";
        if (access(file.c_str(), F_OK) != 0) {
            ASSERT_EQ(acknowledged, 0) << "store vanished after run " << run;
            continue;  // killed before the store was even created
        }
        // Opening rolls a half-written transaction back (the journal left by the kill).
        auto store = engine::openSqliteSettingsStore(dir);
        ASSERT_EQ(integrityCheck(file), "ok") << "run " << run;
        // The step after the last acknowledged one may have committed too.
        const int prize = store->getIntegerForKey("Prize");
        ASSERT_GE(prize, acknowledged) << "run " << run;
        ASSERT_LE(prize, acknowledged + 1) << "run " << run;
        ASSERT_GE(store->getIntegerForKey("LastLevel"), acknowledged) << "run " << run;
        if (prize > 0) {
            ASSERT_EQ(store->getStringForKey("Draft"), draftOf(prize)) << "run " << run;
        }
        for (int s = std::max(1, acknowledged - 5); s <= acknowledged; ++s) {
            ASSERT_TRUE(store->getBoolForKey("GemsTip" + std::to_string(s))) << "run " << run << " step " << s;
            ASSERT_EQ(store->getIntegerForKey("levelStar" + std::to_string(s % 120 + 1)), 3);
        }
        if (prize > acknowledged) acknowledged = prize;  // the next child continues from the store's state
    }
    std::printf("store kill: %d runs, %d acknowledged flushes, all intact\n", kRuns, acknowledged);
}
