// Builds one level of a given shape: answer positions for the rings, links
// between them, stars on the links (and a few under rings), hidden stars that
// random layouts seldom uncover, and start positions that light nothing, as
// hard as the level's place on the map asks. All in level units (x right, y down).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "rng.h"
#include "shape_plan.h"

namespace levelgen {

/// One level before it becomes text; level units, rounded to 0.05.
struct LevelDraft {
    std::vector<engine::Vec2> stars;
    std::vector<engine::Vec2> starts;  // ring start positions, ring-index order
    std::vector<engine::Vec2> hidden;
    std::vector<engine::Vec2> answer;  // ring answer positions, ring-index order
    std::vector<std::pair<int, int>> links;
};

/// Definition string of a draft: stars#starts#hidden#links.
std::string definitionText(const LevelDraft& draft);
/// Answer string of a draft: stars#answer#hidden#links.
std::string answerText(const LevelDraft& draft);

/// Builds a level of `shape` for true level `level` (1 to 110); false if this try failed.
/// `progress` runs from 0 (first level) to 1 (last) and sets how demanding the level is.
bool buildLevel(const LevelShape& shape, double progress, Rng& rng, LevelDraft& out);

/// Checks a built level the way the game will read it, at three window heights, with the margin
/// of level_rules.h; empty when it is fine, otherwise the reason.
std::string checkDraft(const LevelDraft& draft);

}  // namespace levelgen
