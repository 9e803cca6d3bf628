#include "headless_shell.h"

#include <string>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "frame_plan.h"
#include "headless_runner.h"

namespace engine {

namespace {
const char* kTag = "headless";
}  // namespace

int runHeadless(const AppDescription& app, ShellOptions& options) {
    HeadlessOptions ho;
    ho.frameWidth = options.windowWidth;
    ho.frameHeight = options.windowHeight;
    ho.dataDir = options.dataDir;
    ho.seed = options.seedGiven ? options.seed : 1;
    int status = 0;
    {
        HeadlessRunner runner(ho);
        FileUtils::getInstance()->setWritablePath(options.dataDir);
        if (!runner.launch(app)) return 1;
        FramePlan plan(options);
        plan.startDrivers();
        if (!options.screenshot.empty())
            ENGINE_LOGW(kTag, "headless runs draw no pixels: no screenshot \"%s\"", options.screenshot.c_str());
        for (uint64_t frame = 0;; ++frame) {
            for (auto& f : plan.takeLate()) ENGINE_LOGW(kTag, "headless: no screenshot \"%s\"", f.c_str());
            for (auto& f : plan.beforeFrame(frame)) ENGINE_LOGW(kTag, "headless: no screenshot \"%s\"", f.c_str());
            runner.step(1);
            if (plan.doneAfter(frame, status)) break;
            // Without a window nothing else ends the run.
            if (options.frames <= 0 && options.drivers.empty()) {
                ENGINE_LOGW(kTag, "--headless without --frames or a driver runs one frame");
                break;
            }
        }
        options.drivers.clear();
    }
    return status;
}

}  // namespace engine
