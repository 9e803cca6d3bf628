/*
 * Turns a program's arguments into ShellOptions through a table of rows, each tying an option's
 * spelling and usage text to the function that applies its value. The table is built afresh for
 * each parse and each usage text, the shells' rows before the game's. Parsing first matches every
 * argument to a row and settles its value, then runs the rows' functions in the order given, so an
 * unknown option stops it before any function has run. The combination check and the game's own
 * start check come last, once all the settings are known.
 */
#include "shell_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "data_dir.h"
#include "engine/log.h"
#include "engine/quoted_text.h"
#include "script_driver.h"

namespace engine {

namespace {

using Value = AppOption::Value;

// One line of the table: what the option looks like and what it does.
struct OptionRow {
    std::string name;
    std::string alias;  // a second spelling ("-h"), not in the usage
    Value value = Value::None;
    std::string valueName;
    std::string help;
    // Runs only after every argument has been matched. To refuse, it returns false with `error`
    // filled in; `value` is empty for an option that takes none.
    std::function<bool(ShellOptions&, const std::string& value, std::string& error)> apply;
};

// Takes the whole text or nothing: for "12x" strtol stops at the x, so *end is not the terminator
// and the text is refused. `value` is written only on success, so a caller's default survives a
// refusal.
bool parseLong(const std::string& text, long& value, long minimum) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so a stale error would refuse a
    // good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum) return false;
    value = v;
    return true;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for the
// height, which parseLong refuses. Both sides must be at least 1, and w and h are set only when
// both are good.
bool parseWindow(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseLong(text.substr(0, x), lw, 1) || !parseLong(text.substr(x + 1), lh, 1)) return false;
    // The upper bound also keeps the casts to int below in range.
    if (lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// A row whose value is refused with `why` unless `read` takes it.
template <class Read>
OptionRow valued(std::string name, std::string valueName, std::string help, std::string why, Read read) {
    OptionRow row{std::move(name), "", Value::Required, std::move(valueName), std::move(help), nullptr};
    // `read` and `why` are captured by copy because the row outlives this call. An empty value
    // gets the bare reason, any other is quoted after it.
    row.apply = [read, why](ShellOptions& o, const std::string& v, std::string& error) {
        if (read(o, v)) return true;
        error = why + (v.empty() ? "" : ", not " + quotedText(v));
        return false;
    };
    return row;
}

OptionRow flag(std::string name, std::string help, std::function<void(ShellOptions&)> set) {
    OptionRow row{std::move(name), "", Value::None, "", std::move(help), nullptr};
    // The value can be ignored: takeValue has already refused one given with "=".
    row.apply = [set](ShellOptions& o, const std::string&, std::string&) {
        set(o);
        return true;
    };
    return row;
}

std::vector<OptionRow> shellRows(const AppDescription& app) {
    const std::string dataDir = defaultDataDir(app.dataFolderName);
    std::vector<OptionRow> rows;
    rows.push_back(flag("--help", "this text", [](ShellOptions& o) { o.answer = ShellOptions::Answer::Help; }));
    rows.back().alias = "-h";
    rows.push_back(flag("--version", "the game's version, one line",
                        [](ShellOptions& o) { o.answer = ShellOptions::Answer::Version; }));
    rows.push_back(
        valued("--data-dir", "DIR",
               "where progress is saved (default " + (dataDir.empty() ? "none: no home folder" : dataDir) + ")",
               "--data-dir needs a folder", [](ShellOptions& o, const std::string& v) {
                   o.dataDir = v;
                   return !v.empty();
               }));
    // The usage text and the refusal quote the size from a fresh ShellOptions, so they follow the
    // defaults in the header.
    const ShellOptions defaults;
    const std::string window = std::to_string(defaults.windowWidth) + "x" + std::to_string(defaults.windowHeight);
    rows.push_back(valued("--window", "WxH", "window size in pixels (default " + window + ")",
                          "--window wants WxH in pixels, e.g. " + window, [](ShellOptions& o, const std::string& v) {
                              o.windowGiven = true;
                              return parseWindow(v, o.windowWidth, o.windowHeight);
                          }));
    // The minimum of 1 means the -1 for "until closed" comes only from leaving the option out.
    rows.push_back(valued("--frames", "N", "run N frames, then exit", "--frames wants a number >= 1",
                          [](ShellOptions& o, const std::string& v) { return parseLong(v, o.frames, 1); }));
    rows.push_back(valued("--screenshot", "FILE", "save the last frame as PNG (not with --headless)",
                          "--screenshot needs a file name", [](ShellOptions& o, const std::string& v) {
                              o.screenshot = v;
                              return !v.empty();
                          }));
    // Built by hand rather than by valued(), since the reason for a refusal comes from fromFile,
    // which tells what is wrong with the file. The script is parsed here, so a malformed one is
    // refused before the game launches.
    OptionRow script{"--script", "", Value::Required, "FILE", "timed touches, keys and screenshots", nullptr};
    script.apply = [](ShellOptions& o, const std::string& v, std::string& error) {
        o.script = v;
        auto driver = ScriptDriver::fromFile(v, error);
        if (!driver) return false;
        o.drivers.push_back(std::move(driver));
        return true;
    };
    rows.push_back(std::move(script));
    rows.push_back(valued("--seed", "N", "seed of the random generator", "--seed wants a number",
                          [](ShellOptions& o, const std::string& v) {
                              o.seedGiven = true;
                              // The lowest long as minimum lets negative seeds through; only
                              // malformed or overflowing text is refused.
                              return parseLong(v, o.seed, std::numeric_limits<long>::min());
                          }));
    rows.push_back(flag("--headless", "no window: recording graphics and audio, fixed steps",
                        [](ShellOptions& o) { o.headless = true; }));
    return rows;
}

OptionRow gameRow(const AppOption& option) {
    OptionRow row{option.name, "", option.value, option.valueName, option.help, nullptr};
    row.apply = [option](ShellOptions& o, const std::string& v, std::string& error) {
        // `take` may be unset, and then any value passes. It runs before the driver is queued, so
        // a refused value queues none.
        if (option.take && !option.take(v, error)) {
            if (error.empty()) error = "bad value for " + option.name;
            return false;
        }
        if (option.startDriver) o.pendingDrivers.emplace_back(option.startDriver, v);
        if (option.windowless) o.headless = true;
        return true;
    };
    return row;
}

std::vector<OptionRow> optionTable(const AppDescription& app) {
    std::vector<OptionRow> rows = shellRows(app);
    for (const AppOption& option : app.options) rows.push_back(gameRow(option));
    return rows;
}

// Returns a pointer into `table`, good only while the table lives and does not grow. The first
// match wins, so a game's option that reuses a shell option's name is never reached. The
// empty-alias test keeps an empty argument from matching the rows without an alias.
const OptionRow* findRow(const std::vector<OptionRow>& table, const std::string& name) {
    for (const OptionRow& row : table)
        if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
    return nullptr;
}

// The row an argument names ("--seed=4" names --seed), or null.
const OptionRow* rowOf(const std::vector<OptionRow>& table, const std::string& arg) {
    // rfind at position 0 tests for the leading "--". Only such an argument is cut at "=", so a
    // value like "a=b" is looked up whole; with npos, substr keeps the entire text.
    const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    return findRow(table, arg.substr(0, eq));
}

// The value of the option at args[i] (advancing i past a value taken from the next argument). A next argument that
// names an option is that option, not a value; any other is an optional value too ("-1", ""), so that the refusal
// names the option it was given to.
bool takeValue(const std::vector<OptionRow>& table, const OptionRow& row, const std::vector<std::string>& args,
               size_t& i, bool inlined, std::string& value, std::string& error) {
    const bool nextIsValue = i + 1 < args.size() && !rowOf(table, args[i + 1]) && args[i + 1].rfind("--", 0) != 0;
    switch (row.value) {
        case Value::None:
            if (!inlined) return true;
            error = row.name + " takes no value";
            return false;
        case Value::Required:
            if (inlined) return true;
            // Unlike an optional value, a required one may start with "--" as long as it names no
            // option: "--seed --x" hands "--x" to the seed's own check, which refuses it.
            if (i + 1 >= args.size() || rowOf(table, args[i + 1])) {
                error = row.name + " needs a value (" + row.valueName + ")" +
                        (i + 1 < args.size() ? ", not the option " + quotedText(args[i + 1]) : "");
                return false;
            }
            value = args[++i];
            return true;
        case Value::Optional:
            if (!inlined && nextIsValue) {
                value = args[++i];
                // Marks the value as given, so the empty check below covers both ways of passing
                // it.
                inlined = true;
            }
            // Given, it says something: left out, the option has its default.
            if (inlined && value.empty()) {
                error = row.name + " wants " + row.valueName + " or no value, not \"\"";
                return false;
            }
            return true;
    }
    return false;
}

// What the options cannot ask for together.
bool checkCombination(const ShellOptions& o, std::string& error) {
    // Checked on the finished settings, so the order of the options does not matter and a game's
    // windowless option counts like --headless.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: a headless run draws no pixels";
        return false;
    }
    return true;
}

std::string usageLine(const OptionRow& row) {
    std::string left = "  " + row.name;
    if (row.value == Value::Required) left += " " + row.valueName;
    if (row.value == Value::Optional) left += " [" + row.valueName + "]";
    // Help texts start at column 22: "  --seed N" is 10 characters and gets 12 spaces. A left part
    // of 22 or more gets two spaces instead.
    const size_t column = 22;
    left += left.size() < column ? std::string(column - left.size(), ' ') : "  ";
    return left + row.help + "\n";
}

}  // namespace

bool parseShellOptions(const std::vector<std::string>& args, const AppDescription& app, ShellOptions& options,
                       std::string& error) {
    // Set before any option is applied, so that --data-dir replaces it.
    options.dataDir = defaultDataDir(app.dataFolderName);
    // `given` below points at these rows, so the table must stay alive and unchanged until they
    // have been applied.
    const std::vector<OptionRow> table = optionTable(app);
    // Every argument is read before any is applied: a mistake anywhere takes nothing (a game's option
    // may keep what it was given).
    std::vector<std::pair<const OptionRow*, std::string>> given;
    // takeValue also advances i when it uses up the next argument.
    for (size_t i = 0; i < args.size(); ++i) {
        const size_t eq = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
        const std::string name = args[i].substr(0, eq);
        std::string value = eq == std::string::npos ? "" : args[i].substr(eq + 1);
        const OptionRow* row = findRow(table, name);
        if (!row) {
            error = "unknown option " + quotedText(args[i]);
            return false;
        }
        if (!takeValue(table, *row, args, i, eq != std::string::npos, value, error)) {
            options.refusedOption = row->name;
            return false;
        }
        given.emplace_back(row, std::move(value));
    }
    // With a repeated option the last value stands: "--seed 1 --seed 2" leaves 2. Each --script
    // adds a driver of its own.
    for (const auto& [row, value] : given) {
        if (!row->apply(options, value, error)) {
            options.refusedOption = row->name;
            return false;
        }
    }
    if (!checkCombination(options, error)) return false;
    // --help and --version answer whatever the game could start.
    if (options.answer == ShellOptions::Answer::None && app.checkStart && !app.checkStart(error)) {
        options.cannotStart = true;
        return false;
    }
    return true;
}

int refuseOptions(const ShellOptions& options, const std::string& error, const std::string& program,
                  const AppDescription& app) {
    if (options.cannotStart) {
        // The message goes in as an argument, not as the format, because it can quote user text
        // that holds a percent sign.
        ENGINE_LOGE("shell", "%s", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s\n%s", error.c_str(), shellUsage(program, app).c_str());
    return 2;
}

std::string shellUsage(const std::string& program, const AppDescription& app) {
    std::string text = "usage: " + program + " [options]\n";
    for (const OptionRow& row : optionTable(app)) text += usageLine(row);
    return text;
}

std::string shellAnswer(const ShellOptions& options, const std::string& program, const AppDescription& app) {
    switch (options.answer) {
        case ShellOptions::Answer::None: return "";
        case ShellOptions::Answer::Help: return shellUsage(program, app);
        case ShellOptions::Answer::Version: return app.name + " " + app.version + "\n";
    }
    return "";
}

}  // namespace engine
