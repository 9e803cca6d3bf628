// The link a sky is shared by: the game's web page, which opens the sky
// given after "#sky=" (the desktop program takes the same code with --sky).
#pragma once

#include <string>
#include <string_view>

namespace skies {

/// The game's web link (a build setting) followed by "#sky=" and `code`.
std::string skyLink(std::string_view code);

}  // namespace skies
