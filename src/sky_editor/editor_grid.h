// Where the editor may put a piece: level units on the sky code's step
// (0.05, so a draft prints and reads back exactly and its code holds it
// unchanged) and inside the sky the level rules allow. The way between the
// editor's screen and those units is level_rules/level_text.h's.
#pragma once

#include "engine/math.h"

namespace skies {

/// `p` (level units) on the nearest step, as the level text reads such a point back.
engine::Vec2 onGrid(const engine::Vec2& p);
/// Whether both coordinates of `p` lie exactly on a step.
bool isOnGrid(const engine::Vec2& p);
/// `p` on the nearest step inside the sky's bounds (level_rules::kSkyMinX and the rest): a piece taken past an edge
/// stops at it.
engine::Vec2 intoSky(const engine::Vec2& p);

}  // namespace skies
