/*
 * Runs the input drivers around a loop's frames and decides when the run is over and with what
 * exit status. startDrivers comes first, then beforeFrame and doneAfter around each frame;
 * screenshot file names come out of beforeFrame and takeLate. The drivers live in the options the
 * plan refers to, so those options must outlive it.
 */
#include "frame_plan.h"

#include <utility>

#include "engine/director.h"
#include "engine/log.h"
#include "stop_request.h"

namespace engine {

namespace {
const char* kTag = "shell";
}  // namespace

void FramePlan::startDrivers() {
    for (auto& [factory, value] : options_.pendingDrivers) {
        auto driver = factory(value);
        if (driver)
            options_.drivers.push_back(std::move(driver));
        else
            ENGINE_LOGE(kTag, "an input driver could not start");
    }
    options_.pendingDrivers.clear();
}

std::vector<std::string> FramePlan::beforeFrame(uint64_t frame) {
    std::vector<std::string> files;
    for (auto& d : options_.drivers) {
        if (d->finished()) continue;
        d->beforeFrame(frame);
        for (auto& f : d->takeScreenshotRequests()) files.push_back(f);
    }
    return files;
}

std::vector<std::string> FramePlan::takeLate() { return std::exchange(lateScreenshots_, {}); }

bool FramePlan::isLastFrame(uint64_t frame) const {
    // Frames count from 0, so with a limit of 10 frame 9 is the last; a limit of 0 or less means
    // none.
    return options_.frames > 0 && frame + 1 >= static_cast<uint64_t>(options_.frames);
}

bool FramePlan::anyDriverBusy() const {
    for (const auto& d : options_.drivers)
        if (!d->finished()) return true;
    return false;
}

// The last failing driver's status, else 0; 1 for a screenshot not written.
int FramePlan::finishedStatus() const {
    int status = 0;
    for (const auto& d : options_.drivers)
        if (d->exitCode() != 0) status = d->exitCode();
    return status == 0 && screenshotFailed_ ? 1 : status;
}

bool FramePlan::doneAfter(uint64_t frame, int& status) {
    // beforeFrame skips a finished driver, so a request left by one that has just finished would
    // be lost if it were not gathered here, before any return.
    for (auto& d : options_.drivers)
        for (auto& f : d->takeScreenshotRequests()) lateScreenshots_.push_back(f);
    if (stopRequested()) {
        status = endedFromOutside(frame + 1);
        return true;
    }
    const bool cutShort = isLastFrame(frame) || Director::getInstance()->isEnded();
    // Without drivers only the frame limit, the director or a stop request ends the run; with
    // them, it also ends once none is busy.
    if (!cutShort && (options_.drivers.empty() || anyDriverBusy())) return false;
    if (anyDriverBusy()) {
        // The driver did not get to say whether it succeeded.
        ENGINE_LOGE(kTag, "the run ended after frame %llu with an input driver unfinished",
                    static_cast<unsigned long long>(frame));
        status = 1;
        return true;
    }
    status = finishedStatus();
    return true;
}

int FramePlan::endedFromOutside(uint64_t framesRun) {
    const auto shown = static_cast<unsigned long long>(framesRun);
    if (anyDriverBusy()) {
        ENGINE_LOGE(kTag, "stopped after %llu frames with an input driver unfinished", shown);
        return 1;
    }
    // With a limit of 100, a stop after frame 49 has run 50 frames and fails; one after frame 99
    // has run all 100 and does not fail here.
    if (options_.frames > 0 && framesRun < static_cast<uint64_t>(options_.frames)) {
        ENGINE_LOGE(kTag, "stopped after %llu of %ld frames", shown, options_.frames);
        return 1;
    }
    return finishedStatus();
}

}  // namespace engine
