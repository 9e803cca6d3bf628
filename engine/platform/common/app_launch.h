// What every shell does to start the game it was handed: point the file
// lookup at the game's assets, run its start entry, then its launch hook.
#pragma once

#include "engine/app_description.h"

namespace engine {

/// Sets the asset root, calls `app.start(env, thiz)`, then the application's
/// applicationDidFinishLaunching. False (logged) when no application was made.
bool launchApp(const AppDescription& app, void* env = nullptr, void* thiz = nullptr);

/// `$XDG_DATA_HOME/<folder>`, else `~/.local/share/<folder>`, else "./<folder>-data".
std::string defaultDataDir(const std::string& folder);

}  // namespace engine
