#include "skies/editor_grid.h"

#include <algorithm>
#include <cmath>

#include "levelgen/level_draft.h"
#include "levelgen/level_rules.h"

namespace skies {

namespace {

constexpr double kSteps = levelgen::kDraftStepsPerUnit;

float fromSteps(double steps) { return static_cast<float>(levelgen::draftStepUnits(steps)); }

// The bounds are on the step, so clamping whole steps stays inside them.
float stepInto(float value, double low, double high) {
    const double steps = levelgen::nearestDraftStep(value);
    return fromSteps(std::clamp(steps, std::ceil(low * kSteps), std::floor(high * kSteps)));
}

}  // namespace

engine::Vec2 onGrid(const engine::Vec2& p) {
    return {fromSteps(levelgen::nearestDraftStep(p.x)), fromSteps(levelgen::nearestDraftStep(p.y))};
}

bool isOnGrid(const engine::Vec2& p) { return onGrid(p) == p; }

engine::Vec2 intoSky(const engine::Vec2& p) {
    return {stepInto(p.x, levelgen::kSkyMinX, levelgen::kSkyMaxX),
            stepInto(p.y, levelgen::kSkyMinY, levelgen::kSkyMaxY)};
}

}  // namespace skies
