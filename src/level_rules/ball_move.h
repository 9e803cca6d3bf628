// SBallMove: one ring of a level, as parsed from the level text.
#pragma once

#include <vector>

#include "engine/math.h"

/// One ring: where it stands, its id and the rings it is joined to.
struct SBallMove {
    /// Centre on screen, in design units.
    engine::Vec2 position;
    /// 1000 + the ring's index within its level.
    int id = 0;
    /// Ids of the rings this ring is joined to (a link is kept on its first ring only).
    std::vector<int> links;
};
