// The settings singleton and the in-memory store. Values are kept as the
// same text the SQLite store writes, so both read odd values alike.
#include "engine/settings.h"

#include "engine/log.h"

#include "storage/value_text.h"

namespace engine {

namespace {
// The log is touched first so that it outlives the store: a store closed at
// exit may still have to say that values were lost.
struct StoreSlot {
    StoreSlot() { getLogLevel(); }
    std::unique_ptr<SettingsStore> store;
};

std::unique_ptr<SettingsStore>& installedStore() {
    static StoreSlot slot;
    return slot.store;
}
}  // namespace

SettingsStore* SettingsStore::getInstance() {
    auto& store = installedStore();
    if (!store) store = std::make_unique<MemorySettingsStore>();
    return store.get();
}

void SettingsStore::setInstance(std::unique_ptr<SettingsStore> store) {
    installedStore() = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
}

int MemorySettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : settings_text::toInt(it->second, defaultValue);
}

void MemorySettingsStore::setIntegerForKey(const std::string& key, int value) {
    values_[key] = settings_text::fromInt(value);
}

bool MemorySettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : settings_text::toBool(it->second, defaultValue);
}

void MemorySettingsStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = settings_text::fromBool(value);
}

std::string MemorySettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemorySettingsStore::setStringForKey(const std::string& key, const std::string& value) { values_[key] = value; }

}  // namespace engine
