// Skies the editor tests build: catalogue level 1 as a draft, and a sky of
// three rings made on a 320 x 568 window, with where its rings start and
// where they solve it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "data/level_catalogue.h"
#include "data/level_text.h"
#include "engine/math.h"
#include "levelgen/level_draft.h"
#include "skies/editor_draft.h"

namespace editor_skies {

/// Catalogue level 1 as the editor holds it, unsolved (its rings at their start).
inline skies::EditorDraft levelOne() {
    levelgen::LevelDraft level;
    EXPECT_TRUE(levelgen::draftFromText(levelDefinitionStrings()[0], levelAnswerStrings()[0], level));
    return {level.stars, level.starts, level.hidden, level.links, {}};
}

/// Level 1's answer, design units on a `win` window.
inline std::vector<engine::Vec2> levelOneAnswerOnScreen(const engine::Size& win) {
    levelgen::LevelDraft level;
    EXPECT_TRUE(levelgen::draftFromText(levelDefinitionStrings()[0], levelAnswerStrings()[0], level));
    std::vector<engine::Vec2> out;
    for (const engine::Vec2& p : level.answer) out.push_back(levelToScreen(p, win));
    return out;
}

// The three-ring sky, in design units on a 320 x 568 window: rings A, B and C joined A-B and B-C, stars and hidden
// stars on those links where the answer puts them, and starts that light nothing.
inline const engine::Size kWindow(320, 568);
inline const std::vector<engine::Vec2> kAnswer = {{60, 300}, {160, 200}, {260, 300}};
inline const std::vector<engine::Vec2> kStarts = {{60, 120}, {160, 110}, {270, 110}};
inline const std::vector<engine::Vec2> kStars = {{110, 250}, {210, 250}, {235, 275}};
inline const std::vector<engine::Vec2> kHidden = {{85, 275}, {135, 225}, {185, 225}};

}  // namespace editor_skies
