// The page's files in stages, as the page's loader delivers them (see
// web_shell.h for what the page provides): the file lookup's FileArrival,
// made from the page's list of stages and told as each one is written into
// the file system. A change held for files shows the page's overlay of what
// is left (Module.onHold) and holds the player's input.
#pragma once

#include "staged_arrival.h"

namespace engine::web {

/// The page's stages, installed as the FileArrival; null when the page lists
/// none (every file is there). `arrived` is told each stage that arrives later.
StagedArrival* installPageFiles(void (*arrived)());

/// Calls `then` once the first stage is in the file system: at once when it
/// is (or the page lists no stages), else as it arrives.
void whenFirstStageThere(void (*then)());

}  // namespace engine::web
