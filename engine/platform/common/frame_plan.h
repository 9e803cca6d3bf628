// What both desktop loops do around each frame: the input drivers, the
// frame count and the screenshot requests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "shell_options.h"

namespace engine {

// What every loop does around a frame: drivers, frame count, screenshots.
class FramePlan {
public:
    explicit FramePlan(ShellOptions& options) : options_(options) {}

    /// Makes the drivers that waited for the launch.
    void startDrivers() {
        for (auto& [factory, argument] : options_.pendingDrivers) {
            auto driver = factory(argument);
            if (driver)
                options_.drivers.push_back(std::move(driver));
            else
                ENGINE_LOGE("desktop", "an input driver could not start");
        }
        options_.pendingDrivers.clear();
    }

    /// Runs the drivers before `frame`; returns the screenshot files wanted of it.
    std::vector<std::string> beforeFrame(uint64_t frame) {
        std::vector<std::string> files;
        for (auto& d : options_.drivers) {
            if (d->finished()) continue;
            d->beforeFrame(frame);
            for (auto& f : d->takeScreenshotRequests()) files.push_back(f);
        }
        return files;
    }

    bool isLastFrame(uint64_t frame) const {
        return options_.frames > 0 && frame + 1 >= static_cast<uint64_t>(options_.frames);
    }

    /// True when the run is over after `frame`; sets the exit status. A run
    /// cut short (frame count, director end) while a driver is still busy
    /// fails: the driver did not get to say whether it succeeded.
    bool doneAfter(uint64_t frame, int& status) {
        for (auto& d : options_.drivers) {
            for (auto& f : d->takeScreenshotRequests()) lateScreenshots_.push_back(f);
        }
        if (isLastFrame(frame) || Director::getInstance()->isEnded()) {
            for (auto& d : options_.drivers) {
                if (d->finished()) {
                    if (d->exitCode() != 0) status = d->exitCode();
                } else {
                    ENGINE_LOGE("shell", "the run ended after frame %llu with an input driver unfinished",
                                static_cast<unsigned long long>(frame));
                    status = 1;
                }
            }
            return true;
        }
        if (options_.drivers.empty()) return false;
        for (auto& d : options_.drivers)
            if (!d->finished()) return false;
        for (auto& d : options_.drivers)
            if (d->exitCode() != 0) status = d->exitCode();
        return true;
    }

    /// Requests made after the frame ran (taken with the next one).
    std::vector<std::string> takeLate() { return std::exchange(lateScreenshots_, {}); }

private:
    ShellOptions& options_;
    std::vector<std::string> lateScreenshots_;
};

}  // namespace engine
