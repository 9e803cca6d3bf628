// The one test of whether a point is linked: the play field lights stars with
// it and the level validator checks the catalogue with it, so both agree.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "level_rules/ball_move.h"

/// Whether p lies under a ring or on a link, for the rings' current positions.
/// `ringAt(id, position, width)` yields a ring's current centre and its image width (design units); false if no such
/// ring. Single precision; a link counts when it passes strictly closer than 5 units to p, between its ends. `margin`
/// (design units) narrows the band and the ring's reach (positive: p must lie that far inside) or widens them
/// (negative); the game plays with 0.
bool isDotLinked(const engine::Vec2& p, const std::vector<SBallMove>& rings,
                 const std::function<bool(int id, engine::Vec2& position, float& width)>& ringAt, float margin = 0.0f);
