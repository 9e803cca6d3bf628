// Builds one level of a given shape: answer positions for the rings, links
// between them, stars on the links (and a few under rings), hidden stars that
// random layouts seldom uncover, and start positions that light nothing, as
// hard as the level's place on the map asks. All in level units (x right, y down).
#pragma once

#include <cstdint>

#include "level_rules/level_draft.h"
#include "level_rules/rng.h"
#include "level_rules/shape_plan.h"

namespace level_rules {

/// One try at a level of `shape`; false if this try failed.
/// `progress` runs from 0 (first level) to 1 (last) and sets how demanding the level is.
bool buildLevel(const LevelShape& shape, double progress, Rng& rng, LevelDraft& out);

/// Tries a level of `shape` again and again from one random stream seeded with `seed` until one passes judgeLevel
/// (level_judge.h), at most kBuildAttempts times; false if none did.
bool generateLevel(const LevelShape& shape, double progress, uint64_t seed, LevelDraft& out);
/// Tries generateLevel makes before it gives up.
inline constexpr int kBuildAttempts = 500;

}  // namespace level_rules
