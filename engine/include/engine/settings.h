// SettingsStore: the key-value store of saved progress. Missing keys read as
// the default (0 / false). Every write is meant to be followed by flush();
// a value whose flush returned survives a crash of the process.
//
// Back ends: in memory (tests) and SQLite (one database file in a folder of
// its own; rollback journal, synchronous=FULL; a corrupt file, or a database
// whose tables are not the store's, is moved aside under a dated name and a
// fresh store starts; anything at the file's place that is not a regular file
// is left alone; a failed write logs once and the value stays in memory; a
// file locked by another program is waited for only briefly, and a store that
// could not be opened is opened again at the next flush; values still unsaved
// when the store closes are counted in one log line).
//
// Values are kept as text. Ints are 32-bit; stored text that is not a whole
// decimal number (spaces around it allowed) or lies outside 32 bits reads as
// the default. Bools are written "true"/"false"; "true", "yes", "on" or a
// non-zero number read true, "false", "no", "off" or 0 read false (any case),
// anything else reads as the default.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The installed store (an in-memory one until a shell sets another).
    static SettingsStore* getInstance();
    /// Installs `store` (owned from now on; null restores a fresh in-memory one).
    static void setInstance(std::unique_ptr<SettingsStore> store);

    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) = 0;
    virtual void setIntegerForKey(const std::string& key, int value) = 0;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) = 0;
    virtual void setBoolForKey(const std::string& key, bool value) = 0;
    /// Makes every write so far durable.
    virtual void flush() = 0;
    /// Values set that are not durable yet (0 once a flush saved them all);
    /// a shell's teardown exits non-zero when values are lost.
    virtual size_t unsavedCount() const { return 0; }
};

class MemorySettingsStore : public SettingsStore {
public:
    int getIntegerForKey(const std::string& key, int defaultValue = 0) override;
    void setIntegerForKey(const std::string& key, int value) override;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) override;
    void setBoolForKey(const std::string& key, bool value) override;
    void flush() override { ++flushes_; }
    int flushCount() const { return flushes_; }
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
    int flushes_ = 0;
};

/// Opens (or creates) the SQLite store "settings.sqlite" in `directory`
/// (created if missing). Never null: on an unusable location it logs one
/// line and keeps values in memory. A file locked by another program is
/// opened at a later flush; a number set before the file could ever be read
/// is kept only where it is larger than the file's (saved progress is never
/// put back to a default), everything else set meanwhile is written as set.
std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory);

}  // namespace engine
