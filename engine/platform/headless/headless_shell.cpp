#include "headless_shell.h"

#include <string>

#include "data_dir.h"
#include "engine/log.h"
#include "frame_plan.h"
#include "headless_runner.h"

namespace engine {

namespace {
const char* kTag = "headless";
}  // namespace

HeadlessSession::HeadlessSession(ShellOptions& options) : options_(options) {}

HeadlessSession::~HeadlessSession() { finish(-1); }

int HeadlessSession::start(const AppDescription& app, void* env, void* thiz) {
    // Before anything else: a second copy touches nothing.
    auto lock = std::make_unique<DataDirLock>(options_.dataDir);
    if (!lock->held()) {
        ENGINE_LOGE(kTag, "%s", lock->error().c_str());
        return lock->exitStatus();
    }
    HeadlessOptions ho;
    ho.frameWidth = options_.windowWidth;
    ho.frameHeight = options_.windowHeight;
    ho.dataDir = options_.dataDir;
    ho.seed = options_.seedGiven ? options_.seed : 1;
    runner_ = std::make_unique<HeadlessRunner>(ho, std::move(lock));
    if (!runner_->launch(app, env, thiz)) return finish(1);
    plan_ = std::make_unique<FramePlan>(options_);
    plan_->startDrivers();
    return -1;
}

int HeadlessSession::step() {
    // No pixels to save: each screenshot asked for fails the run, by name.
    auto refuse = [this](const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            ENGINE_LOGE(kTag, "no screenshot \"%s\": a headless run draws no pixels", f.c_str());
            plan_->screenshotFailed();
        }
    };
    refuse(plan_->takeLate());
    refuse(plan_->beforeFrame(frame_));
    runner_->step(1);
    // Nobody reads a program's recordings: keeping them would grow without bound.
    runner_->graphics().clear();
    runner_->audio().clear();
    int status = 0;
    return plan_->doneAfter(frame_++, status) ? status : -1;
}

int HeadlessSession::finish(int status) {
    // Drivers may point into the game's scenes: they go first.
    plan_.reset();
    options_.drivers.clear();
    if (!runner_) return status;
    const int lost = runner_->finish();
    runner_.reset();
    return status > 0 ? status : lost;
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
    return session.finish(status);
}

}  // namespace engine
