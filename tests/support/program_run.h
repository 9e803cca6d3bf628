// Running the game's program as a shell would, with SDL's dummy audio, and
// what it said and how it ended: for the tests of a whole program run.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct ProgramOutcome {
    int status = -1;     // the exit status; -1 when it did not exit
    std::string output;  // what it printed: stdout, and stderr too unless left out
};

/// Runs `program` with `args` (words as a shell reads them); `withErrors` false keeps stderr out of the output.
inline ProgramOutcome runProgram(const std::string& program, const std::string& args, bool withErrors = true) {
    ProgramOutcome o;
    const std::string command =
        "SDL_AUDIODRIVER=dummy " + program + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.output.append(buffer, n);
    const int raw = pclose(pipe);
    if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
    return o;
}

}  // namespace test_support
