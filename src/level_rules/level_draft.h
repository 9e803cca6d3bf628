// One level in level units (x right, y down) before it becomes the two strings
// the game's parser reads: what the generator builds, what a sky code holds
// and what the editor makes. Text and draft convert both ways, exactly.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace level_rules {

/// Steps of a draft's grid per level unit: positions lie on multiples of 0.05.
inline constexpr int kDraftStepsPerUnit = 20;
/// The whole number of steps nearest to `v` (level units), ties away from zero.
inline double nearestDraftStep(double v) { return std::round(v * kDraftStepsPerUnit); }
/// Level units of a whole number of steps: a division, so a step reads as the nearest double to its decimal, as the
/// level text's parser reads "x.yz".
inline double draftStepUnits(double steps) { return steps / kDraftStepsPerUnit; }
/// `v` (level units) on the nearest step.
inline double onDraftStep(double v) { return draftStepUnits(nearestDraftStep(v)); }

/// One level; level units, on steps of 0.05 (two fractional digits at most, as the catalogue writes them).
struct LevelDraft {
    std::vector<engine::Vec2> stars;
    std::vector<engine::Vec2> starts;  // ring start positions, ring-index order
    std::vector<engine::Vec2> hidden;
    std::vector<engine::Vec2> answer;        // ring answer positions, ring-index order
    std::vector<std::pair<int, int>> links;  // ring indices, in written order; (i, i) is a self link
};

/// Definition string of a draft: stars#starts#hidden#links.
std::string definitionText(const LevelDraft& draft);
/// Answer string of a draft: stars#answer#hidden#links.
std::string answerText(const LevelDraft& draft);

/// Reads a level's two strings back into a draft. False when either string is not exactly well formed (what
/// definitionText and answerText would write), lacks one of its four groups, differs from the other outside the ring
/// group, or names a ring by anything but a whole number from 0 to 999.
bool draftFromText(const std::string& definition, const std::string& answer, LevelDraft& out);

}  // namespace level_rules
