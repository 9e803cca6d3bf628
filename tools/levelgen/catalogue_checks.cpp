/*
 * Judges the catalogue as a whole and reports in text, one line per problem, going on after the
 * first so that one run shows them together. The shape checks work on counts, the curve check on
 * difficulties averaged over stretches of the map. In both inputs index i is level i + 1, so the
 * lists must be complete and in map order.
 */
#include "catalogue_checks.h"

#include <map>

#include "level_rules/shape_table.h"

namespace levelgen {

namespace {

std::string at(int level) { return "level " + std::to_string(level) + ": "; }

}  // namespace

// The order matters: curveProblems compares each stretch with the one before it.
const std::vector<Stretch>& curveStretches() {
    static const std::vector<Stretch> stretches = {{1, 10}, {41, 70}, {91, 110}};
    return stretches;
}

std::vector<std::string> shapeTableProblems(const std::vector<LevelCounts>& counts) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back("shape: " + what); };
    std::map<int, int> stars, rings, links;
    for (const LevelCounts& s : counts) {
        ++stars[s.stars];
        ++rings[s.rings];
        ++links[s.links];
    }
    // Whole maps are compared, so a star count that the table does not list is a difference too,
    // not just a wrong tally.
    if (stars != starCounts()) problem("levels per star count differ");
    if (rings != ringCounts()) problem("levels per ring count differ");
    if (links != linkCounts()) problem("levels per link count differ");
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        const LevelCounts& s = counts[i];
        const int lv = i + 1;
        if (s.hidden != kHiddenStars) problem(at(lv) + "needs three hidden stars");
        // Any one of the three is enough to be refused. Together with the next check this leaves
        // levels 2 to 10 with 3-5 rings and 2-3 links.
        if (lv != 1 && (s.stars == 3 || s.rings == 2 || s.links == 1)) problem(at(lv) + "shaped like level 1");
        if (lv <= 10 && (s.rings < 2 || s.rings > 5 || s.links < 1 || s.links > 3)) {
            problem(at(lv) + "early levels use 2-5 rings and 1-3 links");
        }
        if (lv >= 41 && lv <= 70 && (s.rings < 5 || s.rings > 6 || s.links < 5 || s.links > 8)) {
            problem(at(lv) + "levels 41-70 use 5-6 rings and 5-8 links");
        }
        // Comparing the two truths works both ways: 7 rings on another level is a problem, and so
        // is level 72 without them.
        if ((s.rings == 7) != (lv == 72) || (s.rings == 8) != (lv == 107)) problem(at(lv) + "7 or 8 rings misplaced");
        if ((s.links == 10) != (lv == 73)) problem(at(lv) + "10 links misplaced");
        const bool selfLevel = selfLinkLevels().count(lv) != 0;
        if (s.selfLinks != (selfLevel ? 1 : 0)) problem(at(lv) + "wrong number of self links");
        if (lv == 110 && s.rings != 4) problem(at(lv) + "needs 4 rings");
    }
    return problems;
}

std::vector<std::string> shapeGrowthProblems(const std::vector<LevelCounts>& counts) {
    // Five blocks of 22 levels: every count's block average must not fall.
    std::vector<std::string> problems;
    // With 110 levels a block is 22, so b = 1 covers indices 22 to 43, which are levels 23 to 44.
    const int block = kLevels / 5;
    const char* names[] = {"stars", "rings", "links"};
    for (int field = 0; field < 3; ++field) {
        // Lies below every possible average, so the first block passes.
        double previous = -1;
        for (int b = 0; b < 5; ++b) {
            double sum = 0;
            for (int i = b * block; i < (b + 1) * block && i < static_cast<int>(counts.size()); ++i) {
                const LevelCounts& s = counts[i];
                sum += field == 0 ? s.stars : field == 1 ? s.rings : s.links;
            }
            const double mean = sum / block;
            // The small slack absorbs rounding in the means; an equal average passes here, unlike
            // in curveProblems.
            if (mean + 1e-9 < previous) {
                problems.push_back(std::string("difficulty: average ") + names[field] + " falls in levels " +
                                   std::to_string(b * block + 1) + "-" + std::to_string((b + 1) * block));
            }
            previous = mean;
        }
    }
    return problems;
}

Difficulty averageDifficulty(const std::vector<Difficulty>& levels, int first, int last) {
    Difficulty sum;
    int n = 0;
    // `first` must be at least 1. Levels past the end of the list are left out of the divisor as
    // well: 91 to 110 of a 100-entry list averages ten levels.
    for (int lv = first; lv <= last && lv <= static_cast<int>(levels.size()); ++lv, ++n) {
        sum.mustMove += levels[lv - 1].mustMove;
        sum.travel += levels[lv - 1].travel;
        sum.crossings += levels[lv - 1].crossings;
    }
    if (n > 0) sum = {sum.mustMove / n, sum.travel / n, sum.crossings / n};
    return sum;
}

std::vector<std::string> curveProblems(const std::vector<Difficulty>& levels) {
    std::vector<std::string> problems;
    const std::vector<Stretch>& stretches = curveStretches();
    for (size_t s = 1; s < stretches.size(); ++s) {
        const Stretch before = stretches[s - 1], now = stretches[s];
        const Difficulty a = averageDifficulty(levels, before.first, before.last);
        const Difficulty b = averageDifficulty(levels, now.first, now.last);
        const std::string where = "levels " + std::to_string(now.first) + "-" + std::to_string(now.last) + " against " +
                                  std::to_string(before.first) + "-" + std::to_string(before.last);
        // An average that merely stays equal is reported too.
        if (!(b.travel > a.travel)) problems.push_back("curve: average travel does not rise in " + where);
        if (!(b.crossings > a.crossings)) problems.push_back("curve: average crossings do not rise in " + where);
    }
    return problems;
}

}  // namespace levelgen
