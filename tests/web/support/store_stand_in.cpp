// The wasm test programs have no SQLite: a store opened on a directory is
// an in-memory store kept for that directory until the program ends, so a
// test that closes the game and opens it again on the same directory reads
// back what it wrote. The SQLite store itself is tested by the native build.
#include <map>
#include <memory>
#include <string>

#include "engine/settings.h"

namespace engine {
namespace {

// Forwards to the directory's store, which outlives every opening of it.
class DirectoryStore : public SettingsStore {
public:
    explicit DirectoryStore(MemorySettingsStore& values) : values_(values) {}
    int getIntegerForKey(const std::string& key, int defaultValue) override {
        return values_.getIntegerForKey(key, defaultValue);
    }
    void setIntegerForKey(const std::string& key, int value) override { values_.setIntegerForKey(key, value); }
    bool getBoolForKey(const std::string& key, bool defaultValue) override {
        return values_.getBoolForKey(key, defaultValue);
    }
    void setBoolForKey(const std::string& key, bool value) override { values_.setBoolForKey(key, value); }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) override {
        return values_.getStringForKey(key, defaultValue);
    }
    void setStringForKey(const std::string& key, const std::string& value) override {
        values_.setStringForKey(key, value);
    }
    void flush() override { values_.flush(); }

private:
    MemorySettingsStore& values_;
};

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory) {
    static std::map<std::string, MemorySettingsStore> byDirectory;
    return std::make_unique<DirectoryStore>(byDirectory[directory]);
}

}  // namespace engine
