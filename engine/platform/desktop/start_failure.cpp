#include "start_failure.h"

#include <SDL.h>

#include <string_view>

#include "engine/log.h"

namespace engine {

bool isInteractiveWindowedRun(const ShellOptions& options) {
    if (options.headless || options.frames >= 0 || !options.script.empty() || !options.screenshot.empty() ||
        !options.drivers.empty() || !options.pendingDrivers.empty())
        return false;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver ? driver : "";
    return name != "offscreen" && name != "dummy";
}

void showStartFailure(const ShellOptions& options, const std::string& title, const std::string& message) {
    if (!isInteractiveWindowedRun(options)) return;
    // With video up, SDL shows the box through the display's own driver (X11's
    // needs no helper program); without a display it fails at once, and the
    // log already holds the message.
    const bool started = !SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        ENGINE_LOGD("desktop", "no message box: %s", SDL_GetError());
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
