#include "headless_shell.h"

#include <string>

#include "data_dir_lock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "frame_plan.h"
#include "headless_runner.h"

namespace engine {

namespace {
const char* kTag = "headless";
}  // namespace

HeadlessSession::HeadlessSession(ShellOptions& options) : options_(options) {}

HeadlessSession::~HeadlessSession() {
    // Drivers may point into the game's scenes: they go first, then the engine, then the lock.
    plan_.reset();
    options_.drivers.clear();
    runner_.reset();
    lock_.reset();
}

int HeadlessSession::start(const AppDescription& app) {
    if (!options_.dataDir.empty()) {
        lock_ = std::make_unique<DataDirLock>(options_.dataDir);
        if (!lock_->held()) {
            ENGINE_LOGE(kTag, "%s", lock_->error().c_str());
            return 3;
        }
    }
    HeadlessOptions ho;
    ho.frameWidth = options_.windowWidth;
    ho.frameHeight = options_.windowHeight;
    ho.dataDir = options_.dataDir;
    ho.seed = options_.seedGiven ? options_.seed : 1;
    runner_ = std::make_unique<HeadlessRunner>(ho);
    FileUtils::getInstance()->setWritablePath(options_.dataDir);
    if (!runner_->launch(app)) return 1;
    plan_ = std::make_unique<FramePlan>(options_);
    plan_->startDrivers();
    if (!options_.screenshot.empty())
        ENGINE_LOGW(kTag, "headless runs draw no pixels: no screenshot \"%s\"", options_.screenshot.c_str());
    return -1;
}

int HeadlessSession::step() {
    for (auto& f : plan_->takeLate()) ENGINE_LOGW(kTag, "headless: no screenshot \"%s\"", f.c_str());
    for (auto& f : plan_->beforeFrame(frame_)) ENGINE_LOGW(kTag, "headless: no screenshot \"%s\"", f.c_str());
    runner_->step(1);
    // Nobody reads a program's recordings: keeping them would grow without bound.
    runner_->graphics().clear();
    runner_->audio().clear();
    int status = 0;
    return plan_->doneAfter(frame_++, status) ? status : -1;
}

int runHeadless(const AppDescription& app, ShellOptions& options) {
    HeadlessSession session(options);
    int status = session.start(app);
    while (status < 0) {
        status = session.step();
        // Without a window nothing else ends the run.
        if (status < 0 && options.frames <= 0 && options.drivers.empty()) {
            ENGINE_LOGW(kTag, "--headless without --frames or a driver runs one frame");
            status = 0;
        }
    }
    return status;
}

}  // namespace engine
