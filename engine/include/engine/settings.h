// SettingsStore: the key-value store of saved progress. Missing keys read as
// the default (0 / false / ""). Every write is meant to be followed by
// flush(); a value whose flush returned survives a crash of the process.
//
// Back ends: in memory (tests), SQLite (desktop and the Java host) and the
// browser's localStorage (engine/platform/web). The SQLite store keeps one
// database file in a folder of its own: rollback journal, synchronous=FULL;
// a corrupt file, or a database whose tables are not the store's, is moved
// aside under a dated name and a fresh store starts; anything at the file's
// place that is not a regular file (a link, a pipe, a folder) is left alone;
// a failed write (full disk, file size limit, I/O error) logs once and the
// value stays in memory; a read-only file or folder is read and never
// written, said once at opening; a file locked by another program is waited
// for only briefly, and a store that could not be opened is opened again at
// the next flush (see setFileOpenedListener); values still unsaved when the
// store closes are counted in one log line.
//
// Values are kept as text. Ints are 32-bit; stored text that is not a whole
// decimal number (spaces around it allowed) or lies outside 32 bits reads as
// the default. Bools are written "true"/"false"; "true", "yes", "on" or a
// non-zero number read true, "false", "no", "off" or 0 read false (any case),
// anything else reads as the default. Strings are any NUL-free UTF-8 text of
// up to a few kilobytes, read back byte for byte.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class MemorySettingsStore;

class SettingsStore {
public:
    /// Stored text by key.
    using Values = std::map<std::string, std::string>;
    /// See setFileOpenedListener.
    using FileOpenedListener = std::function<void(SettingsStore& store, MemorySettingsStore& file)>;

    virtual ~SettingsStore() = default;
    /// The installed store (an in-memory one until a shell sets another).
    static SettingsStore* getInstance();
    /// Installs `store` (owned from now on; null restores a fresh in-memory one).
    static void setInstance(std::unique_ptr<SettingsStore> store);

    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) = 0;
    virtual void setIntegerForKey(const std::string& key, int value) = 0;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) = 0;
    virtual void setBoolForKey(const std::string& key, bool value) = 0;
    /// The stored text of `key` as it stands (ints and bools too); `defaultValue` when missing.
    virtual std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void setStringForKey(const std::string& key, const std::string& value) = 0;
    /// Makes every write so far durable.
    virtual void flush() = 0;
    /// Keys whose latest value is not durable yet (0 once a flush saved them
    /// all); a shell's teardown exits non-zero when values are lost.
    virtual size_t unsavedCount() const { return 0; }

    /// A store that could not read its file when it was opened (locked by
    /// another program) reads it at a later flush. At that moment, once, the
    /// listener is called with what the file held, as a store of its own
    /// (read with the same getters; writing to it changes nothing). `store`
    /// then reads the
    /// file's values, except for keys set before: those keep the value set,
    /// since the store cannot know how they should combine; the listener
    /// reconciles them by setting what it wants kept. The flush that opened
    /// the file writes everything set, the listener's values with it; a
    /// flush() inside the listener does nothing. Never called for a file read
    /// at opening, nor by stores that always read at once (memory, browser).
    /// Null removes the listener.
    virtual void setFileOpenedListener(FileOpenedListener /*listener*/) {}
};

class MemorySettingsStore : public SettingsStore {
public:
    MemorySettingsStore() = default;
    /// A store holding `values` (stored text by key).
    explicit MemorySettingsStore(Values values) : values_(std::move(values)) {}
    int getIntegerForKey(const std::string& key, int defaultValue = 0) override;
    void setIntegerForKey(const std::string& key, int value) override;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) override;
    void setBoolForKey(const std::string& key, bool value) override;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    void flush() override { ++flushes_; }
    int flushCount() const { return flushes_; }
    const Values& values() const { return values_; }

private:
    Values values_;
    int flushes_ = 0;
};

/// Opens (or creates) the SQLite store "settings.sqlite" in `directory`
/// (created if missing; the folder may be reached through a link, the file
/// may not). Never null: on an unusable location it logs one line and keeps
/// values in memory.
std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory);

}  // namespace engine
