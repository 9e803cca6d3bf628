// The SQLite settings store. Values live in a memory cache; set() marks a
// key and flush() writes every marked key in one transaction. A key whose
// write failed stays marked, so it is written at the next flush, and the game
// plays on the cached value meanwhile. A store that could not be opened (the
// file locked by another program, the folder missing) is opened again at each
// flush, so nothing played in the meantime is lost; what to make of values
// set before the file could be read is the listener's to say.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/data_file.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "storage/value_text.h"

namespace engine {

namespace {

constexpr const char* kTag = "settings";
constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kTable = "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT)";
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT)";
// Before the first frame a lock held by someone else may be waited for a
// little; later the frame loop must not stall, so a flush waits only briefly
// and leaves the values for the next one.
constexpr int kOpenWaitMs = 200;
constexpr int kFlushWaitMs = 10;

namespace fs = std::filesystem;

int primaryCode(int rc) { return rc & 0xff; }

bool isCorruption(int rc) { return primaryCode(rc) == SQLITE_CORRUPT || primaryCode(rc) == SQLITE_NOTADB; }

bool isBusy(int rc) { return primaryCode(rc) == SQLITE_BUSY || primaryCode(rc) == SQLITE_LOCKED; }

// "settings.sqlite.corrupt-YYYYMMDD-HHMMSS" (UTC) next to the file, with a
// counter when that name is taken, so no earlier copy is ever overwritten.
fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = file.string() + ".corrupt-" + stamp;
    std::error_code ec;
    std::string name = base;
    for (int n = 1; fs::exists(name, ec) || fs::exists(name + "-journal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// True for a missing or empty file and for one that starts as SQLite files do.
bool hasDatabaseHeader(const fs::path& file) {
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::string header;
    // Unreadable files are left to SQLite, which reports why.
    if (!readDataFile(file.string(), header, sizeof kMagic)) return true;
    return header.empty() || (header.size() == sizeof kMagic && std::memcmp(header.data(), kMagic, sizeof kMagic) == 0);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column)) : "";
}

class SqliteSettingsStore : public SettingsStore {
public:
    explicit SqliteSettingsStore(const std::string& directory);
    ~SqliteSettingsStore() override;

    int getIntegerForKey(const std::string& key, int defaultValue) override;
    void setIntegerForKey(const std::string& key, int value) override;
    bool getBoolForKey(const std::string& key, bool defaultValue) override;
    void setBoolForKey(const std::string& key, bool value) override;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    void flush() override;
    size_t unsavedCount() const override { return unsaved_.size(); }
    void setFileOpenedListener(FileOpenedListener listener) override { listener_ = std::move(listener); }

private:
    // Corrupt: damaged or not a database; Foreign: a database whose tables are not ours.
    enum class OpenResult { Ok, Corrupt, Foreign, Failed };

    bool tryOpen(int waitMs);
    OpenResult openDatabase(int waitMs, bool folderReadOnly, Values& loaded);
    OpenResult failed(int rc, const std::string& what);
    bool hasOurShape(int& rc, bool& hasTable);
    bool moveAside();
    void closeDatabase();
    bool exec(const char* sql, int* rcOut = nullptr);
    void fileRead(Values loaded);
    void set(const std::string& key, std::string text);
    bool writeRow(const std::string& key);
    void openFailed(const std::string& why);
    void writeFailed(const char* what, int rc);

    fs::path directory_;
    fs::path file_;      // as named, for messages
    fs::path openPath_;  // the folder's links resolved: SQLite refuses links anywhere in the path it opens
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Values cache_;
    std::set<std::string> unsaved_;  // set since the last commit that wrote them
    FileOpenedListener listener_;
    bool opening_ = true;    // in the constructor: nothing was set yet
    bool fileRead_ = false;  // the file's values are in the cache (or there is no file to read)
    bool readOnly_ = false;  // a read-only file or folder: nothing is written this session
    bool inListener_ = false;
    std::string openProblem_;  // why the file is not open ("" once it is)
    std::string lastFailure_;  // the last reason a write failed
    bool openFailureLogged_ = false;
    bool writeFailureLogged_ = false;
};

SqliteSettingsStore::SqliteSettingsStore(const std::string& directory)
    : directory_(directory), file_(fs::path(directory) / kFileName) {
    tryOpen(kOpenWaitMs);
    opening_ = false;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Writes not flushed yet are still worth keeping.
    flush();
    if (!unsaved_.empty()) {
        const std::string why = readOnly_ ? "read-only" : db_ ? lastFailure_ : openProblem_;
        const bool one = unsaved_.size() == 1;
        ENGINE_LOGE(kTag, "%zu setting value%s could not be saved to %s (%s) and %s lost", unsaved_.size(),
                    one ? "" : "s", file_.c_str(), why.empty() ? "not written" : why.c_str(), one ? "is" : "are");
    }
    closeDatabase();
}

// Opens the file and reads it into the cache. Each problem is logged once,
// not at every retry.
bool SqliteSettingsStore::tryOpen(int waitMs) {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    fs::path folder;
    if (!ec && fs::is_directory(directory_, ec)) folder = fs::canonical(directory_, ec);
    if (ec || folder.empty()) {
        openFailed("cannot use settings folder " + directory_.string() + " (" +
                   (ec ? ec.message() : std::string("not a folder")) + ")");
        return false;
    }
    openPath_ = folder / kFileName;
    for (const fs::path& path : {openPath_, fs::path(openPath_.string() + "-journal")}) {
        std::string kind = oddFileKind(path.string());
        if (!kind.empty()) {
            openFailed((file_.parent_path() / path.filename()).string() + " is " + kind +
                       ", not a regular file; it is left alone");
            return false;
        }
    }
    // A read-only folder (or disk) cannot take a journal: the file, if any, is only read.
    const bool folderReadOnly = ::access(folder.c_str(), W_OK) != 0;
    if (folderReadOnly && !fs::exists(openPath_, ec)) {
        readOnly_ = true;
        ENGINE_LOGW(kTag, "settings folder %s is read-only; progress will not be kept", directory_.c_str());
        fileRead({});
        return true;
    }
    Values loaded;
    OpenResult result = openDatabase(waitMs, folderReadOnly, loaded);
    if (result == OpenResult::Corrupt || result == OpenResult::Foreign) {
        // Logged once: a file that cannot be moved aside is met again at every retry.
        if (!openFailureLogged_) ENGINE_LOGE(kTag, "%s", openProblem_.c_str());
        closeDatabase();
        loaded.clear();
        if (!moveAside()) return false;
        result = openDatabase(waitMs, folderReadOnly, loaded);
        if (result == OpenResult::Corrupt || result == OpenResult::Foreign)
            openProblem_ = file_.string() + " is still unreadable";
    }
    if (result != OpenResult::Ok) {
        closeDatabase();
        openFailed(openProblem_);
        return false;
    }
    sqlite3_busy_timeout(db_, kFlushWaitMs);
    if (readOnly_) ENGINE_LOGW(kTag, "%s is read-only; progress will not be kept", file_.c_str());
    if (openFailureLogged_)
        ENGINE_LOGI(kTag, "opened %s at last; %zu kept values go to it now", file_.c_str(), unsaved_.size());
    openProblem_.clear();
    openFailureLogged_ = false;
    ENGINE_LOGD(kTag, "opened %s with %zu values", file_.c_str(), loaded.size());
    fileRead(std::move(loaded));
    return true;
}

// The cache held only values set so far: they stay as set, the rest is the
// file's. Opened after the constructor, the listener is told what the file held.
void SqliteSettingsStore::fileRead(Values loaded) {
    Values set = std::move(cache_);
    cache_ = loaded;
    for (auto& [key, value] : set) cache_[key] = std::move(value);
    fileRead_ = true;
    if (opening_ || !listener_) return;
    // A copy: the listener may replace itself.
    FileOpenedListener listener = listener_;
    MemorySettingsStore file(std::move(loaded));
    inListener_ = true;
    listener(*this, file);
    inListener_ = false;
}

void SqliteSettingsStore::openFailed(const std::string& why) {
    openProblem_ = why;
    if (openFailureLogged_) return;
    openFailureLogged_ = true;
    ENGINE_LOGE(kTag, "%s; settings are kept in memory and saved once the file can be opened", why.c_str());
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::failed(int rc, const std::string& what) {
    if (isCorruption(rc)) {
        openProblem_ = file_.string() + " is damaged (" + sqlite3_errstr(rc) + " when it " + what + ")";
        return OpenResult::Corrupt;
    }
    if (isBusy(rc))
        openProblem_ = file_.string() + " is locked by another program";
    else
        openProblem_ = "cannot open " + file_.string() + " (" + what + ": " +
                       (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + ")";
    return OpenResult::Failed;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::openDatabase(int waitMs, bool folderReadOnly, Values& loaded) {
    // SQLite replays or deletes a hot journal before it reads the header, so
    // a file that is plainly no database is caught here, journal untouched.
    if (!hasDatabaseHeader(openPath_)) {
        openProblem_ = file_.string() + " is not a settings database";
        return OpenResult::Corrupt;
    }
    const int mode = folderReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(openPath_.c_str(), &db_, mode | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "was opened");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, waitMs);
    // SQLite opens a write-protected file read-only.
    readOnly_ = folderReadOnly || sqlite3_db_readonly(db_, "main") == 1;

    // The integrity check comes first: nothing may touch a damaged file.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) verdict = columnText(check, 0);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failed(rc, "was checked");
    if (verdict != "ok") {
        openProblem_ = file_.string() + " failed its integrity check (damaged pages)";
        return OpenResult::Corrupt;
    }
    // A table of another shape would block saves (a CHECK, a trigger) or
    // pile up rows (no primary key): such a file is somebody else's.
    bool hasTable = false;
    if (!hasOurShape(rc, hasTable)) {
        if (rc != SQLITE_OK) return failed(rc, "was read");
        openProblem_ = file_.string() + " holds tables of another shape than the settings table";
        return OpenResult::Foreign;
    }
    if (readOnly_) {
        if (!hasTable) return OpenResult::Ok;  // an empty read-only file holds no values
    } else if (!exec("PRAGMA journal_mode=DELETE", &rc) || !exec("PRAGMA synchronous=FULL", &rc) ||
               !exec(kCreateTable, &rc)) {
        // Rollback journal with full syncs: a committed value survives a crash or power loss.
        if (isCorruption(rc) || isBusy(rc)) return failed(rc, "was prepared");
        // The values can still be read; writes will fail and be logged then.
        ENGINE_LOGW(kTag, "cannot prepare %s for writing: %s", file_.c_str(), sqlite3_errmsg(db_));
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            if (sqlite3_column_type(select, 0) != SQLITE_NULL && sqlite3_column_type(select, 1) != SQLITE_NULL)
                loaded[columnText(select, 0)] = columnText(select, 1);
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failed(rc, "was read");
    if (readOnly_) return OpenResult::Ok;

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "was prepared for writing");
    return OpenResult::Ok;
}

// An empty file, or our one table (with the index of its primary key) and
// nothing else. `rc` is left at SQLITE_OK unless the schema could not be read.
bool SqliteSettingsStore::hasOurShape(int& rc, bool& hasTable) {
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master", -1, &schema, nullptr);
    if (rc != SQLITE_OK) return false;
    // Spaces and case aside, the table must be made as we make it.
    auto canonical = [](const std::string& sql) {
        std::string out;
        for (unsigned char c : sql)
            if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
        return out;
    };
    bool ours = true;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        std::string type = columnText(schema, 0), name = columnText(schema, 1), sql = columnText(schema, 2);
        bool table = type == "table" && name == "settings" && canonical(sql) == canonical(kTable);
        bool keyIndex =
            type == "index" && name == "sqlite_autoindex_settings_1" && sqlite3_column_type(schema, 2) == SQLITE_NULL;
        if (table) hasTable = true;
        if (!table && !keyIndex) ours = false;
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return ours;
}

bool SqliteSettingsStore::moveAside() {
    fs::path aside = asideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        openFailed("cannot move damaged " + file_.string() + " aside (" + ec.message() + "); it is left untouched");
        return false;
    }
    fs::path journal = file_.string() + "-journal";
    if (fs::exists(journal, ec)) {
        fs::rename(journal, aside.string() + "-journal", ec);
        if (ec) {
            // A stray journal would be replayed into the fresh file; refuse to go on with it.
            openFailed("cannot move " + journal.string() + " aside (" + ec.message() + ")");
            return false;
        }
    }
    ENGINE_LOGE(kTag, "settings file moved to %s; starting with empty settings", aside.c_str());
    return true;
}

void SqliteSettingsStore::closeDatabase() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteSettingsStore::exec(const char* sql, int* rcOut) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK;
}

int SqliteSettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : settings_text::toInt(it->second, defaultValue);
}

void SqliteSettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, settings_text::fromInt(value));
}

bool SqliteSettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : settings_text::toBool(it->second, defaultValue);
}

void SqliteSettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, settings_text::fromBool(value));
}

std::string SqliteSettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : it->second;
}

void SqliteSettingsStore::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void SqliteSettingsStore::set(const std::string& key, std::string text) {
    // Setting what the file already holds changes nothing (a read-only
    // session that changed nothing has lost nothing).
    if (fileRead_ && !unsaved_.count(key)) {
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second == text) return;
    }
    cache_[key] = std::move(text);
    unsaved_.insert(key);
}

bool SqliteSettingsStore::writeRow(const std::string& key) {
    const std::string& value = cache_[key];
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
        writeFailed("write a value", rc);
        return false;
    }
    return true;
}

void SqliteSettingsStore::flush() {
    // Inside the listener the values are still being reconciled: the flush that called it writes them.
    if (unsaved_.empty() || readOnly_ || inListener_) return;
    if (!fileRead_ && !tryOpen(kFlushWaitMs)) return;
    if (unsaved_.empty() || readOnly_) return;
    int rc = SQLITE_OK;
    if (!exec("BEGIN IMMEDIATE", &rc)) {
        writeFailed("begin a write", rc);
        return;
    }
    for (const std::string& key : unsaved_) {
        if (!writeRow(key)) {
            if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
            return;
        }
    }
    if (!exec("COMMIT", &rc)) {
        writeFailed("save values", rc);
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        return;
    }
    unsaved_.clear();
    if (writeFailureLogged_) {
        ENGINE_LOGI(kTag, "settings saved to %s again", file_.c_str());
        writeFailureLogged_ = false;
    }
}

void SqliteSettingsStore::writeFailed(const char* what, int rc) {
    lastFailure_ = isBusy(rc) ? "locked by another program" : sqlite3_errstr(rc);
    // "disk I/O error" alone hides a file size limit (EFBIG) or the like.
    const int error = sqlite3_system_errno(db_);
    if (!isBusy(rc) && error != 0) lastFailure_ += std::string(" (") + std::strerror(error) + ")";
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    ENGINE_LOGE(kTag, "cannot %s in %s: %s; values are kept in memory and saved at a later flush", what, file_.c_str(),
                lastFailure_.c_str());
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory) {
    return std::make_unique<SqliteSettingsStore>(directory);
}

}  // namespace engine
