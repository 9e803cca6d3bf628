/*
 * Reads a text script of timed input commands and plays it into the engine frame by frame.
 * fromFile checks and loads the file, parse turns it into commands sorted by frame, and
 * beforeFrame runs those that have come due. next_ marks the first command not yet run and moves
 * only forward, so a command runs at most once; touching_ remembers whether a scripted touch is
 * open.
 */
#include "script_driver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/director.h"
#include "engine/event.h"

namespace engine {

// Stops at the first bad line and puts its number in error; commands may then still hold the lines
// read before it.
bool ScriptDriver::parse(const std::string& text, std::vector<Command>& commands, std::string& error) {
    commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(number) + ": a NUL byte (the script is not text)";
            return false;
        }
        // Comments are cut before any word is read, so a # inside a quoted file name starts one
        // too.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameWord, verb;
        if (!(words >> frameWord)) continue;  // blank or comment
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        Command c;
        try {
            size_t used = 0;
            // stoull would accept "-1" and wrap it round to a huge number, so a minus sign is
            // refused first.
            if (frameWord.empty() || frameWord[0] == '-') return fail("frame must be a number >= 0");
            c.frame = std::stoull(frameWord, &used);
            // stoull stops at the first character that is not a digit: "12x" gives 12 with used at
            // 2 of 3 characters, and is refused. A number too large throws and ends in the same
            // message.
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
        } else if (verb == "screenshot") {
            c.kind = Command::Kind::Screenshot;
            // A name in double quotes may hold spaces; an empty one names no file.
            if (!(words >> std::quoted(c.file)) || c.file.empty()) return fail("screenshot needs a file name");
        } else if (verb == "quit") {
            c.kind = Command::Kind::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        std::string extra;
        // Leftover words are an error: "up 5 5 7" fails here on the 7.
        if (words >> extra) return fail("unexpected \"" + extra + "\"");
        commands.push_back(c);
    }
    // Lines need not be in frame order; ties keep the file's order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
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
    std::ostringstream text;
    text << in.rdbuf();  // an empty script inserts nothing: not an error
    std::vector<Command> commands;
    if (!parse(text.str(), commands, error)) {
        error = "script \"" + file + "\", " + error;
        return nullptr;
    }
    return std::make_unique<ScriptDriver>(std::move(commands));
}

ScriptDriver::ScriptDriver(std::vector<Command> commands) : commands_(std::move(commands)) {}

void ScriptDriver::beforeFrame(uint64_t frame) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Comparing with <= lets commands for frames that were passed over run late instead of
    // blocking the rest: if the first call is for frame 5, commands for frames 2 and 5 both run,
    // in that order.
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        const Command& c = commands_[next_++];
        switch (c.kind) {
            case Command::Kind::Down:
                // A second down without an up ends the first touch: one finger only.
                if (touching_) events->dispatchTouchEnded(0, c.point);
                events->dispatchTouchBegan(0, c.point);
                touching_ = true;
                break;
            case Command::Kind::Move:
                // Without an open touch a move, like an up, sends nothing, so the engine gets no
                // move or end that lacks a beginning.
                if (touching_) events->dispatchTouchMoved(0, c.point);
                break;
            case Command::Kind::Up:
                if (touching_) events->dispatchTouchEnded(0, c.point);
                touching_ = false;
                break;
            case Command::Kind::Back:
                events->dispatchKeyPressed(KEY_BACK);
                events->dispatchKeyReleased(KEY_BACK);
                break;
            case Command::Kind::Screenshot: requestScreenshot(c.file); break;
            // Jumps past the last command, so nothing sorted after the quit runs, not even a
            // command for the same frame.
            case Command::Kind::Quit: next_ = commands_.size(); return;
        }
    }
}

}  // namespace engine
