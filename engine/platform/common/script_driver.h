// The --script input driver: timed touches, the back key and screenshots
// from a text file, one command per line:
//
//   # comment
//   <frame> down X Y      touch begins at (X, Y), design units
//   <frame> move X Y
//   <frame> up X Y
//   <frame> back          the back key (pressed and released)
//   <frame> key NAME      a key pressed and released: Tab, Enter, Space, Escape,
//                         Up, Down, Left, Right, or shift+ one of them
//   <frame> screenshot FILE   (in double quotes when it holds spaces)
//   <frame> quit
//
// Frames are 0-based; commands run before their frame, in file order.
// A file is read as a stream, a line at a time: a line longer than
// kMaxScriptLine is refused, and what is kept is the commands (24 bytes
// each, screenshot names apart), never the file's text, so a huge or
// endless file costs no more memory than its commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/math.h"

namespace engine {

/// The longest script line, in bytes (room for a screenshot path of PATH_MAX).
inline constexpr size_t kMaxScriptLine = 8192;

class ScriptDriver : public InputDriver {
public:
    struct Command {
        uint64_t frame = 0;
        Vec2 point;
        uint32_t name = 0;  // a screenshot's: its index in Script::names; a key's: its code
        enum class Kind : uint8_t { Down, Move, Up, Back, Key, Screenshot, Quit } kind = Kind::Quit;
    };
    static_assert(sizeof(Command) == 24, "kept compact: a script may hold millions");
    /// A parsed script: its commands in frame order and the screenshots' file names.
    struct Script {
        std::vector<Command> commands;
        std::vector<std::string> names;
        const std::string& file(const Command& c) const { return names[c.name]; }
    };

    /// Parses script text as read from `in`; false with `error` ("line N: ...") on the first bad line.
    static bool parse(std::istream& in, Script& script, std::string& error);
    static bool parse(const std::string& text, Script& script, std::string& error);
    /// Reads and parses `file`; null with `error` naming the file when it is missing or malformed.
    static std::unique_ptr<ScriptDriver> fromFile(const std::string& file, std::string& error);

    explicit ScriptDriver(Script script);
    void beforeFrame(uint64_t frame) override;
    bool finished() const override { return next_ >= script_.commands.size(); }

private:
    Script script_;
    size_t next_ = 0;
    bool touching_ = false;
};

}  // namespace engine
