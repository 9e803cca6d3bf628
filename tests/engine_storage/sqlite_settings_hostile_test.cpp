// The SQLite settings store against what other programs and odd files can do
// to it: locks held by another process, tables of another shape, pipes where
// the files should be, and values that can no longer be written at exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings.h"
#include "settings_fixture.h"

namespace fs = std::filesystem;

namespace {

using settings_test::SqliteSettingsTest;

// Another process holding the database's exclusive lock until release().
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char byte;
            while (read(go[0], &byte, 1) > 0) {}
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        goFd_ = go[1];
        char ok = 0;
        held_ = read(ready[0], &ok, 1) == 1 && ok;
        close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool held() const { return held_; }
    void release() {
        if (pid_ <= 0) return;
        close(goFd_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int goFd_ = -1;
    bool held_ = false;
};

void saveProgress(const fs::path& dir) {
    auto store = engine::openSqliteSettingsStore(dir);
    store->setIntegerForKey("LastLevel", 40);
    store->setIntegerForKey("Prize", 5);
    store->setIntegerForKey("levelStar1", 1);
    store->flush();
}

TEST_F(SqliteSettingsTest, StoreLockedAtStartIsOpenedAtALaterFlushAndGetsEveryKeptValue) {
    saveProgress(tmp_);
    LockHolder lock(tmp_ / "settings.sqlite");
    ASSERT_TRUE(lock.held());
    auto store = engine::openSqliteSettingsStore(tmp_);
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 0) << "the locked file cannot be read yet";
    // What a game starting on defaults writes: the unlock mark repaired to 1, a gem spent.
    store->setIntegerForKey("LastLevel", 1);
    store->setIntegerForKey("BestScore", -5);
    for (int round = 0; round < 3; ++round) {
        store->setIntegerForKey("levelStar1", 3);
        store->setIntegerForKey("Prize", 6 + round);
        store->flush();
    }
    EXPECT_EQ(problems_.size(), 1u) << "the lock is reported once";

    lock.release();
    store->setBoolForKey("Music", true);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 40) << "progress saved before is not overwritten by defaults";
    EXPECT_EQ(store->getIntegerForKey("levelStar1"), 3) << "values set meanwhile are newer than the file's";
    store.reset();

    auto reopened = engine::openSqliteSettingsStore(tmp_);
    EXPECT_EQ(reopened->getIntegerForKey("LastLevel"), 40);
    EXPECT_EQ(reopened->getIntegerForKey("BestScore"), -5) << "a number the file did not hold is written as set";
    EXPECT_EQ(reopened->getIntegerForKey("levelStar1"), 3);
    EXPECT_EQ(reopened->getIntegerForKey("Prize"), 8);
    EXPECT_TRUE(reopened->getBoolForKey("Music"));
    EXPECT_EQ(problems_.size(), 1u) << problems_.back();
}

TEST_F(SqliteSettingsTest, SavesUnderAnotherProcessesLockDoNotStallAndAreWrittenLater) {
    auto store = engine::openSqliteSettingsStore(tmp_);
    store->setIntegerForKey("LastLevel", 2);
    store->flush();
    LockHolder lock(tmp_ / "settings.sqlite");
    ASSERT_TRUE(lock.held());
    const auto start = std::chrono::steady_clock::now();
    for (int spot = 1; spot <= 10; ++spot) {
        store->setIntegerForKey("levelStar" + std::to_string(spot), 3);
        store->flush();
    }
    // A frame loop saving ten times must not wait for the lock each time
    // (a one-second wait per save took ten seconds here).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(store->getIntegerForKey("levelStar7"), 3);
    EXPECT_EQ(problems_.size(), 1u);

    lock.release();
    store->flush();
    store.reset();
    auto reopened = engine::openSqliteSettingsStore(tmp_);
    for (int spot = 1; spot <= 10; ++spot) EXPECT_EQ(reopened->getIntegerForKey("levelStar" + std::to_string(spot)), 3);
    EXPECT_EQ(reopened->getIntegerForKey("LastLevel"), 2);
}

TEST_F(SqliteSettingsTest, DatabaseOfAnotherShapeIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        const char* schema;
    };
    const std::vector<Case> cases = {
        {"check constraint", "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT CHECK(value <> '3'))"},
        {"no primary key", "CREATE TABLE settings(key TEXT, value TEXT)"},
        {"keys without case", "CREATE TABLE settings(key TEXT PRIMARY KEY COLLATE NOCASE, value TEXT)"},
        {"extra column", "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT, stamp INTEGER NOT NULL)"},
        {"trigger",
         "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);"
         "CREATE TRIGGER no_stars BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"another program's tables", "CREATE TABLE scores(name TEXT, points INTEGER)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp_ / c.name;
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = readFile(dir / "settings.sqlite");
        problems_.clear();
        {
            auto store = engine::openSqliteSettingsStore(dir);
            store->setIntegerForKey("levelStar1", 3);
            store->setIntegerForKey("levelstar1", 1);
            store->flush();
            store->setIntegerForKey("levelStar1", 3);
            store->flush();
        }
        EXPECT_FALSE(problems_.empty()) << "the move is logged";
        const auto aside = filesStartingWith(dir, "settings.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), before) << "the other file is kept as it was";

        problems_.clear();
        auto store = engine::openSqliteSettingsStore(dir);
        EXPECT_EQ(store->getIntegerForKey("levelStar1"), 3);
        EXPECT_EQ(store->getIntegerForKey("levelstar1"), 1);
        EXPECT_TRUE(problems_.empty()) << problems_.front();
        EXPECT_TRUE(filesStartingWith(dir, "settings.sqlite.corrupt-").size() == 1u) << "our own file stays";
    }
}

// Runs `body` in a child process; its exit status, or -1 when it was still
// running after `seconds` (then it is killed).
int exitStatusWithin(int seconds, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SqliteSettingsTest, SomethingThatIsNotARegularFileIsLeftAloneAndStartUpGoesOn) {
    struct Case {
        const char* name;
        const char* file;
        bool pipe;  // a named pipe, else a folder
        const char* said;
    };
    const std::vector<Case> cases = {
        {"pipe as the database", "settings.sqlite", true, "named pipe"},
        {"pipe as the journal", "settings.sqlite-journal", true, "named pipe"},
        {"folder as the database", "settings.sqlite", false, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp_ / c.name;
        fs::create_directories(dir);
        const fs::path odd = dir / c.file;
        if (c.pipe)
            ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
        else
            fs::create_directory(odd);
        problems_.clear();
        // In a child, so a store that blocks on the pipe fails the test instead of hanging it.
        const int status = exitStatusWithin(10, [&] {
            {
                auto store = engine::openSqliteSettingsStore(dir);
                store->setIntegerForKey("Prize", 2);
                store->flush();
                if (store->getIntegerForKey("Prize") != 2) return 3;
            }
            const std::string said = problems_.empty() ? "" : problems_.front();
            if (said.find(odd.string()) == std::string::npos || said.find(c.said) == std::string::npos) return 4;
            return problems_.size() == 2 ? 0 : 5;  // the refusal, and the values lost at the end
        });
        EXPECT_EQ(status, 0) << "-1: start-up hung; 3: value lost; 4: unclear message; 5: not one line each";
        EXPECT_EQ(c.pipe ? fs::is_fifo(odd) : fs::is_directory(odd), true) << "left as it was";
        EXPECT_TRUE(filesStartingWith(dir, "settings.sqlite.corrupt-").empty());
    }
}

TEST_F(SqliteSettingsTest, ValuesThatCannotBeSavedByTheEndAreCountedInOneLine) {
    const fs::path dir = tmp_ / "data";
    auto store = engine::openSqliteSettingsStore(dir);
    store->setIntegerForKey("LastLevel", 2);
    store->flush();
    // The folder goes (a full or removed card) and stays gone.
    fs::rename(dir, tmp_ / "away");
    writeFile(dir, "blocks the folder");
    store->setIntegerForKey("levelStar1", 3);
    store->setIntegerForKey("Prize", 1);
    store->flush();
    store->setBoolForKey("Music", true);
    store->flush();
    ASSERT_EQ(problems_.size(), 1u);
    store.reset();
    ASSERT_EQ(problems_.size(), 2u);
    const std::string& last = problems_.back();
    EXPECT_NE(last.find("3 setting values"), std::string::npos) << last;
    EXPECT_NE(last.find((dir / "settings.sqlite").string()), std::string::npos) << last;
}

}  // namespace
