/*
 * Measures a level as the game's tables hold it. A level's text or draft is first read into a
 * LevelGeometry for one window size, and the other measures work on that: isLit wraps the game's
 * link test and serves both the start check and the chance estimate, while difficultyOf compares
 * start with answer positions. The chance estimate places its random rings for the kJudgeWidth by
 * kJudgeHeight window, so the geometry given to it must be made for that same window.
 */
#include "level_rules/level_rules.h"

#include <cmath>
#include <utility>

#include "level_rules/level_tables.h"
#include "level_rules/level_text.h"
#include "level_rules/level_writer.h"
#include "level_rules/link_test.h"
#include "level_rules/rng.h"

namespace level_rules {

namespace {

// The random layouts are the same for every level, so levels compare fairly.
constexpr uint64_t kChanceSeed = 0x5EC12E75ull;

// The links between two different rings, as ring index pairs.
std::vector<std::pair<size_t, size_t>> linkEnds(const std::vector<SBallMove>& rings) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t a = 0; a < rings.size(); ++a) {
        for (int v : rings[a].links) {
            // Links hold ring ids, 1000 plus the index, so 1003 means ring 3. An id below 1000
            // wraps to a huge index here, which the test on `v` keeps out; self links are left out
            // as they have no second end.
            const auto b = static_cast<size_t>(v - 1000);
            if (v >= 1000 && b < rings.size() && b != a) out.push_back({a, b});
        }
    }
    return out;
}

// The sign tells on which side of the line from `o` through `a` the point `b` lies; zero means on
// the line. With o (0,0) and a (1,0), b (0,1) gives 1 and b (0,-1) gives -1.
double cross(const engine::Vec2& o, const engine::Vec2& a, const engine::Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Whether segments ab and cd cross at a point inside both.
bool segmentsCross(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, const engine::Vec2& d) {
    const double d1 = cross(a, b, c), d2 = cross(a, b, d);
    const double d3 = cross(c, d, a), d4 = cross(c, d, b);
    // Each segment's ends must lie strictly on opposite sides of the other's line, so segments
    // that merely touch or overlap along one line do not count. (0,0)-(2,2) and (0,2)-(2,0) give
    // 4, -4, -4 and 4, a crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

bool inSky(const engine::Vec2& p) { return p.x >= kSkyMinX && p.x <= kSkyMaxX && p.y >= kSkyMinY && p.y <= kSkyMaxY; }

bool geometryFromText(const std::string& definition, const std::string& answer, float width, float height,
                      LevelGeometry& out) {
    LevelTables tables;
    tables.readLevel(1, definition, answer, engine::Size(width, height));
    out.stars = tables.stars(1);
    out.rings = tables.rings(1);
    out.hidden = tables.hiddenStars(1);
    out.answer = tables.answerRings(1);
    // Comparing the links written with those the parser kept reveals a dropped one: three written
    // and two kept makes the result false. `out` is filled in either case.
    size_t written = 0, kept = 0;
    forEachDefinitionElement(definition, [&](int group, int, const std::string&) { written += group == kLinkGroup; });
    for (const SBallMove& r : out.rings) kept += r.links.size();
    return rewriteLevelText(definition) == definition && rewriteLevelText(answer) == answer && kept == written;
}

LevelGeometry geometryFromDraft(const LevelDraft& draft, float width, float height) {
    LevelTables tables;
    tables.readDraft(1, draft, engine::Size(width, height));
    // The order must follow LevelGeometry's fields; start and answer rings have the same type, so
    // swapping them would still compile.
    return {tables.stars(1), tables.rings(1), tables.hiddenStars(1), tables.answerRings(1)};
}

bool isLit(const engine::Vec2& p, const std::vector<SBallMove>& rings, float margin) {
    return isDotLinked(
        p, rings,
        [&rings](int id, engine::Vec2& position, float& width) {
            // Ring k has id 1000 + k, so look there first.
            const auto k = static_cast<size_t>(id - 1000);
            // The id is checked as well as the index, so a list in another order still works
            // through the search below, only more slowly.
            const SBallMove* ring = id >= 1000 && k < rings.size() && rings[k].id == id ? &rings[k] : nullptr;
            for (size_t i = 0; !ring && i < rings.size(); ++i) {
                if (rings[i].id == id) ring = &rings[i];
            }
            if (!ring) return false;
            position = ring->position;
            width = kRingWidth;
            return true;
        },
        margin);
}

int litAtStart(const LevelGeometry& level) {
    int lit = 0;
    for (const auto* points : {&level.stars, &level.hidden}) {
        // The same widened test as judgeLevel's start check, so a count of 0 means that check
        // finds nothing at this window size.
        for (const engine::Vec2& p : *points) lit += isLit(p, level.rings, -kMargin) ? 1 : 0;
    }
    return lit;
}

std::vector<double> chanceOfUncovering(const LevelGeometry& level, int samples) {
    // Seeded afresh in each call, so a level gets the same shares each time, and levels with
    // equally many rings meet the same layouts. An added or reordered draw would change the
    // results.
    Rng rng(kChanceSeed);
    // A copy, so ids and links stay while only the positions are replaced.
    std::vector<SBallMove> rings = level.rings;
    std::vector<int> hits(level.hidden.size(), 0);
    const engine::Size win(kJudgeWidth, kJudgeHeight);
    for (int s = 0; s < samples; ++s) {
        for (SBallMove& r : rings) {
            // Two draws in one call's arguments come in whatever order the compiler picks,
            // so each gets its own statement: y first, the order the catalogue was built with.
            const double y = rng.range(kSkyMinY, kSkyMaxY);
            const double x = rng.range(kSkyMinX, kSkyMaxX);
            r.position = levelToScreen(engine::Vec2(static_cast<float>(x), static_cast<float>(y)), win);
        }
        for (size_t h = 0; h < level.hidden.size(); ++h) hits[h] += isLit(level.hidden[h], rings) ? 1 : 0;
    }
    std::vector<double> out;
    // 748 hits in 4000 samples give 0.187. With no samples each share is 0 rather than a division
    // by zero.
    for (int h : hits) out.push_back(samples > 0 ? static_cast<double>(h) / samples : 0.0);
    return out;
}

Difficulty difficultyOf(const LevelGeometry& level) {
    Difficulty d;
    for (size_t k = 0; k < level.rings.size() && k < level.answer.size(); ++k) {
        const double gap = level.rings[k].position.distance(level.answer[k].position);
        d.travel += gap;
        // The limit is 40 / 2 + 2 = 22 units: a ring 22 away from its answer is not counted, one
        // 22.5 away is. Travel adds up the small gaps too.
        d.mustMove += gap > kRingWidth / 2.0f + 2.0f ? 1 : 0;
    }
    const auto ends = linkEnds(level.rings);
    for (size_t i = 0; i < ends.size(); ++i) {
        for (size_t j = i + 1; j < ends.size(); ++j) {
            const auto [a, b] = ends[i];
            const auto [c, e] = ends[j];
            // Links that share a ring meet there anyway, so they are not counted as tangled.
            if (a == c || a == e || b == c || b == e) continue;
            const auto& r = level.rings;
            d.crossings += segmentsCross(r[a].position, r[b].position, r[c].position, r[e].position) ? 1 : 0;
        }
    }
    return d;
}

}  // namespace level_rules
