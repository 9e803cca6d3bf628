// The shape every catalogue must have: how many levels have how many stars,
// rings, hidden stars and links, and the levels whose shape is fixed.
#pragma once

#include <map>
#include <set>

namespace level_rules {

/// Number of levels in a catalogue.
inline constexpr int kLevels = 110;

/// Levels per number of stars.
const std::map<int, int>& starCounts();
/// Levels per number of rings.
const std::map<int, int>& ringCounts();
/// Levels per number of links (a self link counts as one).
const std::map<int, int>& linkCounts();
/// Hidden stars in every level.
inline constexpr int kHiddenStars = 3;
/// The levels that hold exactly one link naming the same ring twice.
const std::set<int>& selfLinkLevels();

}  // namespace level_rules
