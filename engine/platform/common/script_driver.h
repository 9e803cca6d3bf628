// The --script input driver: timed touches, the back key and screenshots
// from a text file, one command per line:
//
//   # comment
//   <frame> down X Y      touch begins at (X, Y), design units
//   <frame> move X Y
//   <frame> up X Y
//   <frame> back          the back key (pressed and released)
//   <frame> screenshot FILE   (in double quotes when it holds spaces)
//   <frame> quit
//
// Frames are 0-based; commands run before their frame, in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/math.h"

namespace engine {

class ScriptDriver : public InputDriver {
public:
    struct Command {
        uint64_t frame = 0;
        enum class Kind { Down, Move, Up, Back, Screenshot, Quit } kind = Kind::Quit;
        Vec2 point;
        std::string file;
    };

    /// Parses script text; false with `error` ("line N: ...") on the first bad line.
    static bool parse(const std::string& text, std::vector<Command>& commands, std::string& error);
    /// Reads and parses `file`; null with `error` naming the file when it is missing or malformed.
    static std::unique_ptr<ScriptDriver> fromFile(const std::string& file, std::string& error);

    explicit ScriptDriver(std::vector<Command> commands);
    void beforeFrame(uint64_t frame) override;
    bool finished() const override { return next_ >= commands_.size(); }

private:
    std::vector<Command> commands_;
    size_t next_ = 0;
    bool touching_ = false;
};

}  // namespace engine
