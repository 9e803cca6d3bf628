// The SQLite settings store against real files in a fresh temp folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "settings_fixture.h"

namespace fs = std::filesystem;

namespace {

using settings_test::SqliteSettingsTest;

// The first store writes and flushes, goes out of scope, and a second store then reads from the
// file. The folder and its parent do not exist beforehand, so the store has to create both levels.
TEST_F(SqliteSettingsTest, FlushedValuesSurviveReopenInANewNestedFolder) {
    const fs::path dir = tmp_ / "data" / "nested";
    {
        // Nothing is stored yet, so the reads below return the default: 0 and false when the
        // caller gives none, otherwise the value passed in.
        auto store = engine::openSqliteSettingsStore(dir);
        EXPECT_EQ(store->getIntegerForKey("LastLevel"), 0);
        EXPECT_FALSE(store->getBoolForKey("Sound"));
        EXPECT_EQ(store->getIntegerForKey("LastLevel", 7), 7);
        EXPECT_TRUE(store->getBoolForKey("Sound", true));

        store->setIntegerForKey("LastLevel", 12);
        store->setIntegerForKey("LastLevel", 13);  // the later write wins
        // The two ends of int. A store that narrowed, clamped or took the absolute value on its
        // way through text would lose one of them.
        store->setIntegerForKey("Min", INT_MIN);
        store->setIntegerForKey("Max", INT_MAX);
        store->setIntegerForKey("Zero", 0);
        store->setBoolForKey("Sound", true);
        store->setBoolForKey("Music", false);
        // Values cycle through 0 to 3, so levelStar7 holds 3 and levelStar8 holds 0. One flush has
        // to carry the whole batch.
        for (int i = 1; i <= 120; ++i) store->setIntegerForKey("levelStar" + std::to_string(i), i % 4);
        store->flush();
    }
    // Looked at after the inner scope has destroyed the store. A leftover journal here would mean
    // that a transaction was still open when the file was closed.
    EXPECT_TRUE(fs::is_regular_file(dir / "settings.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "settings.sqlite-journal"));

    // The folder may be reached through a link (moved to another disk, say).
    fs::create_symlink(dir, tmp_ / "linked");
    auto store = engine::openSqliteSettingsStore((tmp_ / "linked").string());
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 13);
    EXPECT_EQ(store->getIntegerForKey("Min"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("Max"), INT_MAX);
    // The default 5 differs from the stored 0, so this tells a stored zero from a missing key.
    // Music below does the same with a stored false and a default of true.
    EXPECT_EQ(store->getIntegerForKey("Zero", 5), 0);
    EXPECT_TRUE(store->getBoolForKey("Sound"));
    EXPECT_FALSE(store->getBoolForKey("Music", true));
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(store->getIntegerForKey("levelStar" + std::to_string(i)), i % 4) << i;
    EXPECT_EQ(store->getIntegerForKey("missing"), 0);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

// A child process flushes one value, writes two more and dies. The parent then opens the same
// folder and should find just what was flushed.
TEST_F(SqliteSettingsTest, FlushedValueSurvivesAProcessThatDiesWithoutClosing) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is opened after the fork and lives in the child alone, because a SQLite
        // connection must not be carried across fork. The parent opens its own once the child is
        // gone.
        auto store = engine::openSqliteSettingsStore(tmp_);
        store->setIntegerForKey("Prize", 3);
        store->flush();
        store->setIntegerForKey("Prize", 4);  // never flushed
        store->setIntegerForKey("CostStar", 9);
        // _exit also keeps the child from returning into the test runner and carrying on as a
        // second copy of it.
        _exit(0);  // no destructors: the store is not closed
    }
    int status = 0;
    // Waiting first makes sure the child's file locks are gone and its writes are over. A child
    // killed by a signal fails at WIFEXITED instead of looking like lost values.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    auto store = engine::openSqliteSettingsStore(tmp_);
    // 3 was flushed, while the later 4 and the 9 for CostStar existed only in the child's memory.
    // CostStar therefore reads as missing and gives the default 0.
    EXPECT_EQ(store->getIntegerForKey("Prize"), 3);
    EXPECT_EQ(store->getIntegerForKey("CostStar"), 0);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(SqliteSettingsTest, KeysWithQuotesAndOddCharactersStayApart) {
    // Each key would collide or break under a different mistake: quotes in SQL built by joining
    // text, % in format strings, the empty key, and it's against its SQL-escaped form it''s. The
    // two keys with a NUL need explicit lengths, 10 and 9, because construction from a plain
    // literal would stop at the NUL and make both "nul".
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "'; DROP TABLE settings; --",   "key\twith\ttabs\nand lines", "ключ звезды ★",
        "",     "%s%d%n",     std::string("nul\0inside", 10), std::string("nul\0other", 9), "it''s",
    };
    {
        auto store = engine::openSqliteSettingsStore(tmp_);
        // Values run from 100 to 109, so no key can pass by returning the default 0, and two keys
        // that merged would show the wrong number for one of them.
        for (size_t i = 0; i < keys.size(); ++i) store->setIntegerForKey(keys[i], static_cast<int>(i) + 100);
        store->flush();
    }
    auto store = engine::openSqliteSettingsStore(tmp_);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->getIntegerForKey(keys[i]), static_cast<int>(i) + 100) << i;
    // The part before the NUL is a key of its own and was never written. A lookup that cut keys at
    // the NUL would find a value here.
    EXPECT_EQ(store->getIntegerForKey("nul"), 0);

    // Counts the rows through a separate SQLite connection. Ten keys must make ten rows, which
    // rules out a merge or a stray duplicate that reading through the store might hide.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((tmp_ / "settings.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(keys.size()));
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// Runs the same writes and reads against the in-memory store and the SQLite one, so both keep to
// one contract for text and for reading a value as another type.
TEST_F(SqliteSettingsTest, StringValuesReadBackByteForByteOnEveryBackEnd) {
    std::string draft = "name: \"Orion's belt\"\nrings: (1,2) (3,4)\n\ttab, 'quotes', ✦ ★ — 星\r\n";
    while (draft.size() < 6000) draft += draft;
    // A factory instead of a ready store, because the SQLite case has to open the same folder a
    // second time.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<engine::SettingsStore>()> open;
    };
    const std::vector<Case> cases = {
        {"memory", [] { return std::make_unique<engine::MemorySettingsStore>(); }},
        {"sqlite", [this] { return engine::openSqliteSettingsStore(tmp_); }},
    };
    // The draft was doubled until it reached 6000 bytes, so it ends somewhere below 12000. It
    // mixes quotes, tabs, CRLF and multi-byte UTF-8, which any trimming or newline conversion
    // would change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = c.open();
        EXPECT_EQ(store->getStringForKey("Draft"), "");
        EXPECT_EQ(store->getStringForKey("Draft", "none"), "none");
        store->setStringForKey("Draft", draft);
        store->setStringForKey("Empty", "");
        store->setStringForKey("Number", " 12 ");
        store->setIntegerForKey("Prize", 7);
        store->setBoolForKey("Music", true);
        store->flush();
        // Only the SQLite store is reopened, since a new memory store would start empty. The new
        // store is opened before the assignment destroys the old one, so the values must have
        // reached the file through flush() and not through closing.
        if (std::string(c.name) == "sqlite") store = c.open();
        EXPECT_EQ(store->getStringForKey("Draft"), draft);
        EXPECT_EQ(store->getStringForKey("Empty", "none"), "") << "an empty text is not a missing one";
        // One text per key, whatever wrote it.
        EXPECT_EQ(store->getIntegerForKey("Number"), 12);
        // An integer is kept as its decimal text and a bool as the word true, so a string read of
        // either returns that text.
        EXPECT_EQ(store->getStringForKey("Prize"), "7");
        EXPECT_EQ(store->getStringForKey("Music"), "true");
    }
}

// Stored text written by hand, as another version or a damaged write could leave it.
TEST_F(SqliteSettingsTest, OddStoredValuesReadAsDocumented) {
    // The tests read with default -1, so an expected -1 means the text was rejected. No accepted
    // case has -1 as its value, which keeps the two outcomes apart.
    struct IntCase {
        const char* text;
        int expected;  // with default -1
    };
    // Blanks around the number and a leading plus are accepted, and the whole remaining text must
    // be a decimal int. 2147483647 fits, while 2147483648 is one too many and gives the default
    // instead of wrapping or clamping. "12abc" is rejected outright, not read as 12.
    const std::vector<IntCase> ints = {
        {"42", 42},
        {" 7 ", 7},
        {"+5", 5},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"12abc", -1},
        {"", -1},
        {"abc", -1},
        {"1e3", -1},
        {"0x10", -1},
        {"3.5", -1},
        {"- 3", -1},
        {"true", -1},
    };
    struct BoolCase {
        const char* text;
        int expected;  // 1 true, 0 false, -1 the default
    };
    // Words count in any letter case with blanks trimmed, and a number counts as true unless it is
    // zero, so "-3" is true. "2x" and "truee" show that a matching start is not enough.
    const std::vector<BoolCase> bools = {
        {"true", 1}, {"TRUE", 1}, {" yes ", 1}, {"on", 1},  {"1", 1}, {"-3", 1},     {"false", 0}, {"False", 0},
        {"no", 0},   {"off", 0},  {"0", 0},     {" 0 ", 0}, {"", -1}, {"maybe", -1}, {"2x", -1},   {"truee", -1},
    };

    // The table is created and filled directly through SQLite before a store opens the folder. The
    // texts thus skip the store's own setters, and the store has to take over an existing table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((tmp_ / "settings.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, since the key is a temporary that dies
    // after the call. ASSERT_EQ returns from this lambda only: a failed insert marks the test as
    // failed, but the calling loop goes on.
    auto put = [&](const std::string& key, const char* text) {
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    };
    for (size_t i = 0; i < ints.size(); ++i) put("int" + std::to_string(i), ints[i].text);
    for (size_t i = 0; i < bools.size(); ++i) put("bool" + std::to_string(i), bools[i].text);
    // Finalized before the close further down, because sqlite3_close refuses with SQLITE_BUSY
    // while a statement is still alive.
    sqlite3_finalize(insert);
    // The column is declared TEXT, so SQLite turns 17 into '17' and 2.5 into '2.5' as it stores
    // them, and NULL stays NULL. The first then reads as an int, the second is rejected like
    // "3.5", and NULL behaves like a missing key.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('null', NULL);"
                           "INSERT INTO settings VALUES('integer', 17);"
                           "INSERT INTO settings VALUES('real', 2.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = engine::openSqliteSettingsStore(tmp_);
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store->getIntegerForKey("int" + std::to_string(i), -1), ints[i].expected)
            << '"' << ints[i].text << '"';
    for (size_t i = 0; i < bools.size(); ++i) {
        const std::string key = "bool" + std::to_string(i);
        const BoolCase& c = bools[i];
        // Each text is read with both defaults. An unreadable one such as "maybe" must follow the
        // default, false here and true on the next line, while a readable one gives the same
        // answer twice.
        EXPECT_EQ(store->getBoolForKey(key, false), c.expected == -1 ? false : c.expected == 1) << '"' << c.text << '"';
        EXPECT_EQ(store->getBoolForKey(key, true), c.expected == -1 ? true : c.expected == 1) << '"' << c.text << '"';
    }
    EXPECT_EQ(store->getIntegerForKey("null", -1), -1);
    EXPECT_TRUE(store->getBoolForKey("null", true));
    EXPECT_EQ(store->getIntegerForKey("integer", -1), 17);
    EXPECT_EQ(store->getIntegerForKey("real", -1), -1);
    // Unreadable values fall back to the default quietly and are not logged as problems.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

// A real store file with a damaged page in the middle of its table.
std::string damagedDatabase(const fs::path& scratch) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(scratch.c_str(), &db);
        // The page size takes effect only if it is set before the first table is created. The byte
        // offsets used for the damage below count on pages of 1024 bytes.
        sqlite3_exec(db, "PRAGMA page_size=1024; CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);", nullptr,
                     nullptr, nullptr);
        // One transaction for the 400 inserts, which would otherwise each be committed to disk
        // separately.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 400; ++i) {
            std::string sql =
                "INSERT INTO settings VALUES('levelStar" + std::to_string(i) + "', '" + std::to_string(i % 4) + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Closed before the file is read back, so the bytes are those of a complete database.
        sqlite3_close(db);
    }
    std::string bytes;
    {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(scratch);
    // Page 3 onwards holds the table's and index's pages; scribble over a few.
    for (size_t i = 2 * 1024; i < 6 * 1024 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    // Bytes 2048 to 6143, which are pages 3 to 6, are now overwritten. Page 1 with the file header
    // and the schema is intact, so the file still passes for a database and the damage shows only
    // when the later pages are read.
    return bytes;
}

TEST_F(SqliteSettingsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string bytes;
        bool withJournal;
    };
    // Three ways to be damaged: too short and without a SQLite header, garbage of 4099 bytes with
    // a journal beside it, and a proper header with broken pages behind it.
    const std::vector<Case> cases = {
        {"not a database", "this is not a database, just some text that someone wrote here\n", false},
        {"random bytes with a journal", std::string(4096, '\x5c') + "\x01\x02\x03", true},
        {"damaged pages", damagedDatabase(tmp_ / "scratch.sqlite"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tmp_ / c.name;
        fs::create_directories(dir);
        writeFile(dir / "settings.sqlite", c.bytes);
        if (c.withJournal) writeFile(dir / "settings.sqlite-journal", "not a journal either");
        // Cleared for each case, so the log check below cannot be met by an entry from the case
        // before.
        problems_.clear();
        {
            auto store = engine::openSqliteSettingsStore(dir);
            // In the damaged-pages case this key was stored as 5 % 4 = 1, so reading 0 shows that
            // nothing is taken over from the broken file.
            EXPECT_EQ(store->getIntegerForKey("levelStar5"), 0);
            store->setIntegerForKey("LastLevel", 4);
            store->flush();
        }
        EXPECT_FALSE(problems_.empty()) << "the move is logged";

        auto aside = filesStartingWith(dir, "settings.sqlite.corrupt-");
        // The checks below index this list and need the database file first and its journal
        // second.
        ASSERT_EQ(aside.size(), c.withJournal ? 2u : 1u);
        EXPECT_EQ(readFile(aside[0]), c.bytes) << "the old file is kept as it was";
        const std::string stamp = aside[0].filename().string().substr(std::string("settings.sqlite.corrupt-").size());
        EXPECT_EQ(stamp.size(), 15u) << stamp;  // YYYYMMDD-HHMMSS
        EXPECT_EQ(stamp[8], '-');
        if (c.withJournal) {
            // The journal gets the same new name plus SQLite's own "-journal" suffix, so the two
            // can still be recognised as a pair.
            EXPECT_EQ(aside[1].string(), aside[0].string() + "-journal");
            EXPECT_EQ(readFile(aside[1]), "not a journal either");
        }

        // The second open must be silent: the fresh file is sound and must not be moved aside
        // again.
        problems_.clear();
        auto store = engine::openSqliteSettingsStore(dir);
        EXPECT_EQ(store->getIntegerForKey("LastLevel"), 4) << "the fresh store works";
        EXPECT_TRUE(problems_.empty());
    }
}

TEST_F(SqliteSettingsTest, ASecondDamagedFileNeverOverwritesTheFirstOneKeptAside) {
    // Three damaged files follow each other so quickly that they can fall within one second, so a
    // time stamp alone would not keep their names apart. Opening the store is enough to set a file
    // aside, without any read or write of a value.
    for (int round = 0; round < 3; ++round) {
        writeFile(tmp_ / "settings.sqlite", "garbage number " + std::to_string(round));
        auto store = engine::openSqliteSettingsStore(tmp_);
    }
    auto aside = filesStartingWith(tmp_, "settings.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : aside) contents.push_back(readFile(path));
    // Sorted by content, because the order of the file names need not follow the order of the
    // rounds.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage number 0", "garbage number 1", "garbage number 2"}));
}

TEST_F(SqliteSettingsTest, UnusableLocationLogsOneLineAndKeepsValuesInMemory) {
    writeFile(tmp_ / "file", "a plain file where a folder should be");
    // A folder cannot be created beneath a plain file, so this path can never become usable. The
    // caller still gets a store, not null.
    auto store = engine::openSqliteSettingsStore((tmp_ / "file" / "sub").string());
    ASSERT_NE(store, nullptr);
    // The last round has i = 4 and leaves Prize at 4 and Sound at false. Five flushes fail on the
    // way, yet just one line may be logged.
    for (int i = 0; i < 5; ++i) {
        store->setIntegerForKey("Prize", i);
        store->setBoolForKey("Sound", i % 2 == 1);
        store->flush();
    }
    EXPECT_EQ(store->getIntegerForKey("Prize"), 4);
    EXPECT_FALSE(store->getBoolForKey("Sound"));
    EXPECT_EQ(problems_.size(), 1u);
}

// The folder vanishes while the game runs (a removed card, a full or read-only
// disk): writes fail, are logged once, and the values wait in memory until the
// folder is back.
TEST_F(SqliteSettingsTest, FailedWritesLogOnceKeepValuesAndAreSavedWhenPossibleAgain) {
    const fs::path dir = tmp_ / "data";
    const fs::path away = tmp_ / "away";
    auto store = engine::openSqliteSettingsStore(dir);
    store->setIntegerForKey("LastLevel", 2);
    store->flush();

    // The folder is renamed under the open store, and a plain file takes its name so that the
    // store cannot simply create the folder again.
    fs::rename(dir, away);
    writeFile(dir, "blocks the folder");
    for (int star = 1; star <= 3; ++star) {
        store->setIntegerForKey("levelStar1", star);
        store->flush();
    }
    store->setBoolForKey("Music", true);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("levelStar1"), 3);
    EXPECT_TRUE(store->getBoolForKey("Music"));
    EXPECT_EQ(store->getIntegerForKey("LastLevel"), 2);
    // Four flushes have failed by now, three for the star and one for Music, and together they may
    // log one line.
    EXPECT_EQ(problems_.size(), 1u);

    // The blocking file has to go first, since a folder cannot be renamed onto a plain file.
    fs::remove(dir);
    fs::rename(away, dir);
    // Just one new value is written after the folder is back. The star and Music values that
    // failed earlier must be saved along with it, without being set again.
    store->setIntegerForKey("Prize", 1);
    store->flush();
    // Closes the first store, so that the values below come from the file and not from its memory.
    store.reset();

    auto reopened = engine::openSqliteSettingsStore(dir);
    EXPECT_EQ(reopened->getIntegerForKey("LastLevel"), 2);
    EXPECT_EQ(reopened->getIntegerForKey("levelStar1"), 3);
    EXPECT_TRUE(reopened->getBoolForKey("Music"));
    EXPECT_EQ(reopened->getIntegerForKey("Prize"), 1);
}

}  // namespace
