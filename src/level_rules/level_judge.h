// Whether one level is fit to play, by the rules every generated level and
// every sky code must meet: counts the play field shows well, every point in
// the sky, links that name rings, three distinct hidden stars, and on each of
// the window heights a phone may have, an answer that lights every star and
// hidden star with kMargin to spare and a start that lights or uncovers
// nothing, not even within kMargin. Rounding on another toolchain cannot flip
// a level that passes.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "level_rules/level_draft.h"

namespace level_rules {

/// Counts a level may hold (hidden stars: exactly kHiddenStars): the catalogue's largest (13 stars, 8 rings, 10
/// links) with room for skies players make; 8 rings is as many as a sky code's 3-bit ring index names.
inline constexpr int kMinStars = 1, kMaxStars = 20;
inline constexpr int kMinRings = 2, kMaxRings = 8;
inline constexpr int kMinLinks = 1, kMaxLinks = 28;

/// Window heights a level is judged at (design units, 320 wide): the shortest view (3:4), the 320 x 568 phone and a
/// tall phone. The height shifts every point alike, so only rounding differs between them.
inline constexpr float kJudgeHeights[] = {480.0f, 568.0f, 693.0f};

/// Empty when every link names rings of the `rings` a sky has and no pair of rings is joined twice, either way round
/// (a link may be written either way round, and join a ring to itself, as catalogue levels' do); otherwise one line on
/// the first link that does not. What a sky may hold in links, for sky codes and the editor's drafts alike.
std::string linkProblem(const std::vector<std::pair<int, int>>& links, size_t rings);

/// Empty when the level is fit to play; otherwise one line saying the first thing wrong with it.
std::string judgeLevel(const LevelDraft& level);

}  // namespace level_rules
