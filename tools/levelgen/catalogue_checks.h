// The checks that look at the catalogue as a whole: the shape table, the
// growth of shapes along the map, and the difficulty curve of the starts.
#pragma once

#include <string>
#include <vector>

#include "level_rules/level_rules.h"

namespace levelgen {

// The tool works in the level rules' terms.
using namespace level_rules;

/// Counts of one level as written.
struct LevelCounts {
    int stars = 0, rings = 0, hidden = 0, links = 0, selfLinks = 0;
};

/// Problems with the shape table and the placement of special shapes; empty when it matches.
std::vector<std::string> shapeTableProblems(const std::vector<LevelCounts>& counts);

/// Problems where a block of 22 levels has fewer stars, rings or links on average than the block before.
std::vector<std::string> shapeGrowthProblems(const std::vector<LevelCounts>& counts);

/// Average travel and crossings of levels `first` to `last` (1-based, inclusive).
Difficulty averageDifficulty(const std::vector<Difficulty>& levels, int first, int last);

/// Problems where levels 1-10, 41-70 and 91-110 do not rise in average travel and crossings.
std::vector<std::string> curveProblems(const std::vector<Difficulty>& levels);

/// The stretches whose averages must rise: levels 1-10, 41-70 and 91-110.
struct Stretch {
    int first, last;
};
/// The three stretches, in map order.
const std::vector<Stretch>& curveStretches();

}  // namespace levelgen
