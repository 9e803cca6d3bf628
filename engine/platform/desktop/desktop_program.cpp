/*
 * Takes one run from command line to exit status: each stage before the shells can end the program
 * early, and a run that passes them all returns its shell's status.
 */
#include "desktop_program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "asset_location.h"
#include "desktop_shell.h"
#include "engine/log.h"
#include "headless_shell.h"
#include "shell_options.h"
#include "start_failure.h"
#include "stop_request.h"

namespace engine {

int runDesktopProgram(AppDescription app, int argc, char** argv) {
    installStopSignals();
    const std::string program = argc > 0 ? argv[0] : app.name;
    ShellOptions options;
    std::string error;
    // With argc 0 there is no program name to skip, so both ends of the range are argv and the
    // list is empty.
    if (!parseShellOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), app, options, error))
        return refuseOptions(options, error, program, app);
    if (options.answer != ShellOptions::Answer::None) {
        std::fputs(shellAnswer(options, program, app).c_str(), stdout);
        return 0;
    }
    // A root that is already set skips the search.
    if (app.shipsFiles && app.assetRoot.empty()) {
        app.assetRoot = findAssetRoot(programPath(), app.name, error);
        if (app.assetRoot.empty()) {
            ENGINE_LOGE("shell", "%s", error.c_str());
            showStartFailure(options, app.title, app.title + " cannot start: " + error);
            return 1;
        }
    }
    return options.headless ? runHeadless(app, options) : runDesktop(app, options);
}

}  // namespace engine
