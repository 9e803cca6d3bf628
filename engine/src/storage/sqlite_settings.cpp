// The SQLite settings store (being written; falls back to memory for now).
#include "engine/log.h"
#include "engine/settings.h"

namespace engine {

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& directory) {
    ENGINE_LOGW("settings", "SQLite store not available yet; keeping settings of %s in memory",
                directory.c_str());
    return std::make_unique<MemorySettingsStore>();
}

}  // namespace engine
