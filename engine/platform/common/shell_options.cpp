#include "shell_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app_launch.h"
#include "script_driver.h"

namespace engine {

namespace {

bool parseLong(const std::string& text, long& value, long minimum) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum) return false;
    value = v;
    return true;
}

bool parseWindow(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseLong(text.substr(0, x), lw, 1) || !parseLong(text.substr(x + 1), lh, 1)) return false;
    if (lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

bool parseShellOptions(int argc, char** argv, const std::string& dataFolder, ShellOptions& options,
                       std::string& error) {
    options.dataDir = defaultDataDir(dataFolder);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            options.dataDir = v;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            if (!parseWindow(v, options.windowWidth, options.windowHeight)) {
                error = "--window wants WxH in pixels, e.g. 640x1136, not \"" + v + "\"";
                return false;
            }
            options.windowGiven = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!parseLong(v, options.frames, 1)) {
                error = "--frames wants a number >= 1";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return false;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
            auto driver = ScriptDriver::fromFile(options.script);
            if (!driver) {
                error = "unusable script \"" + options.script + "\"";
                return false;
            }
            options.drivers.push_back(std::move(driver));
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseLong(v, options.seed, std::numeric_limits<long>::min())) {
                error = "--seed wants a number";
                return false;
            }
            options.seedGiven = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else {
            bool known = false;
            for (const auto& d : registeredInputDrivers()) {
                if (d.option != arg) continue;
                known = true;
                std::string argument;
                if (d.takesArgument && !value(argument)) return false;
                options.pendingDrivers.emplace_back(d.factory, argument);
                break;
            }
            if (!known) {
                error = "unknown option " + arg;
                return false;
            }
        }
    }
    return true;
}

std::string shellUsage(const char* program, const std::string& dataFolder) {
    std::string text = std::string("usage: ") + program +
                       " [options]\n"
                       "  --data-dir DIR      where progress is saved (default " +
                       defaultDataDir(dataFolder) +
                       ")\n"
                       "  --window WxH        window size in pixels (default 640x1136)\n"
                       "  --frames N          run N frames, then exit\n"
                       "  --screenshot FILE   save the last frame as PNG\n"
                       "  --script FILE       timed touches, keys and screenshots\n"
                       "  --seed N            seed of the random generator\n"
                       "  --headless          no window: recording graphics and audio, fixed steps\n";
    for (const auto& d : registeredInputDrivers()) text += "  " + d.option + (d.takesArgument ? " VALUE" : "") + "\n";
    return text;
}

}  // namespace engine
