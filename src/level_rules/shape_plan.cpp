#include "level_rules/shape_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "level_rules/rng.h"
#include "level_rules/shape_table.h"

namespace level_rules {

namespace {

enum Field { kStars, kRings, kLinks };

int& field(LevelShape& s, Field f) { return f == kStars ? s.stars : f == kRings ? s.rings : s.links; }
int field(const LevelShape& s, Field f) { return f == kStars ? s.stars : f == kRings ? s.rings : s.links; }

// Whether a level of this shape can be built and sits where the catalogue allows it.
bool fits(const LevelShape& s, int level) {
    const int real = s.links - (s.selfLink ? 1 : 0);
    if (real > s.rings * (s.rings - 1) / 2) return false;
    // At most two groups of linked rings, so every ring takes part.
    if (real < s.rings - 2) return false;
    if (level <= 10 && (s.rings > 5 || s.links > 3)) return false;
    if (level >= 41 && level <= 70 && (s.rings < 5 || s.rings > 6 || s.links < 5 || s.links > 8)) return false;
    return true;
}

bool blocksGrow(const std::vector<LevelShape>& shapes, Field f) {
    const int block = kLevels / 5;
    double previous = -1;
    for (int b = 0; b < 5; ++b) {
        double sum = 0;
        for (int i = b * block; i < (b + 1) * block; ++i) sum += field(shapes[i], f);
        if (sum / block + 1e-9 < previous) return false;
        previous = sum / block;
    }
    return true;
}

// Hands the values still owed to the table, smallest first, to the open levels in order.
void fillAscending(std::vector<LevelShape>& shapes, Field f, const std::map<int, int>& table,
                   const std::set<int>& fixedLevels) {
    std::map<int, int> owed = table;
    for (int lv : fixedLevels) --owed[field(shapes[lv - 1], f)];
    std::vector<int> values;
    for (const auto& [value, count] : owed) values.insert(values.end(), count, value);
    size_t next = 0;
    for (int lv = 1; lv <= kLevels; ++lv) {
        if (fixedLevels.count(lv)) continue;
        field(shapes[lv - 1], f) = values[next++];
    }
}

}  // namespace

std::vector<LevelShape> planShapes(uint64_t seed) {
    std::vector<LevelShape> shapes(kLevels);
    auto set = [&](int lv, int stars, int rings, int links) {
        LevelShape& s = shapes[lv - 1];
        if (stars) s.stars = stars;
        if (rings) s.rings = rings;
        if (links) s.links = links;
    };
    // The designed levels, and the places the catalogue fixes.
    set(1, 3, 2, 1);
    set(2, 4, 3, 2);
    set(40, 9, 5, 5);
    set(73, 9, 5, 10);
    set(72, 0, 7, 0);
    set(107, 0, 8, 0);
    set(110, 0, 4, 0);
    // Two lighter levels after the 41-70 stretch take the links that cannot fit before it.
    set(71, 0, 0, 4);
    set(78, 0, 0, 4);
    for (int lv : selfLinkLevels()) shapes[lv - 1].selfLink = true;

    const std::set<int> fixedStars = {1, 2, 40, 73};
    const std::set<int> fixedRings = {1, 2, 40, 72, 73, 107, 110};
    const std::set<int> fixedLinks = {1, 2, 40, 71, 73, 78};
    fillAscending(shapes, kStars, starCounts(), fixedStars);
    fillAscending(shapes, kRings, ringCounts(), fixedRings);
    fillAscending(shapes, kLinks, linkCounts(), fixedLinks);

    // Mend what the plain order cannot hold (four rings cannot take eight links)
    // by swapping with the nearest level that can.
    for (int lv = 1; lv <= kLevels; ++lv) {
        if (fits(shapes[lv - 1], lv)) continue;
        bool mended = false;
        for (int d = 1; d < kLevels && !mended; ++d) {
            for (int other : {lv - d, lv + d}) {
                if (other < 1 || other > kLevels || fixedLinks.count(other)) continue;
                LevelShape a = shapes[lv - 1], b = shapes[other - 1];
                std::swap(a.links, b.links);
                if (fits(a, lv) && fits(b, other)) {
                    shapes[lv - 1] = a;
                    shapes[other - 1] = b;
                    mended = true;
                    break;
                }
            }
        }
    }

    // Loosen the staircase a little: swap neighbours where every rule still holds.
    Rng rng(seed);
    const Field fields[] = {kStars, kRings, kLinks};
    const std::set<int>* fixedSets[] = {&fixedStars, &fixedRings, &fixedLinks};
    for (int f = 0; f < 3; ++f) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            const int a = 1 + rng.below(kLevels);
            const int b = a + 1 + rng.below(3);
            if (b > kLevels || fixedSets[f]->count(a) || fixedSets[f]->count(b)) continue;
            std::vector<LevelShape> trial = shapes;
            std::swap(field(trial[a - 1], fields[f]), field(trial[b - 1], fields[f]));
            if (fits(trial[a - 1], a) && fits(trial[b - 1], b) && blocksGrow(trial, fields[f])) shapes = trial;
        }
    }
    return shapes;
}

}  // namespace level_rules
