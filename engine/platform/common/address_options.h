// The game's options from a page's address: the fragment's items
// ("#sky=CODE&daily") read as options ("--sky=CODE --daily") with the same
// table as a program's command line (shell_options.h). A page's address is
// anybody's link, so it may ask only for the options the game lets it
// (AppOption::fromPageAddress); the shells' own options are never a page's.
#pragma once

#include <string>
#include <vector>

#include "engine/app_description.h"
#include "shell_options.h"

namespace engine {

/// The player's words for a link asking for an option it may not, or one the game does not know.
inline constexpr const char* kLinkAsksTooMuch = "This link asks for something the game does not do.";

/// Parses `items` (decoded "name=value" or "name"; one that could not be
/// decoded starts with '?'). When any is refused, none is taken: false with
/// `refused` saying why, for the console, and `words` what the player is
/// told (the refused option's AppOption::refusedWords, else kLinkAsksTooMuch;
/// for a start the game cannot make, its checkStart's words).
bool parseAddressOptions(const std::vector<std::string>& items, const AppDescription& app, ShellOptions& options,
                         std::string& refused, std::string& words);

}  // namespace engine
