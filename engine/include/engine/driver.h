// Input drivers: something that feeds touches and keys frame by frame in
// place of a player (a recorded script, the autoplayer). The shells ask the
// driver before every frame; a game offers its own drivers as options of its
// AppDescription (engine/app_description.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class InputDriver {
public:
    virtual ~InputDriver() = default;
    /// Called before frame `frame` (0-based) runs; may dispatch input or ask
    /// for a screenshot.
    virtual void beforeFrame(uint64_t frame) = 0;
    /// True once the driver has nothing more to do; the shell then exits.
    virtual bool finished() const = 0;
    /// Exit status the shell returns once finished (0 = success).
    virtual int exitCode() const { return 0; }
    /// Screenshot file names requested for the frame just run (then cleared).
    std::vector<std::string> takeScreenshotRequests() { return std::exchange(screenshots_, {}); }

protected:
    void requestScreenshot(const std::string& file) { screenshots_.push_back(file); }

private:
    std::vector<std::string> screenshots_;
};

/// Makes a driver from its option's value ("" when the option has none).
using DriverFactory = std::function<std::unique_ptr<InputDriver>(const std::string& value)>;

}  // namespace engine
