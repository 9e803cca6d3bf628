#include "local_storage_settings.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/log.h"
#include "storage/value_text.h"

namespace engine::web {
namespace {

// Returns a malloc'ed copy of the stored text, or null when the key is
// missing or the browser gives no storage.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(char*, js_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        const size = lengthBytesUTF8(value) + 1;
        const buffer = _malloc(size);
        stringToUTF8(value, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// 1 when the browser took the value, 0 when it refused (quota, no storage).
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Asks the browser to keep the page's storage when space runs short, where
// it can be asked (a secure context); a browser may ask the player first.
// Only once the player has touched the game or pressed a key (web_input.h;
// what the game saves before is no progress of theirs): 0 when not asked yet.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_storage_persist, (), {
    if (!Module.playerActive) return 0;
    const storage = navigator.storage;
    if (storage && storage.persist && storage.persisted)
        storage.persisted().then(kept => kept || storage.persist()).catch(() => {});
    return 1;
});
// clang-format on

class LocalStorageSettings : public SettingsStore {
public:
    explicit LocalStorageSettings(std::string prefix) : prefix_(std::move(prefix) + "/") {}

    int getIntegerForKey(const std::string& key, int defaultValue) override {
        std::string text;
        return read(key, text) ? settings_text::toInt(text, defaultValue) : defaultValue;
    }
    void setIntegerForKey(const std::string& key, int value) override { write(key, settings_text::fromInt(value)); }
    bool getBoolForKey(const std::string& key, bool defaultValue) override {
        std::string text;
        return read(key, text) ? settings_text::toBool(text, defaultValue) : defaultValue;
    }
    void setBoolForKey(const std::string& key, bool value) override { write(key, settings_text::fromBool(value)); }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) override {
        std::string text;
        return read(key, text) ? text : defaultValue;
    }
    void setStringForKey(const std::string& key, const std::string& value) override { write(key, value); }
    size_t unsavedCount() const override { return pending_.size(); }

    void flush() override {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (js_storage_set((prefix_ + it->first).c_str(), it->second.c_str()))
                it = pending_.erase(it);
            else
                ++it;
        }
        if (pending_.empty()) refusedLogged_ = false;
    }

private:
    bool read(const std::string& key, std::string& text) {
        // A value the browser refused is still the latest one.
        if (auto it = pending_.find(key); it != pending_.end()) {
            text = it->second;
            return true;
        }
        char* stored = js_storage_get((prefix_ + key).c_str());
        if (!stored) return false;
        text = stored;
        std::free(stored);
        return true;
    }

    void write(const std::string& key, const std::string& text) {
        if (js_storage_set((prefix_ + key).c_str(), text.c_str())) {
            pending_.erase(key);
            // Progress exists from the first value saved after a touch: ask once a visit that it is kept.
            if (!persistAsked_) persistAsked_ = js_storage_persist() != 0;
            return;
        }
        pending_[key] = text;
        if (!refusedLogged_) {
            ENGINE_LOGE("web", "the browser refused to save \"%s\"; progress is kept for this visit only", key.c_str());
            refusedLogged_ = true;
        }
    }

    std::string prefix_;
    std::map<std::string, std::string> pending_;  // refused by the browser so far
    bool refusedLogged_ = false;
    bool persistAsked_ = false;
};

}  // namespace

std::unique_ptr<SettingsStore> openLocalStorageSettings(const std::string& prefix) {
    return std::make_unique<LocalStorageSettings>(prefix);
}

}  // namespace engine::web
