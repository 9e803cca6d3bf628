// The SQLite settings store. Values live in a memory cache; each set writes
// its row into an open transaction and flush() commits it. Keys whose row is
// not yet committed stay marked, so a failed write is retried at the next
// flush and the game keeps playing on the cached value meanwhile.
#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/settings.h"
#include "storage/value_text.h"

namespace engine {

namespace {

constexpr const char* kTag = "settings";
constexpr const char* kFileName = "settings.sqlite";

namespace fs = std::filesystem;

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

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
    std::error_code ec;
    if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) return true;
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[16] = {};
    std::ifstream in(file, std::ios::binary);
    // Unreadable files are left to SQLite, which reports why.
    if (!in) return true;
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

class SqliteSettingsStore : public SettingsStore {
public:
    explicit SqliteSettingsStore(const std::string& directory);
    ~SqliteSettingsStore() override;

    int getIntegerForKey(const std::string& key, int defaultValue) override;
    void setIntegerForKey(const std::string& key, int value) override;
    bool getBoolForKey(const std::string& key, bool defaultValue) override;
    void setBoolForKey(const std::string& key, bool value) override;
    void flush() override;

private:
    enum class OpenResult { Ok, Corrupt, Failed };

    OpenResult openDatabase();
    bool moveAside();
    void closeDatabase();
    bool exec(const char* sql, int* rcOut = nullptr);
    void set(const std::string& key, std::string text);
    bool writeRow(const std::string& key);
    bool beginIfNeeded();
    void writeFailed(const char* what, int rc);

    fs::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, std::string> cache_;
    std::set<std::string> uncommitted_;
    bool inTransaction_ = false;
    bool rewriteAll_ = false;  // the open transaction lost rows: write every uncommitted key again
    bool writeFailureLogged_ = false;
};

SqliteSettingsStore::SqliteSettingsStore(const std::string& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec || !fs::is_directory(directory, ec)) {
        ENGINE_LOGE(kTag, "cannot use settings folder %s (%s); settings are kept in memory only",
                    directory.c_str(), ec ? ec.message().c_str() : "not a folder");
        return;
    }
    file_ = fs::path(directory) / kFileName;
    OpenResult result = openDatabase();
    if (result == OpenResult::Corrupt) {
        closeDatabase();
        cache_.clear();
        if (moveAside()) result = openDatabase();
    }
    if (result != OpenResult::Ok) {
        if (result == OpenResult::Corrupt)
            ENGINE_LOGE(kTag, "%s is still unreadable; settings are kept in memory only", file_.c_str());
        closeDatabase();
        cache_.clear();
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Writes not flushed yet are still worth keeping.
    if (db_ && !uncommitted_.empty()) flush();
    closeDatabase();
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::openDatabase() {
    // SQLite replays or deletes a hot journal before it reads the header, so
    // a file that is plainly no database is caught here, journal untouched.
    if (!hasDatabaseHeader(file_)) {
        ENGINE_LOGE(kTag, "%s is not a settings database", file_.c_str());
        return OpenResult::Corrupt;
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "cannot open %s: %s; settings are kept in memory only", file_.c_str(),
                    db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);

    // The integrity check comes first: nothing may touch a damaged file.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    bool healthy = rc == SQLITE_OK;
    if (healthy) {
        rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        healthy = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    }
    sqlite3_finalize(check);
    if (!healthy) {
        if (isCorruption(rc) || rc == SQLITE_ROW) {
            ENGINE_LOGE(kTag, "%s failed its integrity check (%s)", file_.c_str(),
                        rc == SQLITE_ROW ? "damaged pages" : sqlite3_errstr(rc));
            return OpenResult::Corrupt;
        }
        ENGINE_LOGE(kTag, "cannot read %s: %s; settings are kept in memory only", file_.c_str(),
                    sqlite3_errmsg(db_));
        return OpenResult::Failed;
    }

    // Rollback journal with full syncs: a committed value survives a crash or power loss.
    if (!exec("PRAGMA journal_mode=DELETE", &rc) || !exec("PRAGMA synchronous=FULL", &rc) ||
        !exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT)", &rc)) {
        if (isCorruption(rc)) return OpenResult::Corrupt;
        // A read-only file can still give its values; writes will fail and be logged then.
        ENGINE_LOGW(kTag, "cannot prepare %s for writing: %s", file_.c_str(), sqlite3_errmsg(db_));
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            const unsigned char* value = sqlite3_column_text(select, 1);
            if (key && value) {
                cache_[std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(select, 0))] =
                    std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(select, 1));
            }
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        if (isCorruption(rc)) {
            ENGINE_LOGE(kTag, "%s is damaged: %s", file_.c_str(), sqlite3_errstr(rc));
            return OpenResult::Corrupt;
        }
        ENGINE_LOGE(kTag, "cannot read settings from %s: %s; settings are kept in memory only", file_.c_str(),
                    sqlite3_errmsg(db_));
        return OpenResult::Failed;
    }

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &upsert_,
                            nullptr);
    if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "cannot prepare writes to %s: %s; settings are kept in memory only", file_.c_str(),
                    sqlite3_errmsg(db_));
        return OpenResult::Failed;
    }
    ENGINE_LOGD(kTag, "opened %s with %zu values", file_.c_str(), cache_.size());
    return OpenResult::Ok;
}

bool SqliteSettingsStore::moveAside() {
    fs::path aside = asideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        ENGINE_LOGE(kTag, "cannot move damaged %s aside (%s); leaving it untouched, settings are kept in memory only",
                    file_.c_str(), ec.message().c_str());
        return false;
    }
    fs::path journal = file_.string() + "-journal";
    if (fs::exists(journal, ec)) {
        fs::rename(journal, aside.string() + "-journal", ec);
        if (ec) {
            // A stray journal would be replayed into the fresh file; refuse to go on with it.
            ENGINE_LOGE(kTag, "cannot move %s aside (%s); settings are kept in memory only", journal.c_str(),
                        ec.message().c_str());
            return false;
        }
    }
    ENGINE_LOGE(kTag, "damaged settings file moved to %s; starting with empty settings", aside.c_str());
    return true;
}

void SqliteSettingsStore::closeDatabase() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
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

void SqliteSettingsStore::set(const std::string& key, std::string text) {
    cache_[key] = std::move(text);
    uncommitted_.insert(key);
    if (!db_ || rewriteAll_) return;  // the next flush writes it
    if (!beginIfNeeded() || !writeRow(key)) rewriteAll_ = true;
}

bool SqliteSettingsStore::beginIfNeeded() {
    if (inTransaction_) return true;
    int rc = SQLITE_OK;
    if (!exec("BEGIN IMMEDIATE", &rc)) {
        writeFailed("begin a write", rc);
        return false;
    }
    inTransaction_ = true;
    return true;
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
    if (!db_ || uncommitted_.empty()) return;
    if (rewriteAll_ || !inTransaction_) {
        // A failed statement may have rolled the transaction back: start over with every pending key.
        if (inTransaction_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        inTransaction_ = false;
        if (!beginIfNeeded()) return;
        for (const std::string& key : uncommitted_) {
            if (!writeRow(key)) {
                exec("ROLLBACK");
                inTransaction_ = false;
                return;
            }
        }
        rewriteAll_ = false;
    }
    int rc = SQLITE_OK;
    if (!exec("COMMIT", &rc)) {
        writeFailed("save values", rc);
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        inTransaction_ = false;
        rewriteAll_ = true;
        return;
    }
    inTransaction_ = false;
    uncommitted_.clear();
    if (writeFailureLogged_) {
        ENGINE_LOGI(kTag, "settings saved to %s again", file_.c_str());
        writeFailureLogged_ = false;
    }
}

void SqliteSettingsStore::writeFailed(const char* what, int rc) {
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    ENGINE_LOGE(kTag, "cannot %s in %s: %s; values are kept in memory", what, file_.c_str(), sqlite3_errstr(rc));
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory) {
    return std::make_unique<SqliteSettingsStore>(directory);
}

}  // namespace engine
