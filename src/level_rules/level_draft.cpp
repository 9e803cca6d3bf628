/*
 * Turns a draft into the game's two level strings and back. Both strings carry the same stars,
 * hidden stars and links and differ only in the second group, so reading takes everything but the
 * answer positions from the definition.
 */
#include "level_rules/level_draft.h"

#include "level_rules/level_text.h"
#include "level_rules/level_writer.h"

namespace level_rules {

namespace {

bool ringIndex(float value, int& out) {
    // The negated range test also refuses NaN, and it must come before the cast, which is
    // undefined for a float too large for int. 3.0 gives 3; 2.5 casts to 2, differs and is
    // refused.
    if (!(value >= 0.0f && value < 1000.0f) || value != static_cast<float>(static_cast<int>(value))) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string definitionText(const LevelDraft& d) {
    return formatPoints(d.stars) + "#" + formatPoints(d.starts) + "#" + formatPoints(d.hidden) + "#" +
           formatLinks(d.links);
}

std::string answerText(const LevelDraft& d) {
    return formatPoints(d.stars) + "#" + formatPoints(d.answer) + "#" + formatPoints(d.hidden) + "#" +
           formatLinks(d.links);
}

bool draftFromText(const std::string& definition, const std::string& answer, LevelDraft& out) {
    if (rewriteLevelText(definition) != definition || rewriteLevelText(answer) != answer) return false;
    const auto def = readGroups(definition), ans = readGroups(answer);
    if (def.size() != 4 || ans.size() != 4) return false;
    LevelDraft d;
    d.stars = def[kStarGroup];
    d.starts = def[kRingGroup];
    d.hidden = def[kHiddenGroup];
    d.answer = ans[kRingGroup];
    for (const engine::Vec2& pair : def[kLinkGroup]) {
        int a = 0, b = 0;
        if (!ringIndex(pair.x, a) || !ringIndex(pair.y, b)) return false;
        d.links.push_back({a, b});
    }
    // Written back, the answer must be this draft's answer string: the same stars, hidden stars and links.
    if (answerText(d) != answer) return false;
    // Set only after every check has passed, so a failed read leaves the caller's draft as it was.
    out = d;
    return true;
}

}  // namespace level_rules
