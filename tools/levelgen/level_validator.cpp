/*
 * Judges a whole catalogue of level strings and gathers the complaints as lines of text in one
 * shared list. A LevelUnderCheck carries each level from check to check: checkText fills in the
 * groups and counts, checkSolution adds the geometry, and the checks after them read what is
 * there, so the order of calls in validateCatalogue matters. A failed check is normally just
 * recorded and the next one still runs, so that one pass reports as much as it can. After the
 * loop, the designed levels are compared with their fixed text, and the collected counts and
 * difficulties are judged across all levels.
 */
#include "level_validator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "catalogue_checks.h"
#include "level_rules/level_text.h"
#include "level_rules/level_writer.h"
#include "level_rules/shape_table.h"

namespace levelgen {

namespace {

// Readability: stars closer than this (level units) overlap on screen.
constexpr double kMinStarGap = 30.0;
// Ring starts closer than one ring width (level units) sit on top of each other.
constexpr double kMinRingStartGap = 80.0;

std::string at(int level) { return "level " + std::to_string(level) + ": "; }

std::string pointText(const engine::Vec2& p) { return "(" + formatNumber(p.x) + "," + formatNumber(p.y) + ")"; }

// Whether a and b lie closer than `gap`: plain IEEE arithmetic, no libm (hypot's last bit
// differs between C libraries), so every toolchain gives the same answer.
bool closerThan(const engine::Vec2& a, const engine::Vec2& b, double gap) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    // The comparison is strict, so points exactly `gap` apart pass: (0,0) and (18,24) with a gap
    // of 30 give 324 + 576 = 900, which is not below 900.
    return dx * dx + dy * dy < gap * gap;
}

// One level under check: its text, its groups in level units, its geometry on screen.
struct LevelUnderCheck {
    // Counts from 1, while the catalogue vectors count from 0. validateCatalogue fills this struct
    // by position, so a member added or moved here must be matched in its braces.
    int level = 0;
    const std::string& definition;
    const std::string& answer;
    std::vector<std::vector<engine::Vec2>> def;  // groups of the definition, level units
    std::vector<std::vector<engine::Vec2>> ans;  // groups of the answer
    LevelGeometry geo;
    LevelCounts counts;
    std::vector<std::string>& problems;

    void problem(const std::string& what) { problems.push_back(at(level) + what); }
};

// Raw text of group g, counted from 0, found by stepping over g hashes; empty when there are fewer
// groups. In "(1,2)#(3,4)" with g = 1 the hash is at 5, so the group starts at 6 and the result is
// "(3,4)".
std::string groupText(const std::string& s, int g) {
    size_t from = 0;
    for (int k = 0; k < g; ++k) {
        const size_t hash = s.find('#', from);
        if (hash == std::string::npos) return {};
        from = hash + 1;
    }
    // For the last group find gives npos, and npos - from is more than what remains, so substr
    // simply runs to the end.
    return s.substr(from, s.find('#', from) - from);
}

// Well formed, four groups each, and the answer differs only in its ring group. False stops the level's checks.
bool checkText(LevelUnderCheck& c) {
    // A string has to survive the round trip through rewriteLevelText unchanged. A mismatch is
    // recorded but does not stop the level; only a wrong number of groups does.
    if (rewriteLevelText(c.definition) != c.definition || rewriteLevelText(c.answer) != c.answer) {
        c.problem("malformed text: numbers must be plain decimals with at most two fractional digits");
    }
    c.def = readGroups(c.definition);
    c.ans = readGroups(c.answer);
    // The checks that follow index the groups by constant without looking at the size, so nothing
    // else may run on this level unless all four are there.
    if (c.def.size() != 4 || c.ans.size() != 4) {
        c.problem("definition and answer need four groups each");
        return false;
    }
    // Compares the text rather than the values, so "5" against "5.0" counts as a difference.
    for (int g : {0, 2, 3}) {
        if (groupText(c.definition, g) != groupText(c.answer, g)) {
            c.problem("answer differs from definition outside the ring group");
        }
    }
    // Counted from the definition's text alone; checkSolution later holds the parsed geometry
    // against these numbers.
    c.counts.stars = static_cast<int>(c.def[kStarGroup].size());
    c.counts.rings = static_cast<int>(c.def[kRingGroup].size());
    c.counts.hidden = static_cast<int>(c.def[kHiddenGroup].size());
    c.counts.links = static_cast<int>(c.def[kLinkGroup].size());
    if (c.ans[kRingGroup].size() != c.def[kRingGroup].size()) c.problem("answer ring count differs");
    return true;
}

// Looks at definition and answer alike, so a bad star or hidden star that stands in both is
// reported twice. The link group is left out because its pairs are ring indices, not positions.
void checkBounds(LevelUnderCheck& c) {
    for (int g : {kStarGroup, kRingGroup, kHiddenGroup}) {
        for (const auto* groups : {&c.def, &c.ans}) {
            for (const engine::Vec2& p : (*groups)[g]) {
                if (!inSky(p)) {
                    c.problem("point out of bounds: " + pointText(p));
                }
            }
        }
    }
}

void checkLinks(LevelUnderCheck& c) {
    std::set<std::pair<int, int>> seen;
    // Indices arrive as floats, so they must be whole as well as in range: with five rings 4 is
    // accepted, while 5, -1 and 1.5 are not. This has to hold before the casts to int below.
    const auto ring = [&](float index) { return index >= 0 && index < c.counts.rings && index == std::floor(index); };
    for (const engine::Vec2& e : c.def[kLinkGroup]) {
        if (!ring(e.x) || !ring(e.y)) {
            c.problem("link names no ring: " + pointText(e));
            continue;
        }
        const int a = static_cast<int>(e.x), b = static_cast<int>(e.y);
        if (a == b) ++c.counts.selfLinks;
        // The pair is stored smaller index first, so (0,1) and (1,0) count as the same link. A
        // ring linked to itself is allowed, as in level 40's (0,0), and is only tallied.
        if (!seen.insert({std::min(a, b), std::max(a, b)}).second) c.problem("link given twice: " + pointText(e));
    }
}

// Stars and hidden stars apart, ring starts apart.
void checkReadability(LevelUnderCheck& c) {
    // Both kinds of star go into one list so that a star too close to a hidden star is caught too.
    // The definition is enough here, since checkText already reports an answer whose stars differ.
    std::vector<engine::Vec2> dots = c.def[kStarGroup];
    dots.insert(dots.end(), c.def[kHiddenGroup].begin(), c.def[kHiddenGroup].end());
    for (size_t a = 0; a < dots.size(); ++a) {
        for (size_t b = a + 1; b < dots.size(); ++b) {
            if (closerThan(dots[a], dots[b], kMinStarGap)) {
                c.problem("stars too close: " + pointText(dots[a]) + " and " + pointText(dots[b]));
            }
        }
    }
    const auto& starts = c.def[kRingGroup];
    for (size_t a = 0; a < starts.size(); ++a) {
        for (size_t b = a + 1; b < starts.size(); ++b) {
            if (closerThan(starts[a], starts[b], kMinRingStartGap)) c.problem("rings start on top of each other");
        }
    }
}

// The game's reading: counts as written, answers that light everything with margin, a start that does not solve.
bool checkSolution(LevelUnderCheck& c) {
    geometryFromText(c.definition, c.answer, kJudgeWidth, kJudgeHeight, c.geo);
    const LevelGeometry& geo = c.geo;
    // Links hang on the rings in the parsed geometry, so the sum over the rings must equal the
    // number written, for instance ten for level 73. Counting the links of the first ring alone
    // would miss the rest.
    size_t links = 0;
    for (const SBallMove& r : geo.rings) links += r.links.size();
    if (geo.stars.size() != static_cast<size_t>(c.counts.stars) ||
        geo.rings.size() != static_cast<size_t>(c.counts.rings) ||
        geo.hidden.size() != static_cast<size_t>(c.counts.hidden) || geo.answer.size() != geo.rings.size() ||
        links != static_cast<size_t>(c.counts.links)) {
        c.problem("parsed level does not match its text");
        // Stopping here keeps the loops below, which pair geo.answer[k] with geo.rings[k], from
        // running past the shorter list, and keeps validateCatalogue from rating a geometry that
        // is not the written level.
        return false;
    }
    for (size_t k = 0; k < geo.rings.size(); ++k) {
        if (geo.answer[k].links != geo.rings[k].links || geo.answer[k].id != geo.rings[k].id) {
            c.problem("answer ring links differ from ring links");
        }
    }
    for (const engine::Vec2& p : geo.stars) {
        if (!isLit(p, geo.answer, kMargin)) c.problem("answer leaves a star unlit (or lit by less than the margin)");
    }
    for (const engine::Vec2& p : geo.hidden) {
        if (!isLit(p, geo.answer, kMargin))
            c.problem("answer leaves a hidden star off the links (or within the margin)");
    }
    // Starts out false for a level without stars, which would otherwise count as solved because no
    // star is unlit. The start is tested with isLit's default margin, the answer above with
    // kMargin.
    bool solvedAtStart = !geo.stars.empty();
    for (const engine::Vec2& p : geo.stars) solvedAtStart = solvedAtStart && isLit(p, geo.rings);
    if (solvedAtStart) c.problem("solved at the start positions");
    for (size_t a = 0; a < geo.hidden.size(); ++a) {
        for (size_t b = a + 1; b < geo.hidden.size(); ++b) {
            if (geo.hidden[a] == geo.hidden[b]) c.problem("hidden stars not distinct");
        }
    }
    // True means the geometry matches the text, not that the level passed: problems may have been
    // recorded above.
    return true;
}

// The two rules that keep a generated level's secrets.
void checkSecrets(LevelUnderCheck& c) {
    if (const int lit = litAtStart(c.geo); lit > 0) {
        c.problem("start gives away " + std::to_string(lit) +
                  " star(s): lit or within the margin before any ring moves");
    }
    // The chance follows from the definition alone (links and hidden stars); a catalogue
    // checked again after an edit judges its unchanged levels from the memo.
    static std::map<std::string, std::vector<double>> memo;
    // The memo is static and has no lock, so calls to validateCatalogue must not overlap. The
    // reference taken below stays valid because std::map does not move its entries when others are
    // added.
    auto known = memo.find(c.definition);
    if (known == memo.end()) known = memo.emplace(c.definition, chanceOfUncovering(c.geo)).first;
    const std::vector<double>& chance = known->second;
    for (size_t h = 0; h < chance.size(); ++h) {
        if (chance[h] > kChanceBound) {
            char line[128];
            // Chances are fractions, shown as percentages: 0.125 prints as 12.5 %. Hidden stars
            // are numbered from 1 in the message.
            std::snprintf(line, sizeof line,
                          "hidden star %zu is uncovered by chance in %.1f %% of random layouts (bound %.1f %%)", h + 1,
                          100 * chance[h], 100 * kChanceBound);
            c.problem(line);
        }
    }
}

// Links that all run the same way make a dull picture: some two of them must meet at
// 10 degrees or more. Judged by cross products (sin^2 of the angle) rather than atan2,
// so the check does not hang on libm's last bit.
void checkLinkDirections(LevelUnderCheck& c) {
    constexpr double kSin2TenDegrees = 0.030153689607045803;
    std::vector<std::pair<double, double>> directions;
    const auto& answerRings = c.ans[kRingGroup];
    for (const engine::Vec2& e : c.def[kLinkGroup]) {
        const double n = static_cast<double>(answerRings.size());
        // Links that name no ring were already reported by checkLinks, which lets the level go on,
        // so they must be skipped before they are used as indices. The limit is the answer's own
        // ring count, which may differ from the definition's.
        if (!(e.x >= 0 && e.x < n && e.y >= 0 && e.y < n)) continue;
        const auto a = static_cast<size_t>(e.x), b = static_cast<size_t>(e.y);
        // A ring linked to itself has no direction.
        if (a == b) continue;
        const engine::Vec2 pa = answerRings[a], pb = answerRings[b];
        directions.push_back({static_cast<double>(pb.x) - pa.x, static_cast<double>(pb.y) - pa.y});
    }
    // A single direction has nothing to be compared with, so a level such as level 1, with its one
    // link, passes.
    if (directions.size() < 2) return;
    for (const auto& [ux, uy] : directions) {
        for (const auto& [vx, vy] : directions) {
            const double cross = ux * vy - uy * vx;
            // Both sides are scaled by the squared lengths, which avoids a division. For (100,0)
            // and (100,10) the cross product squared is 1,000,000 against about 3,045,500, so they
            // count as parallel; (100,20) gives 4,000,000 against about 3,136,000 and passes. A
            // pair with itself gives 0 and never passes, so the loops need not exclude it.
            if (cross * cross > kSin2TenDegrees * (ux * ux + uy * uy) * (vx * vx + vy * vy)) return;
        }
    }
    c.problem("all links parallel");
}

// No two levels show the same sky.
void checkDistinctSky(LevelUnderCheck& c, std::map<std::string, int>& skies) {
    std::vector<std::pair<float, float>> sky;
    for (const engine::Vec2& e : c.def[kStarGroup]) sky.push_back({e.x, e.y});
    // Sorting makes the key independent of the order of writing: "(3,4)(1,2)" and "(1,2)(3,4)"
    // both become "1,2;3,4;".
    std::sort(sky.begin(), sky.end());
    std::string key;
    for (const auto& p : sky) key += formatNumber(p.first) + "," + formatNumber(p.second) + ";";
    // emplace leaves an existing entry alone, so every later copy is reported against the first
    // level that had this sky.
    const auto seen = skies.emplace(key, c.level);
    if (!seen.second) c.problem("same stars as level " + std::to_string(seen.first->second));
}

// Indexes by f.level - 1 without a range check, so it may run only after validateCatalogue has
// confirmed the catalogue's size.
void checkDesignedLevels(const std::vector<std::string>& definitions, const std::vector<std::string>& answers,
                         std::vector<std::string>& problems) {
    for (const FixedLevel& f : fixedLevels()) {
        if (definitions[f.level - 1] != f.definition || answers[f.level - 1] != f.answer) {
            problems.push_back(at(f.level) + "differs from the designed level");
        }
    }
}

}  // namespace

// The shape table also reads MISMATCH when the catalogue had the wrong size, because the flag
// starts false and is set only after all levels are through.
std::string CatalogueReport::summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "levels checked: %d, shape table: %s, problems: %zu", levelsChecked,
                  shapeTableMatches ? "match" : "MISMATCH", problems.size());
    return line;
}

CatalogueReport validateCatalogue(const std::vector<std::string>& definitions,
                                  const std::vector<std::string>& answers) {
    CatalogueReport report;
    std::vector<std::string>& problems = report.problems;
    if (definitions.size() != kLevels || answers.size() != kLevels) {
        problems.push_back("catalogue must hold " + std::to_string(kLevels) + " levels");
        return report;
    }
    std::vector<LevelCounts> counts(kLevels);
    std::vector<Difficulty> difficulty(kLevels);
    std::map<std::string, int> skies;
    for (int i = 0; i < kLevels; ++i) {
        ++report.levelsChecked;
        LevelUnderCheck c{i + 1, definitions[i], answers[i], {}, {}, {}, {}, problems};
        // Skipping leaves this level's counts and difficulty at their defaults, and those still go
        // into the checks across the catalogue below.
        if (!checkText(c)) continue;
        checkBounds(c);
        checkLinks(c);
        checkReadability(c);
        if (checkSolution(c)) {
            if (!isFixedLevel(c.level)) checkSecrets(c);
            difficulty[i] = difficultyOf(c.geo);
        }
        checkLinkDirections(c);
        checkDistinctSky(c, skies);
        // Must come after checkLinks, which adds the self links to the counts.
        counts[i] = c.counts;
    }
    checkDesignedLevels(definitions, answers, problems);
    // Kept apart from the other lists because its being empty is what sets shapeTableMatches.
    const std::vector<std::string> shape = shapeTableProblems(counts);
    report.shapeTableMatches = shape.empty();
    for (const auto& more : {shape, shapeGrowthProblems(counts), curveProblems(difficulty)}) {
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return report;
}

bool isFixedLevel(int level) {
    for (const FixedLevel& f : fixedLevels()) {
        if (f.level == level) return true;
    }
    return false;
}

// checkDesignedLevels compares these strings character by character, so changing a digit here
// changes what the catalogue must contain.
const std::vector<FixedLevel>& fixedLevels() {
    static const std::vector<FixedLevel> levels = {
        {1, "(379,391)(324,467)(258,550)#(183.9,354.25)(202.6,623.35)#(550,173)(144,701)(486,250)#(0,1)",
         "(379,391)(324,467)(258,550)#(143,703)(550,169)#(550,173)(144,701)(486,250)#(0,1)"},
        {2,
         "(475.95,370.65)(129.6,431.4)(300.75,593.45)(416.2,444.55)#(283.7,397.75)(119.7,587.2)(509,557.05)#"
         "(225.8,518.5)(528.6,304.8)(372.65,503.3)#(0,1)(0,2)",
         "(475.95,370.65)(129.6,431.4)(300.75,593.45)(416.2,444.55)#(301.75,595.45)(130.65,429.35)(528.6,303.8)#"
         "(225.8,518.5)(528.6,304.8)(372.65,503.3)#(0,1)(0,2)"},
        {40,
         "(454.75,467.85)(305.05,719.5)(399.55,553)(173.1,212.4)(287.25,396.7)(189.95,572.6)(207.7,360.25)"
         "(387.35,404.2)(383.65,301.3)#(100.1,351.8)(157.2,676.5)(469.7,651.2)(333.1,203.95)(546.45,372.4)#"
         "(457.55,233)(173.1,504.3)(333.1,558.6)#(0,1)(2,1)(0,0)(0,3)(4,3)",
         "(454.75,467.85)(305.05,719.5)(399.55,553)(173.1,212.4)(287.25,396.7)(189.95,572.6)(207.7,360.25)"
         "(387.35,404.2)(383.65,301.3)#(537.1,538.95)(172.15,212.4)(305.05,717.65)(96.35,582)(458.5,230.15)#"
         "(457.55,233)(173.1,504.3)(333.1,558.6)#(0,1)(2,1)(0,0)(0,3)(4,3)"},
        {73,
         "(346,267)(142,391)(156,611)(410,684)(510,421)(279,413)(362,584)(382,343)(113,469)#"
         "(541,236)(577,562)(51,667)(85,222)(306,159)#(191,258)(261,566)(406,470)#"
         "(1,0)(0,2)(2,3)(3,1)(3,0)(1,2)(3,4)(2,4)(1,4)(0,4)",
         "(346,267)(142,391)(156,611)(410,684)(510,421)(279,413)(362,584)(382,343)(113,469)#"
         "(482,274)(190,258)(546,609)(86,544)(300,744)#(191,258)(261,566)(406,470)#"
         "(1,0)(0,2)(2,3)(3,1)(3,0)(1,2)(3,4)(2,4)(1,4)(0,4)"},
    };
    return levels;
}

}  // namespace levelgen
