// The fixed layout of the level map: one base point per spot.
#pragma once

#include <array>

#include "engine/math.h"

/// Number of spots on the map, gates included.
inline constexpr int kMapSpots = 120;

/// Base point of every spot in spot order (design units; spot n at index n - 1).
/// The spot's place is (bx + (W - 320) / 2, by + 15 * index + 50); the last spot is centred.
const std::array<engine::Vec2, kMapSpots>& mapBasePoints();
