// SMenuItem: one spot of the level map.
#pragma once

#include "engine/math.h"

/// One map spot: its kind, number, saved stars, path line and place.
struct SMenuItem {
    /// Kind of spot, 1 to 7 (0 for a record of no spot).
    int itemID = 0;
    /// Spot number, 1 to 120 (0 for a record of no spot).
    int level = 0;
    /// Best stars saved for the spot, 0 to 3.
    int star = 0;
    /// Kind of path line from the previous spot: 0 none, 1 dashed, 2 solid, 3 solid (3 stars).
    int lineType = 1;
    /// Stars a gate spot asks for; 0 for other spots.
    int needStar = 0;
    /// Whether the spot shows its stars and number (a finished level).
    bool starState = false;
    /// Centre in the map's scrolling content, design units, y upwards.
    engine::Vec2 position;
};
