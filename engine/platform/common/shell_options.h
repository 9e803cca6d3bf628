// The command line of every shell: one table holds the shells' own options
// and those the game's description adds (AppOption), and serves both to
// parse the arguments and to print the usage. An option sets one of the
// settings below, starts an input driver, hands its value to the game, or
// answers at once and ends the program (--help, --version).
//
// A value follows its option as the next argument, or after "=" ("--seed=4").
// A next argument that names an option is never a value: a required value is
// then missing, and an optional one left out. An optional value is taken
// after "=", or from a next argument that does not start with "--"; given,
// it may not be empty.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app_description.h"
#include "engine/driver.h"
#include "engine/view.h"

namespace engine {

struct ShellOptions {
    std::string dataDir;                                            // where progress is saved
    int windowWidth = static_cast<int>(kDefaultFrameSize.width);    // pixels
    int windowHeight = static_cast<int>(kDefaultFrameSize.height);  // pixels
    bool windowGiven = false;  // --window was passed (else the default may shrink to fit the screen)
    long frames = -1;          // frames to run; -1 = until closed
    std::string screenshot;    // PNG of the last frame
    std::string script;        // timed input file
    bool seedGiven = false;
    long seed = 0;          // for srand48
    bool headless = false;  // no window: recording back ends, fixed steps
    /// An option that answers at once: the program prints the answer and exits 0.
    enum class Answer { None, Help, Version } answer = Answer::None;
    /// Drivers named on the command line (--script is made while parsing).
    std::vector<std::unique_ptr<InputDriver>> drivers;
    /// The game's drivers asked for, with their values; made once the game
    /// has launched (they may read its state).
    std::vector<std::pair<DriverFactory, std::string>> pendingDrivers;
    /// Set when the options were refused because the game cannot start as they ask
    /// (AppDescription::checkStart), not because they are bad.
    bool cannotStart = false;
    /// After a refusal: the option whose value was refused ("--sky"); "" for any other mistake.
    std::string refusedOption;
};

/// Parses `args` (the program's name left out) with the options of the
/// shells and of `app`, then asks `app.checkStart`; false with `error` at the
/// first bad option, a bad combination, or a start the game cannot make
/// (`cannotStart` set). The data directory defaults to defaultDataDir(app.dataFolderName).
bool parseShellOptions(const std::vector<std::string>& args, const AppDescription& app, ShellOptions& options,
                       std::string& error);

/// What a program does with options parseShellOptions refused: one line when
/// the game cannot start as asked (status 1), else the error and the usage
/// (status 2, a bad option); returns the status.
int refuseOptions(const ShellOptions& options, const std::string& error, const std::string& program,
                  const AppDescription& app);

/// The usage: every option of the table, one line each.
std::string shellUsage(const std::string& program, const AppDescription& app);

/// What an answering option prints (the usage, or "<name> <version>"); "" when none was given.
std::string shellAnswer(const ShellOptions& options, const std::string& program, const AppDescription& app);

}  // namespace engine
