/*
 * Fills a level's tables directly from a draft, converting each position from level units to the
 * window's screen coordinates on the way.
 */
#include "level_rules/draft_tables.h"

#include "level_rules/level_text.h"

namespace level_rules {

LevelTables tablesFromDraft(const LevelDraft& draft, int level, const engine::Size& win) {
    // In the parser's order: the answer rings first, so links reach them too.
    LevelTables tables;
    for (size_t k = 0; k < draft.answer.size(); ++k) {
        tables.addAnswerRing(level, static_cast<int>(k), levelToScreen(draft.answer[k], win));
    }
    for (const engine::Vec2& p : draft.stars) tables.addStar(level, levelToScreen(p, win));
    // The position in the list becomes the ring's index, so starts and answers must list the rings
    // in the same order.
    for (size_t k = 0; k < draft.starts.size(); ++k) {
        tables.addRing(level, static_cast<int>(k), levelToScreen(draft.starts[k], win));
    }
    for (const engine::Vec2& p : draft.hidden) tables.addHiddenStar(level, levelToScreen(p, win));
    // A link is a pair of ring indices that merely travels in a Vec2, so it is not converted by
    // levelToScreen.
    for (const auto& [a, b] : draft.links) {
        tables.addLink(level, engine::Vec2(static_cast<float>(a), static_cast<float>(b)));
    }
    return tables;
}

}  // namespace level_rules
