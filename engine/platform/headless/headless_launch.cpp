// launch() lives apart so engine-only tests link without the game's start entry.
#include "engine/application.h"
#include "headless_runner.h"

namespace engine {

void HeadlessRunner::launch() {
    engine_start_entry(nullptr, nullptr);
    if (Application* app = Application::getInstance()) app->applicationDidFinishLaunching();
    launched_ = true;
}

}  // namespace engine
