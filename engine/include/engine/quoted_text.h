// Text that came from outside (an argument, a value a player typed) as a
// message shows it: in double quotes, every byte outside printable ASCII
// written as \xNN and the quote and backslash escaped, so that an empty
// value shows as "" and a stray control character cannot reach a terminal.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` quoted and escaped: "" for empty text, "a\x1Bb" for a, ESC, b.
std::string quotedText(std::string_view text);

}  // namespace engine
