#include "level_validator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "data/link_test.h"
#include "level_text.h"
#include "shape_table.h"

namespace levelgen {

namespace {

// Double, as the numbers read from the text are: 583.55f lies below 583.55.
constexpr double kMinX = 51.0, kMaxX = 583.55, kMinY = 152.0, kMaxY = 792.0;
// Readability: stars closer than this (level units) overlap on screen.
constexpr double kMinStarGap = 30.0;
// Ring starts closer than one ring width (level units) sit on top of each other.
constexpr double kMinRingStartGap = 80.0;

std::vector<engine::Vec2> screenPoints(const std::vector<TextElement>& group, float w, float h) {
    std::vector<engine::Vec2> out;
    for (const TextElement& e : group) {
        const engine::Vec2 level(static_cast<float>(e.xValue), static_cast<float>(e.yValue));
        out.push_back(levelToScreen(level, w, h));
    }
    return out;
}

std::vector<SBallMove> ringsFrom(const std::vector<engine::Vec2>& points) {
    std::vector<SBallMove> rings;
    for (size_t k = 0; k < points.size(); ++k) {
        SBallMove r;
        r.position = points[k];
        r.id = 1000 + static_cast<int>(k);
        rings.push_back(r);
    }
    return rings;
}

std::string at(int level) { return "level " + std::to_string(level) + ": "; }

double gap(const TextElement& a, const TextElement& b) {
    return std::hypot(a.xValue - b.xValue, a.yValue - b.yValue);
}

struct Shape {
    int stars = 0, rings = 0, hidden = 0, links = 0, selfLinks = 0;
};

void checkBlockGrowth(const std::vector<Shape>& shapes, std::vector<std::string>& problems) {
    // Five blocks of 22 levels: every count's block average must not fall.
    const int block = kLevels / 5;
    const char* names[] = {"stars", "rings", "links"};
    for (int field = 0; field < 3; ++field) {
        double previous = -1;
        for (int b = 0; b < 5; ++b) {
            double sum = 0;
            for (int i = b * block; i < (b + 1) * block && i < static_cast<int>(shapes.size()); ++i) {
                const Shape& s = shapes[i];
                sum += field == 0 ? s.stars : field == 1 ? s.rings : s.links;
            }
            const double mean = sum / block;
            if (mean + 1e-9 < previous) {
                problems.push_back(std::string("difficulty: average ") + names[field] + " falls in levels " +
                                   std::to_string(b * block + 1) + "-" + std::to_string((b + 1) * block));
            }
            previous = mean;
        }
    }
}

}  // namespace

bool isLit(const engine::Vec2& p, const std::vector<SBallMove>& rings) {
    return isDotLinked(p, rings, [&rings](int id, engine::Vec2& position, float& width) {
        for (const SBallMove& r : rings) {
            if (r.id == id) {
                position = r.position;
                width = kRingWidth;
                return true;
            }
        }
        return false;
    });
}

bool geometryFromText(const std::string& definition, const std::string& answer, float width, float height,
                      LevelGeometry& out) {
    const TextGroups def = readLevelText(definition);
    const TextGroups ans = readLevelText(answer);
    if (!def.error.empty() || !ans.error.empty() || def.groups.size() < 4 || ans.groups.size() < 2) return false;
    out.stars = screenPoints(def.groups[0], width, height);
    out.rings = ringsFrom(screenPoints(def.groups[1], width, height));
    out.hidden = screenPoints(def.groups[2], width, height);
    out.answer = ringsFrom(screenPoints(ans.groups[1], width, height));
    for (const TextElement& e : def.groups[3]) {
        // Range first: converting a number out of range is undefined.
        if (!(e.xValue >= 0 && e.xValue < static_cast<double>(out.rings.size())) ||
            !(std::fabs(e.yValue) < 1e9))
            return false;
        const auto i = static_cast<size_t>(e.xValue);
        const int v = static_cast<int>(static_cast<float>(e.yValue) + 1000.0f);
        out.rings[i].links.push_back(v);
        if (i < out.answer.size()) out.answer[i].links.push_back(v);
    }
    return true;
}

std::string CatalogueReport::summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "levels checked: %d, shape table: %s, problems: %zu", levelsChecked,
                  shapeTableMatches ? "match" : "MISMATCH", problems.size());
    return line;
}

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

CatalogueReport validateCatalogue(const std::vector<std::string>& definitions,
                                  const std::vector<std::string>& answers,
                                  const std::vector<LevelGeometry>& levels) {
    CatalogueReport report;
    std::vector<std::string>& problems = report.problems;
    if (definitions.size() != kLevels || answers.size() != kLevels || levels.size() != kLevels) {
        problems.push_back("catalogue must hold " + std::to_string(kLevels) + " levels of text and geometry");
        return report;
    }

    std::vector<Shape> shapes(kLevels);
    std::map<std::string, int> pictures;
    for (int i = 0; i < kLevels; ++i) {
        const int lv = i + 1;
        ++report.levelsChecked;
        const TextGroups def = readLevelText(definitions[i]);
        const TextGroups ans = readLevelText(answers[i]);
        if (!def.error.empty() || !ans.error.empty()) {
            problems.push_back(at(lv) + "malformed text: " + def.error + ans.error);
            continue;
        }
        if (def.groups.size() != 4 || ans.groups.size() != 4) {
            problems.push_back(at(lv) + "definition and answer need four groups each");
            continue;
        }
        // The two strings differ only in the ring group.
        auto groupText = [](const std::string& s, int g) {
            size_t from = 0;
            for (int k = 0; k < g; ++k) from = s.find('#', from) + 1;
            return s.substr(from, s.find('#', from) - from);
        };
        for (int g : {0, 2, 3}) {
            if (groupText(definitions[i], g) != groupText(answers[i], g)) {
                problems.push_back(at(lv) + "answer differs from definition outside the ring group");
            }
        }
        Shape& shape = shapes[i];
        shape.stars = static_cast<int>(def.groups[0].size());
        shape.rings = static_cast<int>(def.groups[1].size());
        shape.hidden = static_cast<int>(def.groups[2].size());
        shape.links = static_cast<int>(def.groups[3].size());
        if (ans.groups[1].size() != def.groups[1].size()) problems.push_back(at(lv) + "answer ring count differs");

        for (int g : {0, 1, 2}) {
            for (const TextGroups* t : {&def, &ans}) {
                for (const TextElement& e : t->groups[g]) {
                    if (e.xValue < kMinX || e.xValue > kMaxX || e.yValue < kMinY || e.yValue > kMaxY) {
                        problems.push_back(at(lv) + "point out of bounds: (" + e.x + "," + e.y + ")");
                    }
                    if (fractionalDigits(e.x) > 2 || fractionalDigits(e.y) > 2) {
                        problems.push_back(at(lv) + "more than two fractional digits: (" + e.x + "," + e.y + ")");
                    }
                }
            }
        }
        std::set<std::pair<int, int>> seenLinks;
        for (const TextElement& e : def.groups[3]) {
            const bool whole = fractionalDigits(e.x) == 0 && fractionalDigits(e.y) == 0;
            const auto ring = [&](double index) { return index >= 0 && index < shape.rings; };
            if (!whole || !ring(e.xValue) || !ring(e.yValue)) {
                problems.push_back(at(lv) + "link names no ring: (" + e.x + "," + e.y + ")");
                continue;
            }
            const int a = static_cast<int>(e.xValue), b = static_cast<int>(e.yValue);
            if (a == b) ++shape.selfLinks;
            if (!seenLinks.insert({std::min(a, b), std::max(a, b)}).second) {
                problems.push_back(at(lv) + "link given twice: (" + e.x + "," + e.y + ")");
            }
        }

        // Readability: stars and hidden stars apart, ring starts apart.
        std::vector<TextElement> dots = def.groups[0];
        dots.insert(dots.end(), def.groups[2].begin(), def.groups[2].end());
        for (size_t a = 0; a < dots.size(); ++a) {
            for (size_t b = a + 1; b < dots.size(); ++b) {
                if (gap(dots[a], dots[b]) < kMinStarGap) {
                    problems.push_back(at(lv) + "stars too close: (" + dots[a].x + "," + dots[a].y + ") and (" +
                                       dots[b].x + "," + dots[b].y + ")");
                }
            }
        }
        for (size_t a = 0; a < def.groups[1].size(); ++a) {
            for (size_t b = a + 1; b < def.groups[1].size(); ++b) {
                if (gap(def.groups[1][a], def.groups[1][b]) < kMinRingStartGap) {
                    problems.push_back(at(lv) + "rings start on top of each other");
                }
            }
        }

        // The game's own reading of the level.
        const LevelGeometry& geo = levels[i];
        size_t geoLinks = 0;
        for (const SBallMove& r : geo.rings) geoLinks += r.links.size();
        if (geo.stars.size() != static_cast<size_t>(shape.stars) || geo.rings.size() != static_cast<size_t>(shape.rings) ||
            geo.hidden.size() != static_cast<size_t>(shape.hidden) || geo.answer.size() != geo.rings.size() ||
            geoLinks != static_cast<size_t>(shape.links)) {
            problems.push_back(at(lv) + "parsed level does not match its text");
            continue;
        }
        for (size_t k = 0; k < geo.rings.size(); ++k) {
            if (geo.answer[k].links != geo.rings[k].links || geo.answer[k].id != geo.rings[k].id) {
                problems.push_back(at(lv) + "answer ring links differ from ring links");
            }
        }
        for (const engine::Vec2& p : geo.stars) {
            if (!isLit(p, geo.answer)) problems.push_back(at(lv) + "answer leaves a star unlit");
        }
        for (const engine::Vec2& p : geo.hidden) {
            if (!isLit(p, geo.answer)) problems.push_back(at(lv) + "answer leaves a hidden star off the links");
        }
        bool solvedAtStart = !geo.stars.empty();
        for (const engine::Vec2& p : geo.stars) solvedAtStart = solvedAtStart && isLit(p, geo.rings);
        if (solvedAtStart) problems.push_back(at(lv) + "solved at the start positions");
        for (size_t a = 0; a < geo.hidden.size(); ++a) {
            for (size_t b = a + 1; b < geo.hidden.size(); ++b) {
                if (geo.hidden[a] == geo.hidden[b]) problems.push_back(at(lv) + "hidden stars not distinct");
            }
        }

        // Links that all run the same way make a dull picture.
        std::vector<double> directions;
        for (const TextElement& e : def.groups[3]) {
            const double answerRings = static_cast<double>(ans.groups[1].size());
            if (!(e.xValue >= 0 && e.xValue < answerRings && e.yValue >= 0 && e.yValue < answerRings)) continue;
            const auto a = static_cast<size_t>(e.xValue), b = static_cast<size_t>(e.yValue);
            if (a == b) continue;
            const TextElement& pa = ans.groups[1][a];
            const TextElement& pb = ans.groups[1][b];
            double d = std::atan2(pb.yValue - pa.yValue, pb.xValue - pa.xValue) * 180.0 / 3.14159265358979;
            directions.push_back(d < 0 ? d + 180.0 : d);
        }
        if (directions.size() >= 2) {
            double widest = 0;
            for (double d1 : directions) {
                for (double d2 : directions) {
                    const double apart = std::fabs(d1 - d2);
                    widest = std::max(widest, std::min(apart, 180.0 - apart));
                }
            }
            if (widest < 10.0) problems.push_back(at(lv) + "all links parallel");
        }

        // No two levels show the same sky.
        std::vector<std::pair<double, double>> sky;
        for (const TextElement& e : def.groups[0]) sky.push_back({e.xValue, e.yValue});
        std::sort(sky.begin(), sky.end());
        std::string key;
        for (const auto& p : sky) key += formatNumber(p.first) + "," + formatNumber(p.second) + ";";
        const auto seen = pictures.emplace(key, lv);
        if (!seen.second) problems.push_back(at(lv) + "same stars as level " + std::to_string(seen.first->second));
    }

    for (const FixedLevel& f : fixedLevels()) {
        if (definitions[f.level - 1] != f.definition || answers[f.level - 1] != f.answer) {
            problems.push_back(at(f.level) + "differs from the designed level");
        }
    }

    // The shape table.
    bool shapeOk = true;
    auto shapeProblem = [&](const std::string& what) {
        shapeOk = false;
        problems.push_back("shape: " + what);
    };
    std::map<int, int> stars, rings, links;
    for (const Shape& s : shapes) {
        ++stars[s.stars];
        ++rings[s.rings];
        ++links[s.links];
    }
    if (stars != starCounts()) shapeProblem("levels per star count differ");
    if (rings != ringCounts()) shapeProblem("levels per ring count differ");
    if (links != linkCounts()) shapeProblem("levels per link count differ");
    for (int i = 0; i < kLevels; ++i) {
        const Shape& s = shapes[i];
        const int lv = i + 1;
        if (s.hidden != kHiddenStars) shapeProblem(at(lv) + "needs three hidden stars");
        if (lv != 1 && (s.stars == 3 || s.rings == 2 || s.links == 1)) shapeProblem(at(lv) + "shaped like level 1");
        if (lv <= 10 && (s.rings < 2 || s.rings > 5 || s.links < 1 || s.links > 3)) {
            shapeProblem(at(lv) + "early levels use 2-5 rings and 1-3 links");
        }
        if (lv >= 41 && lv <= 70 && (s.rings < 5 || s.rings > 6 || s.links < 5 || s.links > 8)) {
            shapeProblem(at(lv) + "levels 41-70 use 5-6 rings and 5-8 links");
        }
        if ((s.rings == 7) != (lv == 72) || (s.rings == 8) != (lv == 107)) shapeProblem(at(lv) + "7 or 8 rings misplaced");
        if ((s.links == 10) != (lv == 73)) shapeProblem(at(lv) + "10 links misplaced");
        const bool selfLevel = selfLinkLevels().count(lv) != 0;
        if (s.selfLinks != (selfLevel ? 1 : 0)) shapeProblem(at(lv) + "wrong number of self links");
        if (lv == 110 && s.rings != 4) shapeProblem(at(lv) + "needs 4 rings");
    }
    report.shapeTableMatches = shapeOk;
    checkBlockGrowth(shapes, problems);
    return report;
}

}  // namespace levelgen
