// Command-line options every shell understands (window, frames, scripts,
// screenshots, seed, data directory) plus the registered input drivers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/driver.h"

namespace engine {

struct ShellOptions {
    std::string dataDir;       // where progress is saved
    int windowWidth = 640;     // pixels
    int windowHeight = 1136;   // pixels
    bool windowGiven = false;  // --window was passed (else the default may shrink to fit the screen)
    long frames = -1;          // frames to run; -1 = until closed
    std::string screenshot;    // PNG of the last frame
    std::string script;        // timed input file
    bool seedGiven = false;
    long seed = 0;          // for srand48
    bool headless = false;  // no window: recording back ends, fixed steps
    bool help = false;
    /// Drivers named on the command line (--script is made while parsing).
    std::vector<std::unique_ptr<InputDriver>> drivers;
    /// Registered drivers asked for, made once the game has launched (they may read its state).
    std::vector<std::pair<DriverFactory, std::string>> pendingDrivers;
};

/// Parses the arguments (drivers are created here); false with `error` on a bad one.
/// The data directory defaults to defaultDataDir(dataFolder).
bool parseShellOptions(int argc, char** argv, const std::string& dataFolder, ShellOptions& options, std::string& error);

/// The usage text, including the registered driver options.
std::string shellUsage(const char* program, const std::string& dataFolder);

}  // namespace engine
