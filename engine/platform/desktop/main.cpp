// The desktop program: the game (or the engine demo) in an SDL2 window, or
// headless with the recording back ends.
#include <cstdio>

#include "demo_scene.h"
#include "desktop_shell.h"
#include "engine/application.h"
#include "engine/log.h"

namespace {

// The entry call comes first because the application object is looked up straight after it. If
// there is none, this logs and returns normally, so the caller isn't told.
void launchGame() {
    engine_start_entry(nullptr, nullptr);
    if (auto* app = engine::Application::getInstance()) app->applicationDidFinishLaunching();
    else ENGINE_LOGE("desktop", "the game made no application object");
}

}  // namespace

int main(int argc, char** argv) {
    engine::ShellOptions options;
    std::string error;
    // A bad option prints the error and usage to stderr and returns 2; asked-for help goes to
    // stdout and returns 0. Both happen before a shell starts.
    if (!engine::parseShellOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), engine::shellUsage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::shellUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (options.headless)
        return engine::runHeadless(options, !options.demo, [] { engine::startDemo(); });
    return engine::runDesktop(options, options.demo ? engine::LaunchFunction([] { engine::startDemo(); })
                                                    : engine::LaunchFunction(launchGame));
}
