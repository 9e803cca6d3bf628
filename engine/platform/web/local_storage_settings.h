// The settings store of the browser build: the page's localStorage, under
// keys "<prefix>/<key>". localStorage is synchronous, so a value is in the
// browser's store when the write returns; flush() retries writes the browser
// refused (storage full or switched off), which stay in memory meanwhile
// and are counted as unsaved. Once a visit saves its first value after the
// player's first touch, the page asks the browser to keep its storage
// (navigator.storage.persist(), where the browser offers it), so that
// progress is not evicted for space. Stored text reads as on the desktop
// (engine/src/storage/value_text.h); strings are kept as UTF-8 text.
#pragma once

#include <memory>
#include <string>

#include "engine/settings.h"

namespace engine::web {

/// The store under `prefix` (the game's data folder name). Never null.
std::unique_ptr<SettingsStore> openLocalStorageSettings(const std::string& prefix);

}  // namespace engine::web
