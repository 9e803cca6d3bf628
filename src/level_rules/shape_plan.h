// Which level gets how many stars, rings and links: the shape table spread
// over the catalogue so that levels grow harder from first to last.
#pragma once

#include <cstdint>
#include <vector>

namespace level_rules {

/// The seed the committed catalogue was made with; the sky of the day takes shapes from its plan.
inline constexpr uint64_t kCatalogueSeed = 20261223;

/// The shape of one level.
struct LevelShape {
    int stars = 0;
    int rings = 0;
    int links = 0;  // a self link counts as one
    bool selfLink = false;
};

/// Shapes of levels 1 to 110 (index 0 is level 1), deterministic for a seed.
std::vector<LevelShape> planShapes(uint64_t seed);

}  // namespace level_rules
