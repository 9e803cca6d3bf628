// Where a browser page of the game runs: its address, which a link back to
// the game (a shared sky's) starts from. The page's shell sets it at start;
// a program, a library or a test runs in no page.
#pragma once

#include <string>

namespace engine {

/// The page's address without its fragment ("https://host/game/"); "" outside a page.
const std::string& runningPageAddress();
/// Set by the page's shell before the game launches.
void setRunningPageAddress(std::string address);

}  // namespace engine
