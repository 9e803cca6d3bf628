#include "desktop_program.h"

#include <cstdio>
#include <string>

#include "desktop_shell.h"
#include "headless_shell.h"

namespace engine {

int runDesktopProgram(const AppDescription& app, int argc, char** argv) {
    ShellOptions options;
    std::string error;
    if (!parseShellOptions(argc, argv, app.dataFolderName, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), shellUsage(argv[0], app.dataFolderName).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(shellUsage(argv[0], app.dataFolderName).c_str(), stdout);
        return 0;
    }
    return options.headless ? runHeadless(app, options) : runDesktop(app, options);
}

}  // namespace engine
