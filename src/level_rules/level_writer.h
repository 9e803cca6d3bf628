// Writing level text. The tool reads text back only with the game's parser
// (src/level_rules/level_text.h); a string is well formed when writing what the game
// read from it gives the same string again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace level_rules {

/// A number with at most two fractional digits and no trailing zeros (level units).
std::string formatNumber(double value);

/// A group of points: "(x,y)(x,y)...".
std::string formatPoints(const std::vector<engine::Vec2>& points);

/// A group of links: "(i,j)(i,j)...".
std::string formatLinks(const std::vector<std::pair<int, int>>& links);

/// The groups 0 to 3 of a level string as the game's parser reads them, in level units.
std::vector<std::vector<engine::Vec2>> readGroups(const std::string& text);

/// A definition or answer string as the game reads it (groups 0 to 3, level units), written back.
std::string rewriteLevelText(const std::string& text);

}  // namespace level_rules
