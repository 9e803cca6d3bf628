// A draft put straight into the game's level tables, without writing and
// reading its text: the generator's trial layouts and the editor's test play
// both need the tables of a level that has no text yet.
#pragma once

#include "engine/math.h"
#include "level_rules/level_draft.h"
#include "level_rules/level_tables.h"

namespace level_rules {

/// The tables of `level` for a window of `win` design units, as reading the draft's text would fill them: the same
/// floats for positions on the 0.05 grid. An empty answer leaves the level without answer rings.
LevelTables tablesFromDraft(const LevelDraft& draft, int level, const engine::Size& win);

}  // namespace level_rules
