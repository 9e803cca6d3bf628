// The dashed line the game draws a link with: dashes 4 design units long and
// 2 wide, gaps of 5, from one ring's centre towards the other's, the last dash
// cut at the end. The play field draws its links with it and the sky editor
// draws the links of a sky being made with it, so both look the same.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {
class Texture2D;
}

/// Draws the dashed link from `a` to `b` (points of a layer placed at `offset` in world space, design units) with
/// `texture` stretched over each dash, through GameFunction. Must run inside a custom draw command. Dashes wholly off
/// the window are skipped; a link of length 0 draws nothing.
void drawDashedLink(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& offset,
                    engine::Texture2D* texture, const engine::Mat4& transform, uint32_t flags);
