// The window's icon, so task bars and window lists show the game's: the
// 64-pixel PNG of the hicolor icon theme named after the program, found from
// the program's own place like its files (asset_location.h):
//
//   <prefix>/games/<name>  ->  <prefix>/share/icons/hicolor/64x64/apps/<name>.png   installed
//   <folder>/<name>        ->  <folder>/icons/hicolor/64x64/apps/<name>.png         a build tree (a link)
//
// No icon found leaves the window manager's default, with a line in the debug log.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

/// The icon for a program at `binary` named `name`: the first of the two places that holds one, or empty.
std::string windowIconFile(const std::string& binary, const std::string& name);

/// Gives `window` the icon named `name`, when one is found.
void setWindowIcon(SDL_Window* window, const std::string& name);

}  // namespace engine
