/*
 * Reads a text script of timed input commands and replays it into the director's event dispatcher.
 * Parsing goes line by line and stops at the first bad one, with its number in the error. The
 * commands end up sorted by frame, which the replay depends on: beforeFrame moves the cursor
 * `next_` forward through them and never looks back. A command's `name` field holds a key code for
 * a key and an index into the script's `names` for a screenshot.
 */
#include "script_driver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/director.h"
#include "engine/event.h"
#include "key_table.h"

namespace engine {

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its '\n', at most kMaxScriptLine bytes; a longer one is
// not read on (its first bytes stay in `line`).
LineRead readLine(std::streambuf& in, std::string& line) {
    line.clear();
    // sbumpc returns an int, so a 0xFF byte stays distinct from the end of the input.
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        if (c == '\n') return LineRead::Line;
        // Tested before the byte is added, so a line of exactly kMaxScriptLine bytes still passes
        // and memory stays bounded on a file without newlines.
        if (line.size() == kMaxScriptLine) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line without '\n' still counts as a line; nothing after the final '\n' is the end.
    return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

bool ScriptDriver::parse(std::istream& in, Script& script, std::string& error) {
    // Anything the caller had in `script` is dropped; after a failure it holds the commands read
    // before the bad line.
    script = {};
    std::string line;
    uint64_t number = 0;
    std::streambuf* buffer = in.rdbuf();
    for (LineRead read; buffer && (read = readLine(*buffer, line)) != LineRead::End;) {
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Comes before the length check so that a binary file, which often has no newline for a
        // long stretch, is reported as not being text.
        if (line.find('\0') != std::string::npos) return fail("a NUL byte (the script is not text)");
        if (read == LineRead::TooLong) return fail("longer than " + std::to_string(kMaxScriptLine) + " bytes");
        size_t hash = line.find('#');
        // The cut ignores quotes, so a screenshot's file name cannot contain '#'.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameWord, verb;
        if (!(words >> frameWord)) continue;  // blank or comment
        Command c;
        try {
            size_t used = 0;
            // stoull accepts a minus sign and wraps, so "-1" would otherwise become the largest
            // frame number.
            if (frameWord.empty() || frameWord[0] == '-') return fail("frame must be a number >= 0");
            c.frame = std::stoull(frameWord, &used);
            // stoull stops at the first character that is no digit: "12abc" gives 12 with `used`
            // at 2 of 5, and is refused here. Words with no leading number and values too large
            // throw instead.
            if (used != frameWord.size()) return fail("frame must be a number >= 0");
        } catch (const std::exception&) {
            return fail("frame must be a number >= 0");
        }
        if (!(words >> verb)) return fail("command missing after the frame");
        if (verb == "down" || verb == "move" || verb == "up") {
            c.kind = verb == "down" ? Command::Kind::Down : verb == "move" ? Command::Kind::Move : Command::Kind::Up;
            if (!(words >> c.point.x >> c.point.y)) return fail(verb + " needs X and Y");
        } else if (verb == "back") {
            c.kind = Command::Kind::Back;
        } else if (verb == "key") {
            // The names the desktop's key table takes, so a script presses keys as a keyboard does.
            std::string name;
            if (!(words >> name)) return fail("key needs a name (Tab, Enter, Space, Escape, Up, Down, Left, Right)");
            const bool shift = name.rfind("shift+", 0) == 0;
            const std::string bare = shift ? name.substr(6) : name;
            // "shift+Tab" is looked up as "Tab" with shift, giving KEY_TAB with KEY_SHIFT set. The
            // command flag is always false, so a script cannot send the undo chord and "Z" is an
            // unknown key.
            const int code = keyCodeForName(bare, false, shift);
            if (code == KEY_NONE) return fail("unknown key \"" + name + "\"");
            c.kind = Command::Kind::Key;
            c.name = static_cast<uint32_t>(code);
        } else if (verb == "screenshot") {
            c.kind = Command::Kind::Screenshot;
            // A name in double quotes may hold spaces; an empty one names no file.
            std::string file;
            if (!(words >> std::quoted(file)) || file.empty()) return fail("screenshot needs a file name");
            // The index is stored in 32 bits, so the list may not outgrow them.
            if (script.names.size() == UINT32_MAX) return fail("too many screenshots");
            c.name = static_cast<uint32_t>(script.names.size());
            script.names.push_back(std::move(file));
        } else if (verb == "quit") {
            c.kind = Command::Kind::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        std::string extra;
        // Leftover words fail the line, so "back 5" is an error and not a silent "back".
        if (words >> extra) return fail("unexpected \"" + extra + "\"");
        script.commands.push_back(c);
    }
    // Lines need not be in frame order; ties keep the file's order. A script
    // in order, as most are, is not copied for the sort.
    const auto byFrame = [](const Command& a, const Command& b) { return a.frame < b.frame; };
    // beforeFrame stops at the first command that lies in the future, so one out of order would
    // hold up those behind it.
    if (!std::is_sorted(script.commands.begin(), script.commands.end(), byFrame))
        std::stable_sort(script.commands.begin(), script.commands.end(), byFrame);
    return true;
}

bool ScriptDriver::parse(const std::string& text, Script& script, std::string& error) {
    std::istringstream in(text);
    return parse(in, script, error);
}

std::unique_ptr<ScriptDriver> ScriptDriver::fromFile(const std::string& file, std::string& error) {
    // A folder opens as a stream that reads nothing; a pipe would wait for a writer.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "no script \"" + file + "\"";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "script \"" + file + "\" is not a file";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script \"" + file + "\"";
        return nullptr;
    }
    Script script;  // an empty script has no commands: not an error
    if (!parse(in, script, error)) {
        error = "script \"" + file + "\", " + error;
        return nullptr;
    }
    return std::make_unique<ScriptDriver>(std::move(script));
}

ScriptDriver::ScriptDriver(Script script) : script_(std::move(script)) {}

void ScriptDriver::beforeFrame(uint64_t frame) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const std::vector<Command>& commands = script_.commands;
    // Using <= and not == means commands for frames that were passed over still run: at frame 10,
    // one written for frame 7 is sent now.
    while (next_ < commands.size() && commands[next_].frame <= frame) {
        const Command& c = commands[next_++];
        switch (c.kind) {
            case Command::Kind::Down:
                // A second down without an up ends the first touch: one finger only.
                if (touching_) events->dispatchTouchEnded(0, c.point);
                // Always finger 0; `touching_` keeps began and ended paired, so a move or an up
                // without a down sends nothing.
                events->dispatchTouchBegan(0, c.point);
                touching_ = true;
                break;
            case Command::Kind::Move:
                if (touching_) events->dispatchTouchMoved(0, c.point);
                break;
            case Command::Kind::Up:
                if (touching_) events->dispatchTouchEnded(0, c.point);
                touching_ = false;
                break;
            case Command::Kind::Back:
                // Press and release go out in the same frame, so a script cannot hold a key down.
                events->dispatchKeyPressed(KEY_BACK);
                events->dispatchKeyReleased(KEY_BACK);
                break;
            case Command::Kind::Key:
                events->dispatchKeyPressed(static_cast<int>(c.name));
                events->dispatchKeyReleased(static_cast<int>(c.name));
                break;
            case Command::Kind::Screenshot: requestScreenshot(script_.file(c)); break;
            // Moving the cursor to the end drops whatever follows, including later commands on
            // this same frame.
            case Command::Kind::Quit: next_ = commands.size(); return;
        }
    }
}

}  // namespace engine
