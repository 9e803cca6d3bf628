/*
 * Snaps positions to the draft step and clamps them into the sky. Both go through whole steps and
 * the same conversion back to float, so equal steps give equal floats.
 */
#include "sky_editor/editor_grid.h"

#include <algorithm>
#include <cmath>

#include "level_rules/level_draft.h"
#include "level_rules/level_rules.h"

namespace skies {

namespace {

constexpr double kSteps = level_rules::kDraftStepsPerUnit;

float fromSteps(double steps) { return static_cast<float>(level_rules::draftStepUnits(steps)); }

// The bounds are on the step, so clamping whole steps stays inside them.
float stepInto(float value, double low, double high) {
    const double steps = level_rules::nearestDraftStep(value);
    // Rounding the bounds inward keeps the result on a whole step within them.
    return fromSteps(std::clamp(steps, std::ceil(low * kSteps), std::floor(high * kSteps)));
}

}  // namespace

engine::Vec2 onGrid(const engine::Vec2& p) {
    return {fromSteps(level_rules::nearestDraftStep(p.x)), fromSteps(level_rules::nearestDraftStep(p.y))};
}

// Passes when snapping gives the point back: 51.05 does, while 51.03 is 1020.6 steps and snaps to
// 51.05.
bool isOnGrid(const engine::Vec2& p) { return onGrid(p) == p; }

engine::Vec2 intoSky(const engine::Vec2& p) {
    return {stepInto(p.x, level_rules::kSkyMinX, level_rules::kSkyMaxX),
            stepInto(p.y, level_rules::kSkyMinY, level_rules::kSkyMaxY)};
}

}  // namespace skies
