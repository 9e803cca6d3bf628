/*
 * Judges a draft in stages and reports the first problem as one line of text, an empty string
 * meaning none. Counts, links, bounds and distinct hidden stars are checked on the draft itself;
 * then the draft is written out as text, read back through the game's parser for each judged
 * window height, and tested for what the answer and the start light. Each stage returns early, so
 * later ones can rely on the earlier ones having passed.
 */
#include "level_rules/level_judge.h"

#include <algorithm>
#include <vector>

#include "level_rules/format_line.h"
#include "level_rules/level_rules.h"
#include "level_rules/shape_table.h"

namespace level_rules {

namespace {

// Both limits are inclusive. Nine rings against 2 to 8 give "a sky holds 2 to 8 rings, this one
// 9"; equal limits use the shorter wording.
std::string countProblem(const char* what, size_t count, int fewest, int most) {
    if (count >= static_cast<size_t>(fewest) && count <= static_cast<size_t>(most)) return {};
    if (fewest == most) return formatLine("a sky holds %d %s, this one %zu", fewest, what, count);
    return formatLine("a sky holds %d to %d %s, this one %zu", fewest, most, what, count);
}

// `what` is a pattern with one %zu, filled with a number counted from 1, so index 0 reads as "star
// 1".
std::string boundsProblem(const std::vector<engine::Vec2>& points, const char* what) {
    for (size_t k = 0; k < points.size(); ++k) {
        if (!inSky(points[k])) return formatLine(what, k + 1) + " lies outside the sky";
    }
    return {};
}

// `name` is a pattern naming point k, such as "star %zu".
std::string answerProblem(const std::vector<engine::Vec2>& points, const std::vector<SBallMove>& answer,
                          const char* name, const char* dark) {
    for (size_t k = 0; k < points.size(); ++k) {
        // The strict test with the margin decides; the second test, without it, only picks the
        // message: not lit at all, or lit too narrowly.
        if (isLit(points[k], answer, kMargin)) continue;
        if (!isLit(points[k], answer)) return "the answer leaves " + formatLine(name, k + 1) + " " + dark;
        return "the answer reaches " + formatLine(name, k + 1) +
               formatLine(" with less than %g unit to spare", kMargin);
    }
    return {};
}

std::string startProblem(const std::vector<engine::Vec2>& points, const std::vector<SBallMove>& rings, const char* name,
                         const char* given) {
    for (size_t k = 0; k < points.size(); ++k) {
        // A negative margin widens the reach, so a point passes only if it lies beyond the links
        // and rings by more than the margin. The plain test below again only chooses the wording.
        if (!isLit(points[k], rings, -kMargin)) continue;
        if (isLit(points[k], rings)) return "the start already " + std::string(given) + " " + formatLine(name, k + 1);
        return formatLine(name, k + 1) + formatLine(" lies within %g unit of a link or ring at the start", kMargin);
    }
    return {};
}

// The whole list is built before this runs, so every check in it is carried out even when the
// first one fails. A check that needs another to have passed belongs in a later call, after an
// early return.
std::string firstOf(std::initializer_list<std::string> problems) {
    for (const std::string& p : problems) {
        if (!p.empty()) return p;
    }
    return {};
}

}  // namespace

std::string linkProblem(const std::vector<std::pair<int, int>>& links, size_t rings) {
    for (size_t k = 0; k < links.size(); ++k) {
        const auto [a, b] = links[k];
        for (int end : {a, b}) {
            if (end >= 0 && static_cast<size_t>(end) < rings) continue;
            // A case of its own because `rings - 1` would wrap round to a huge number when there
            // are no rings.
            if (rings == 0) return formatLine("link %zu names ring %d, the sky has no rings", k + 1, end);
            return formatLine("link %zu names ring %d, the sky has rings 0 to %zu", k + 1, end, rings - 1);
        }
        for (size_t j = 0; j < k; ++j) {
            // Ordering both pairs makes 2-5 and 5-2 equal, and a repeated self link is caught the
            // same way.
            if (std::minmax(links[j].first, links[j].second) == std::minmax(a, b))
                return formatLine("link %zu joins rings %d and %d a second time", k + 1, a, b);
        }
    }
    return {};
}

std::string judgeLevel(const LevelDraft& d) {
    const size_t rings = d.starts.size();
    std::string problem = firstOf({countProblem("stars", d.stars.size(), kMinStars, kMaxStars),
                                   countProblem("rings", rings, kMinRings, kMaxRings),
                                   countProblem("hidden stars", d.hidden.size(), kHiddenStars, kHiddenStars),
                                   countProblem("links", d.links.size(), kMinLinks, kMaxLinks)});
    if (!problem.empty()) return problem;
    // Ring k's answer is matched to ring k's start by index, so both lists must be equally long.
    if (d.answer.size() != rings)
        return formatLine("the answer places %zu rings, the sky has %zu", d.answer.size(), rings);
    problem = linkProblem(d.links, rings);
    if (!problem.empty()) return problem;
    problem = firstOf({boundsProblem(d.stars, "star %zu"), boundsProblem(d.starts, "the start of ring %zu"),
                       boundsProblem(d.answer, "the answer of ring %zu"), boundsProblem(d.hidden, "hidden star %zu")});
    if (!problem.empty()) return problem;
    for (size_t a = 0; a < d.hidden.size(); ++a) {
        for (size_t b = a + 1; b < d.hidden.size(); ++b) {
            if (d.hidden[a] == d.hidden[b]) return formatLine("hidden stars %zu and %zu lie on one spot", a + 1, b + 1);
        }
    }
    // The text does not depend on the window, so it is written once; only the reading is repeated
    // for each height.
    const std::string definition = definitionText(d), answer = answerText(d);
    for (float height : kJudgeHeights) {
        LevelGeometry geo;
        if (!geometryFromText(definition, answer, kJudgeWidth, height, geo)) {
            return "the level's text does not read back as written";
        }
        // Stars and hidden stars go through the same tests: against the answer positions they must
        // be lit, against the start positions they must not.
        problem = firstOf({answerProblem(geo.stars, geo.answer, "star %zu", "unlit"),
                           answerProblem(geo.hidden, geo.answer, "hidden star %zu", "off the links"),
                           startProblem(geo.stars, geo.rings, "star %zu", "lights"),
                           startProblem(geo.hidden, geo.rings, "hidden star %zu", "uncovers")});
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace level_rules
