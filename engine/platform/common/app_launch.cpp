/*
 * Starts a game and works out a default folder for its data. The launch order matters: the asset
 * root is set before the game's own start entry runs, and the application object is looked up only
 * after it.
 */
#include "app_launch.h"

#include <cstdlib>

#include "engine/application.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

bool launchApp(const AppDescription& app, void* env, void* thiz) {
    if (!app.assetRoot.empty()) FileUtils::setAssetRoot(app.assetRoot);
    if (app.start) app.start(env, thiz);
    Application* application = Application::getInstance();
    if (!application) {
        ENGINE_LOGE("shell", "\"%s\" made no application object", app.title.c_str());
        return false;
    }
    application->applicationDidFinishLaunching();
    return true;
}

std::string defaultDataDir(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if it were unset.
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + folder;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/" + folder;
    return "./" + folder + "-data";
}

}  // namespace engine
