// AppDescription: what a game tells a platform shell about itself. A shell
// (desktop window, headless, browser, the library a Java host loads) knows
// no game: the game's own entry point fills this in and hands it to a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AppDescription {
    /// Window or page title.
    std::string title;
    /// Folder of the player's data under the platform's data home (e.g. "nolva-sky").
    std::string dataFolderName;
    /// Folder the game's asset search paths are relative to.
    std::string assetRoot;
    /// The game's start entry: makes its Application object. `env` is the
    /// host's JNIEnv* and `thiz` its activity object, both null without a Java host.
    /// The shell calls it once its back ends exist, then applicationDidFinishLaunching.
    std::function<void(void* env, void* thiz)> start;
    /// Images of the first screen, which a shell may decode while it makes its window.
    std::vector<std::string> firstImages;
};

}  // namespace engine
