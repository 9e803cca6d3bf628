/*
 * Builds the report in one pass over the levels, followed by the averages and totals. Each pair of
 * strings is read into a geometry, from which the level's row is printed and the later figures are
 * gathered. Designed levels add their chances to the sorted list, generated ones add to the totals
 * of lit stars, and both kinds enter the difficulty curve.
 */
#include "catalogue_report.h"

#include <algorithm>

#include "catalogue_checks.h"
#include "level_rules/format_line.h"
#include "level_rules/level_rules.h"
#include "level_validator.h"

namespace levelgen {

std::string catalogueReport(const std::vector<std::string>& definitions, const std::vector<std::string>& answers) {
    std::string out =
        "level stars rings links | must move  travel crossings | lit at start hidden at start | "
        "max chance\n";
    std::vector<Difficulty> curve;
    int generated = 0, givingHidden = 0, stars = 0, starsLit = 0;
    double litShares = 0;
    std::vector<double> designedChances;
    // Stops at the end of the shorter list, since a level needs both of its strings.
    for (size_t i = 0; i < definitions.size() && i < answers.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        LevelGeometry geo;
        geometryFromText(definitions[i], answers[i], kJudgeWidth, kJudgeHeight, geo);
        const Difficulty d = difficultyOf(geo);
        // Designed levels are added as well, so that curve[i] stays level i + 1, as
        // averageDifficulty expects.
        curve.push_back(d);
        size_t links = 0;
        for (const SBallMove& r : geo.rings) links += r.links.size();
        int lit = 0, hiddenLit = 0;
        for (const engine::Vec2& p : geo.stars) lit += isLit(p, geo.rings) ? 1 : 0;
        for (const engine::Vec2& p : geo.hidden) hiddenLit += isLit(p, geo.rings) ? 1 : 0;
        const std::vector<double> chance = chanceOfUncovering(geo);
        // For an empty list max_element returns the end, which must not be read, so the row shows
        // 0 instead.
        const double worst = chance.empty() ? 0.0 : *std::max_element(chance.begin(), chance.end());
        if (isFixedLevel(level)) {
            designedChances.insert(designedChances.end(), chance.begin(), chance.end());
        } else {
            ++generated;
            givingHidden += hiddenLit > 0 ? 1 : 0;
            stars += static_cast<int>(geo.stars.size());
            starsLit += lit;
            // Sums each level's own share, so that a level with few stars weighs as much as one
            // with many. With 1 of 2 and 0 of 8 lit, the total is 10 % of the stars but the
            // average per level is 25 %.
            litShares += geo.stars.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(geo.stars.size());
        }
        out += formatLine("%5d %5zu %5zu %5zu | %9.0f %7.0f %9.0f | %12d %15d | %8.1f %%%s\n", level, geo.stars.size(),
                          geo.rings.size(), links, d.mustMove, d.travel, d.crossings, lit, hiddenLit, 100 * worst,
                          isFixedLevel(level) ? "  (designed)" : "");
    }
    out += "\naverages  must move  travel  crossings\n";
    for (const Stretch& s : curveStretches()) {
        const Difficulty d = averageDifficulty(curve, s.first, s.last);
        out += formatLine("%3d-%-3d   %9.2f  %6.1f  %9.2f\n", s.first, s.last, d.mustMove, d.travel, d.crossings);
    }
    std::sort(designedChances.begin(), designedChances.end());
    out += "\nchance of uncovering a hidden star of a designed level by a random layout (sorted):";
    for (double c : designedChances) out += formatLine(" %.1f%%", 100 * c);
    out += formatLine("\nbound for generated levels: %.1f %%\n", 100 * kChanceBound);
    out += formatLine("generated levels uncovering a hidden star at the start: %d of %d\n", givingHidden, generated);
    // The tests for zero keep a catalogue without generated levels from dividing by zero.
    out += formatLine("stars of generated levels lit at the start: %d of %d (%.1f %%; %.1f %% on average per level)\n",
                      starsLit, stars, stars ? 100.0 * starsLit / stars : 0.0,
                      generated ? 100.0 * litShares / generated : 0.0);
    return out;
}

}  // namespace levelgen
