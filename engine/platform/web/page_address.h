// The game's options from the page's address (address_options.h): read
// once, then replaced by the page's plain address, so that a reload or a
// bookmark starts the game as usual.
#pragma once

#include <string>

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine::web {

/// The options the address asks for. When any is refused, none is taken,
/// `refused` says why (for the console) and `words` what the player is told;
/// else both are "".
ShellOptions readPageAddress(const AppDescription& app, std::string& refused, std::string& words);

/// The page's address without its fragment, which a link back to the game starts from.
std::string pageAddressWithoutFragment();

}  // namespace engine::web
