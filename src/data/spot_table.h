// The rules of the map's spot table: spot numbering (gates every eleventh
// spot), the kind, path line and star display of a spot for a given unlock
// mark, the stars a gate asks for, and where each spot stands.
#pragma once

#include <vector>

#include "engine/math.h"

/// Spacing of gate spots: 11.
inline constexpr int kGateSpacing = 11;

/// Whether a spot is a gate (11, 22, ..., 110).
bool isGateSpot(int spot);
/// The catalogue level placed on a spot (gates and spots up to 11 map to themselves).
int trueLevelOfSpot(int spot);
/// Kind of a spot, 1 to 7, for unlock mark `last`, its saved stars and the number of spots.
int spotKind(int spot, int last, int savedStars, int totalSpots);
/// Path line kind to a spot, 0 to 3, for unlock mark `last` and its saved stars.
int spotLineType(int spot, int last, int savedStars);
/// Whether a spot shows its stars (a finished level) for unlock mark `last`.
bool spotShowsStars(int spot, int last);
/// Stars a gate spot asks for; 0 for other spots.
int gateNeedStar(int spot);
/// Centre of every spot in spot order, in the map's content (design units) for a window `winWidth` wide.
std::vector<engine::Vec2> spotPositions(float winWidth);
