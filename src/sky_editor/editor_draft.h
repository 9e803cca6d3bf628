// The sky a player is making in the editor, as it is kept between edits and
// across restarts: what has been placed (in level units, on the sky code's
// 0.05 step, inside the sky), the links between rings, and the answer once a
// play of it has ended with 3 stars. The limits here are the level rules'
// (level_rules/level_judge.h), so the editor never holds what a sky code could
// not carry; a sky still needs its fewest stars, rings, links and exactly 3
// hidden stars before it gets a code.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "level_rules/level_draft.h"
#include "level_rules/level_judge.h"
#include "level_rules/shape_table.h"

namespace skies {

/// Most of each piece a sky in the making may hold.
inline constexpr int kEditorMostStars = level_rules::kMaxStars, kEditorMostRings = level_rules::kMaxRings,
                     kEditorMostHidden = level_rules::kHiddenStars, kEditorMostLinks = level_rules::kMaxLinks;

struct EditorDraft {
    std::vector<engine::Vec2> stars;
    std::vector<engine::Vec2> rings;  // start positions, ring-index order
    std::vector<engine::Vec2> hidden;
    /// Ring indices (a, b), in the order they were joined (the editor joins them a < b); the level rules'
    /// (level_rules::linkProblem) hold them: at most one link per pair of rings, either way round.
    std::vector<std::pair<int, int>> links;
    /// Ring positions of a play that ended with 3 stars and gave a code; empty until then.
    std::vector<engine::Vec2> answer;

    bool operator==(const EditorDraft&) const = default;
};

/// Empty when `draft` keeps the editor's limits (counts, positions inside the sky on the 0.05 step, links as the level
/// rules allow them, an answer for every ring or none); otherwise the first thing wrong.
std::string editorDraftProblem(const EditorDraft& draft);

/// The level the draft makes: its rings start where they stand and end at the answer (at the start when unsolved).
level_rules::LevelDraft levelOf(const EditorDraft& draft);

/// The draft as one line of text for the settings store: "1#stars#rings#hidden#links#answer", each group written as
/// the level format writes one ("(x,y)(x,y)", links "(a,b)"), empty groups allowed.
std::string editorDraftText(const EditorDraft& draft);

/// Reads a draft text back. False, with one line in `reason`, when the text is not exactly what editorDraftText writes
/// for a draft that keeps the limits; a text longer than any such draft's, or with more pieces than the limits, is
/// refused before its points are parsed.
bool readEditorDraftText(std::string_view text, EditorDraft& out, std::string& reason);

}  // namespace skies
