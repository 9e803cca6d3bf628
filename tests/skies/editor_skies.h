// Skies the sky tests share: catalogue level 1 as a draft, solved in the
// editor and as a code; the sky of one day as a code; and a sky of three
// rings made on a 320 x 568 window, with where its rings start and where
// they solve it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/level_catalogue.h"
#include "engine/math.h"
#include "level_rules/level_draft.h"
#include "level_rules/level_text.h"
#include "sky_codes/sky_code.h"
#include "sky_editor/editor_draft.h"
#include "sky_editor/sky_editor.h"

namespace editor_skies {

/// Catalogue level 1 as the editor holds it, unsolved (its rings at their start).
inline skies::EditorDraft levelOne() {
    level_rules::LevelDraft level;
    EXPECT_TRUE(level_rules::draftFromText(levelDefinitionStrings()[0], levelAnswerStrings()[0], level));
    return {level.stars, level.starts, level.hidden, level.links, {}};
}

/// Level 1's answer, design units on a `win` window.
inline std::vector<engine::Vec2> levelOneAnswerOnScreen(const engine::Size& win) {
    level_rules::LevelDraft level;
    EXPECT_TRUE(level_rules::draftFromText(levelDefinitionStrings()[0], levelAnswerStrings()[0], level));
    std::vector<engine::Vec2> out;
    for (const engine::Vec2& p : level.answer) out.push_back(levelToScreen(p, win));
    return out;
}

/// An editor holding level 1 after a play on a 320 x 568 window solved it: the draft has its answer, the editor its
/// code.
inline skies::SkyEditor solvedLevelOne() {
    skies::SkyEditor editor(levelOne());
    const engine::Size win(320, 568);
    EXPECT_EQ(editor.playEnded({true, levelOneAnswerOnScreen(win), win, 3}), "");
    return editor;
}

/// Catalogue level 1's sky code.
inline std::string levelOneCode() {
    level_rules::LevelDraft level;
    EXPECT_TRUE(level_rules::draftFromText(levelDefinitionStrings()[0], levelAnswerStrings()[0], level));
    return skies::encodeSkyCode(level).code;
}

/// The sky of 2026-03-14, pinned: the code every build makes for that day.
inline const std::string kDailyCode20260314 =
    "BHFDFRi66YdDO7oJo33PKTLw6LZmmJhkBJC2mAizlBw-QUGcz4UyFtGdjoBWHRh66Y7EErg9JrYFQCwp_TYHBBBq8OU4n0QFFqoAHAoQ0p5N";

// The three-ring sky, in design units on a 320 x 568 window: rings A, B and C joined A-B and B-C, stars and hidden
// stars on those links where the answer puts them, and starts that light nothing.
inline const engine::Size kWindow(320, 568);
inline const std::vector<engine::Vec2> kAnswer = {{60, 300}, {160, 200}, {260, 300}};
inline const std::vector<engine::Vec2> kStarts = {{60, 120}, {160, 110}, {270, 110}};
inline const std::vector<engine::Vec2> kStars = {{110, 250}, {210, 250}, {235, 275}};
inline const std::vector<engine::Vec2> kHidden = {{85, 275}, {135, 225}, {185, 225}};

}  // namespace editor_skies
