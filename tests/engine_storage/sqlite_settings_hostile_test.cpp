// The SQLite settings store against what other programs and odd files can do
// to it: locks held by another process, tables of another shape, links and
// pipes where the files should be, read-only folders, a file size limit, and
// values that can no longer be written at exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "lock_holder.h"
#include "settings_fixture.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using settings_test::exitStatusWithin;
using settings_test::LockHolder;
using settings_test::SqliteSettingsTest;
using Values = engine::SettingsStore::Values;

// Seeds a folder with progress that differs from the defaults: LastLevel 40 can't be mistaken for
// the 0 a store returns when it could not read the file. The store is local, so it is gone on
// return and the caller may lock, rename or reopen the file.
void saveProgress(const fs::path& dir) {
    auto store = engine::openSqliteSettingsStore(dir);
    store->setIntegerForKey("LastLevel", 40);
    store->setIntegerForKey("Prize", 5);
    store->setIntegerForKey("levelStar1", 1);
    store->flush();
}

// Runs the store through three stages: opened freely, opened under a lock, then flushed once the
// lock is gone. The late read must merge two sets of values: keys set meanwhile win over the file,
// the others come from the file, and the listener may change the result before it is written.
TEST_F(SqliteSettingsTest, StoreLockedAtStartTellsItsListenerWhatTheFileHeldAndWritesWhatItKeeps) {
    saveProgress(tmp_);
    {
        // Read at opening: there is nothing to reconcile, and no call.
        auto store = engine::openSqliteSettingsStore(tmp_);
        int calls = 0;
        store->setFileOpenedListener([&](engine::SettingsStore&, engine::MemorySettingsStore&) { ++calls; });
        store->setIntegerForKey("Prize", 6);
        store->flush();
        // Puts Prize back to the 5 that saveProgress wrote, which is the value the listener is
        // later expected to hear from the file.
        store->setIntegerForKey("Prize", 5);
        store->flush();
        EXPECT_EQ(calls, 0);
    }

    LockHolder lock(tmp_ / "settings.sqlite");
    ASSERT_TRUE(lock.held());
    auto store = engine::openSqliteSettingsStore(tmp_);
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 0) << "the locked file cannot be read yet";
    // The listener captures these by reference and runs inside a later flush, so they have to
    // outlive that call.
    int calls = 0;
    Values heard;
    store->setFileOpenedListener([&](engine::SettingsStore& s, engine::MemorySettingsStore& file) {
        ++calls;
        heard = file.values();
        // The first argument is the live store itself, so what the listener sets lands among the
        // values about to be written. The second holds only what the file had.
        EXPECT_EQ(&s, store.get());
        // Keys set before the file was read keep the value set; the rest is the file's.
        EXPECT_EQ(s.getIntegerForKey("LastLevel"), 1);
        // 8 is the last Prize set under the lock (6, 7, 8); the file's own 5 reaches the listener
        // only through `file`.
        EXPECT_EQ(s.getIntegerForKey("Prize"), 8);
        EXPECT_EQ(s.getIntegerForKey("levelStar1"), 1);
        EXPECT_TRUE(s.getBoolForKey("Music"));
        // What a reconciler keeps goes with the same flush; its own flush waits for that one.
        s.setIntegerForKey("LastLevel", 40);
        s.flush();
        // The five are LastLevel, BestScore, Prize, Music and Draft. levelStar1 came from the file
        // and is not counted, and setting LastLevel a second time does not count it twice. That
        // nothing has been written yet shows that the inner flush did not run on its own.
        EXPECT_EQ(s.unsavedCount(), 5u);
    });
    // What a game starting on defaults writes: the unlock mark repaired to 1, gems counted from 0.
    store->setIntegerForKey("LastLevel", 1);
    // The file has no BestScore, so this covers a key that exists only in memory when the two
    // sides are merged.
    store->setIntegerForKey("BestScore", -5);
    // Each round sets the same key and fails to flush. Unsaved values are counted by key, not by
    // write, so the count below is 3: LastLevel, BestScore and Prize.
    for (int round = 0; round < 3; ++round) {
        store->setIntegerForKey("Prize", 6 + round);
        store->flush();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(store->unsavedCount(), 3u);
    EXPECT_EQ(problems_.size(), 1u) << "the lock is reported once";

    // Releasing the lock does nothing to the store by itself; the flush below is what reads the
    // file, tells the listener and writes. Music and Draft are set first, so they are part of the
    // five counted there.
    lock.release();
    store->setBoolForKey("Music", true);
    store->setStringForKey("Draft", "");
    store->flush();
    EXPECT_EQ(calls, 1);
    // Compares the file as it was before the merge, with integers held as text: LastLevel is "40"
    // here although the store said 1 at that moment.
    EXPECT_EQ(heard, (Values{{"LastLevel", "40"}, {"Prize", "5"}, {"levelStar1", "1"}}));
    EXPECT_EQ(store->unsavedCount(), 0u);
    store->setIntegerForKey("Prize", 9);
    store->flush();
    EXPECT_EQ(calls, 1) << "told once";
    // The old store must be gone before the file is opened again, so that the values below can
    // come only from disk.
    store.reset();

    auto reopened = engine::openSqliteSettingsStore(tmp_);
    EXPECT_EQ(reopened->getIntegerForKey("LastLevel"), 40) << "the listener's value";
    EXPECT_EQ(reopened->getIntegerForKey("BestScore"), -5) << "set meanwhile: written as set";
    EXPECT_EQ(reopened->getIntegerForKey("levelStar1"), 1) << "not set: the file's";
    EXPECT_EQ(reopened->getIntegerForKey("Prize"), 9);
    EXPECT_TRUE(reopened->getBoolForKey("Music"));
    // The fallback "missing" tells a saved empty string from a key that was not saved at all.
    EXPECT_EQ(reopened->getStringForKey("Draft", "missing"), "");
    EXPECT_EQ(problems_.size(), 1u) << problems_.back();
}

// Here the lock comes after the store has opened and saved once, so the file's values are already
// known and only the writes are held up.
TEST_F(SqliteSettingsTest, SavesUnderAnotherProcessesLockDoNotStallAndAreWrittenLater) {
    auto store = engine::openSqliteSettingsStore(tmp_);
    store->setIntegerForKey("LastLevel", 2);
    store->flush();
    LockHolder lock(tmp_ / "settings.sqlite");
    ASSERT_TRUE(lock.held());
    // How long each of these waits for the lock is measured in bench/bench_store.cpp.
    for (int spot = 1; spot <= 10; ++spot) {
        store->setIntegerForKey("levelStar" + std::to_string(spot), 3);
        store->flush();
    }
    EXPECT_EQ(store->getIntegerForKey("levelStar7"), 3);
    // One for each levelStar key; LastLevel was written before the lock was taken and is not among
    // them.
    EXPECT_EQ(store->unsavedCount(), 10u);
    EXPECT_EQ(problems_.size(), 1u);

    lock.release();
    // Nothing is set between the release and this flush, so a flush has to retry what earlier ones
    // left behind, not just new values.
    store->flush();
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    auto reopened = engine::openSqliteSettingsStore(tmp_);
    for (int spot = 1; spot <= 10; ++spot) EXPECT_EQ(reopened->getIntegerForKey("levelStar" + std::to_string(spot)), 3);
    EXPECT_EQ(reopened->getIntegerForKey("LastLevel"), 2);
}

// Each schema would spoil the store's writes in its own way: the check refuses the value 3, NOCASE
// makes levelStar1 and levelstar1 one key, the NOT NULL column has no default, and the trigger
// aborts inserts. The last database has no settings table at all.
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
        // sqlite3_exec runs all statements in the string, which the trigger case needs: it creates
        // the table and then the trigger.
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the bytes are read, so that no connection is still at work on the file
        // that is compared later.
        sqlite3_close(db);
        const std::string before = readFile(dir / "settings.sqlite");
        problems_.clear();
        {
            auto store = engine::openSqliteSettingsStore(dir);
            store->setIntegerForKey("levelStar1", 3);
            // Differs from the key above only in case; both must survive as separate keys with
            // their own values.
            store->setIntegerForKey("levelstar1", 1);
            store->flush();
            store->setIntegerForKey("levelStar1", 3);
            store->flush();
        }
        EXPECT_FALSE(problems_.empty()) << "the move is logged";
        const auto aside = filesStartingWith(dir, "settings.sqlite.corrupt-");
        // Fatal on failure, because the next line reads the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), before) << "the other file is kept as it was";

        // The second opening proves that the store accepts the file it made itself: the values are
        // still there, nothing is logged, and no second file has been moved aside.
        problems_.clear();
        auto store = engine::openSqliteSettingsStore(dir);
        EXPECT_EQ(store->getIntegerForKey("levelStar1"), 3);
        EXPECT_EQ(store->getIntegerForKey("levelstar1"), 1);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems_.empty()) << problems_.front();
        EXPECT_TRUE(filesStartingWith(dir, "settings.sqlite.corrupt-").size() == 1u) << "our own file stays";
    }
}

// The store must refuse to use the odd entry, say so with its path and kind, leave it in place,
// and still work from memory for the rest of the run.
TEST_F(SqliteSettingsTest, SomethingThatIsNotARegularFileIsLeftAloneAndStartUpGoesOn) {
    enum class Odd { Pipe, Folder, Link };
    struct Case {
        const char* name;
        const char* file;
        Odd odd;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"pipe as the database", "settings.sqlite", Odd::Pipe, "named pipe"},
        {"pipe as the journal", "settings.sqlite-journal", Odd::Pipe, "named pipe"},
        {"folder as the database", "settings.sqlite", Odd::Folder, "folder"},
        // Written through, a link would change (or truncate) a file outside the data folder.
        {"link as the database", "settings.sqlite", Odd::Link, "symbolic link"},
        {"link as the journal", "settings.sqlite-journal", Odd::Link, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp_ / c.name;
        fs::create_directories(dir);
        const fs::path odd = dir / c.file;
        // Created only in the link cases. Elsewhere the path does not exist and readFile gives ""
        // both before and after, so the comparison below holds trivially.
        const fs::path outside = tmp_ / (std::string(c.name) + " target");
        if (c.odd == Odd::Pipe) {
            ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
        }
        if (c.odd == Odd::Folder) fs::create_directory(odd);
        if (c.odd == Odd::Link) {
            // The link leads to a real database with LastLevel 40. A store that followed it would
            // return 40 instead of 0, which the child reports as status 6. Renaming the file out
            // of scratch lets the next link case start a new one there.
            saveProgress(outside.parent_path() / "scratch");
            fs::rename(outside.parent_path() / "scratch" / "settings.sqlite", outside);
            fs::create_symlink(outside, odd);
        }
        const std::string outsideBefore = readFile(outside);
        problems_.clear();
        // In a child, so a store that blocks on the pipe fails the test instead of hanging it.
        const int status = exitStatusWithin(10, [&] {
            {
                auto store = engine::openSqliteSettingsStore(dir);
                if (store->getIntegerForKey("LastLevel") != 0) return 6;
                store->setIntegerForKey("Prize", 2);
                store->flush();
                if (store->getIntegerForKey("Prize") != 2) return 3;
            }
            // The log lines gathered in the child stay in its own copy of problems_, so they are
            // judged here and only the exit status goes back to the parent. The store's scope has
            // closed by now, so the line about lost values is included.
            const std::string said = problems_.empty() ? "" : problems_.front();
            if (said.find(odd.string()) == std::string::npos || said.find(c.said) == std::string::npos) return 4;
            return problems_.size() == 2 ? 0 : 5;  // the refusal, and the values lost at the end
        });
        EXPECT_EQ(status, 0)
            << "-1: start-up hung; 3: value lost; 4: unclear message; 5: not one line each; 6: read through a link";
        const bool leftAsItWas = c.odd == Odd::Pipe     ? fs::is_fifo(odd)
                                 : c.odd == Odd::Folder ? fs::is_directory(odd)
                                                        : fs::is_symlink(odd);
        EXPECT_TRUE(leftAsItWas);
        EXPECT_EQ(readFile(outside), outsideBefore) << "what a link points to is untouched";
        EXPECT_TRUE(filesStartingWith(dir, "settings.sqlite.corrupt-").empty());
    }
}

// Covers both the plural and the singular wording, and checks that failed flushes share one line
// while the count of lost values comes only when the store is destroyed.
TEST_F(SqliteSettingsTest, ValuesThatCannotBeSavedByTheEndAreCountedInOneLine) {
    struct Case {
        const char* folder;
        std::vector<std::string> keys;
        const char* says;
    } cases[] = {
        {"three", {"levelStar1", "Prize", "Music"}, "3 setting values could not be saved to "},
        {"one", {"Prize"}, "1 setting value could not be saved to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        problems_.clear();
        const fs::path dir = tmp_ / c.folder;
        auto store = engine::openSqliteSettingsStore(dir);
        store->setIntegerForKey("LastLevel", 2);
        store->flush();
        // The folder goes (a full or removed card) and stays gone.
        fs::rename(dir, tmp_ / (std::string(c.folder) + "-away"));
        // A regular file under the folder's old name keeps the store from creating the folder
        // again and saving after all.
        writeFile(dir, "blocks the folder");
        for (size_t i = 0; i < c.keys.size(); ++i) {
            store->setIntegerForKey(c.keys[i], 1);
            // With three keys this flushes after the second, so together with the flush below two
            // attempts fail and still only one line may be logged.
            if (i % 2 == 1) store->flush();
        }
        store->flush();
        ASSERT_EQ(problems_.size(), 1u);
        // LastLevel reached the file before the folder went away, so only the keys of the case
        // count.
        EXPECT_EQ(store->unsavedCount(), c.keys.size());
        store.reset();
        ASSERT_EQ(problems_.size(), 2u);
        const std::string& last = problems_.back();
        EXPECT_NE(last.find(c.says + (dir / "settings.sqlite").string()), std::string::npos) << last;
        EXPECT_NE(last.find(c.keys.size() == 1 ? ") and is lost" : ") and are lost"), std::string::npos) << last;
    }
}

// Permission bits do not hold root back, so the store is run as another user. That happens in a
// child process, which leaves the parent's own rights as they were for preparing and checking the
// folders.
TEST_F(SqliteSettingsTest, ReadOnlyFolderOrFileIsReadSaidOnceAndEveryValueSetIsCountedUnsaved) {
    struct Case {
        const char* name;
        bool withFile;
        bool folderWritable;  // else the file is read-only in a writable folder
    };
    const std::vector<Case> cases = {
        {"read-only folder holding the file", true, false},
        {"read-only folder, no file yet", false, false},
        {"read-only file in a writable folder", true, true},
    };
    // Where "nobody" reaches it, wherever the checkout lies.
    const test_support::TempFolder reachable{"", test_support::otherUserTempRoot()};
    const fs::path base = reachable.path();
    // Others may enter and list the base folder but not write to it; without the execute bit the
    // other user could not reach the case folders inside.
    fs::permissions(base, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = base / c.name;
        if (c.withFile)
            saveProgress(dir);
        else
            fs::create_directories(dir);
        const fs::path file = dir / "settings.sqlite";
        if (c.withFile) fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
        fs::permissions(dir, c.folderWritable ? fs::perms::all
                                              : fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                    fs::perms::others_exec);
        const std::string before = c.withFile ? readFile(file) : "";
        problems_.clear();
        const int status = exitStatusWithin(10, [&] {
            if (!test_support::becomeOtherUser()) return 2;
            auto store = engine::openSqliteSettingsStore(dir);
            if (problems_.size() != 1 || problems_[0].find("read-only; progress will not be kept") == std::string::npos)
                return 3;
            if (store->getIntegerForKey("LastLevel") != (c.withFile ? 40 : 0)) return 4;
            // With the file, Prize is already 5 and nothing is left to save. Without it, 0 equals
            // what a missing key reads as, yet it is a newly set value and counts as 1 unsaved.
            store->setIntegerForKey("Prize", c.withFile ? 5 : 0);  // as it stands: nothing changed
            store->flush();
            if (store->unsavedCount() != (c.withFile ? 0u : 1u)) return 5;
            store->setIntegerForKey("levelStar1", 3);
            store->setBoolForKey("Music", true);
            store->flush();
            store->setBoolForKey("Music", false);
            store->flush();
            // With the file, levelStar1 (1 to 3) and Music make 2; without it, Prize from above
            // makes 3. Music was set twice but counts once.
            if (store->unsavedCount() != (c.withFile ? 2u : 3u) || store->getIntegerForKey("levelStar1") != 3) return 6;
            if (problems_.size() != 1) return 7;
            // Destroying the store inside the child brings out the second line, with the final
            // count, while problems_ can still be checked.
            store.reset();
            const std::string last = problems_.back();
            const std::string count = c.withFile ? "2 setting values" : "3 setting values";
            return problems_.size() == 2 && last.find(count) != std::string::npos &&
                           last.find("read-only") != std::string::npos && last.find("are lost") != std::string::npos
                       ? 0
                       : 8;
        });
        EXPECT_EQ(status, 0) << "2: cannot drop root; 3: not said once at opening; 4: values not read; "
                                "5: an unchanged value counted; 6: not counted; 7: more lines; 8: no count at the end";
        // Deleting anything inside a folder needs write permission on it, so that is given back
        // once the child is done.
        fs::permissions(dir, fs::perms::all);
        EXPECT_EQ(c.withFile ? readFile(file) : "", before) << "the file is untouched";
        EXPECT_EQ(fs::exists(file), c.withFile);
        EXPECT_FALSE(fs::exists(dir / "settings.sqlite-journal"));
    }
}

// A file size limit (ulimit -f) with SIGXFSZ ignored, as the shells run: a
// write over the limit fails with EFBIG, which is met like a full disk.
TEST_F(SqliteSettingsTest, WriteOverAFileSizeLimitIsKeptInMemoryLikeOnAFullDisk) {
    // 65536 bytes, far more than the one small value saved before the limit is set, so the
    // database has to grow to hold it.
    const std::string big(64 * 1024, 'x');
    // Signal handling and resource limits belong to the whole process; set in a child, they cannot
    // reach the tests that follow.
    const int status = exitStatusWithin(20, [&] {
        auto store = engine::openSqliteSettingsStore(tmp_);
        store->setIntegerForKey("LastLevel", 2);
        store->flush();
        // By default this signal ends the process, and the parent would then see -1 rather than a
        // status that names the failed step.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops, to the database's present size. The hard limit stays, so the
        // process may raise the soft one again further down without special rights.
        const rlimit small{static_cast<rlim_t>(fs::file_size(tmp_ / "settings.sqlite")), limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
        store->setStringForKey("Draft", big);
        store->setIntegerForKey("Prize", 4);
        store->flush();
        store->setIntegerForKey("Prize", 5);
        store->flush();
        // Draft and Prize are both still unsaved: the small value does not get through while the
        // large one in the same flush fails. Prize went from 4 to 5 but is one key.
        if (store->unsavedCount() != 2u || store->getStringForKey("Draft") != big) return 3;
        if (problems_.size() != 1 || problems_[0].find("File too large") == std::string::npos) return 4;
        setrlimit(RLIMIT_FSIZE, &limit);
        // With the limit lifted, a plain flush must write both waiting values without their being
        // set again.
        store->flush();
        if (store->unsavedCount() != 0u) return 5;
        return 0;
    });
    EXPECT_EQ(status, 0) << "2: no limit set; 3: values not kept; 4: not one clear line; 5: not saved later";
    // The child's store was destroyed when the lambda returned, so the parent reads purely what
    // reached the disk, including the later Prize of 5.
    auto store = engine::openSqliteSettingsStore(tmp_);
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 2);
    EXPECT_EQ(store->getIntegerForKey("Prize"), 5);
    EXPECT_EQ(store->getStringForKey("Draft"), big);
}

}  // namespace
