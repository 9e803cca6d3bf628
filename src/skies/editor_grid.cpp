#include "skies/editor_grid.h"

#include <algorithm>
#include <cmath>

#include "levelgen/level_rules.h"
#include "skies/sky_code_format.h"

namespace skies {

namespace {

constexpr double kSteps = kSkyCodeStepsPerUnit;

// Divided as the parser reads "x.yz" (the nearest double, then float).
float fromSteps(double steps) { return static_cast<float>(steps / kSteps); }

// The bounds are on the step, so clamping whole steps stays inside them.
float stepInto(float value, double low, double high) {
    const double steps = std::round(static_cast<double>(value) * kSteps);
    return fromSteps(std::clamp(steps, std::ceil(low * kSteps), std::floor(high * kSteps)));
}

}  // namespace

engine::Vec2 onGrid(const engine::Vec2& p) {
    return {fromSteps(std::round(static_cast<double>(p.x) * kSteps)),
            fromSteps(std::round(static_cast<double>(p.y) * kSteps))};
}

// A coordinate must be the very float its step converts to; a near miss counts as off the grid.
bool isOnGrid(const engine::Vec2& p) { return onGrid(p) == p; }

engine::Vec2 intoSky(const engine::Vec2& p) {
    return {stepInto(p.x, levelgen::kSkyMinX, levelgen::kSkyMaxX),
            stepInto(p.y, levelgen::kSkyMinY, levelgen::kSkyMaxY)};
}

}  // namespace skies
