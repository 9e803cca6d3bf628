/*
 * Turns a date into one playable level, with the same result for the same date. The day number
 * picks a planned shape and, mixed with a salt, seeds the generator; the first draft that also
 * encodes as a sky code is returned.
 */
#include "sky_codes/daily_sky.h"

#include <cstdint>
#include <vector>

#include "level_rules/level_builder.h"
#include "level_rules/shape_plan.h"
#include "level_rules/shape_table.h"

namespace skies {

namespace {

constexpr uint64_t kDailySeed = 0x5C1E5DA1ull;
// Should every try from a day's seed fail, the day starts again from another seed; never seen in practice.
constexpr int kSeedsPerDay = 4;

const std::vector<level_rules::LevelShape>& catalogueShapes() {
    // Planned once, on the first call, then shared by later days.
    static const std::vector<level_rules::LevelShape> shapes = level_rules::planShapes(level_rules::kCatalogueSeed);
    return shapes;
}

}  // namespace

int dailyShapeLevel(const CivilDate& date) {
    constexpr int64_t kShapes = kDailyLastShapeLevel - kDailyFirstShapeLevel + 1;
    // The second remainder keeps days before 1970 in range: day -1 gives -1, then 29, so level 70,
    // while day 0 gives level 41.
    const int64_t turn = ((daysSinceEpoch(date) % kShapes) + kShapes) % kShapes;
    return kDailyFirstShapeLevel + static_cast<int>(turn);
}

DailySky dailySky(const CivilDate& date) {
    DailySky out;
    if (!isValidDate(date)) {
        out.reason = "no such date: " + formatCivilDate(date);
        return out;
    }
    out.shapeLevel = dailyShapeLevel(date);
    const level_rules::LevelShape& shape = catalogueShapes()[out.shapeLevel - 1];
    const double progress = (out.shapeLevel - 1) / static_cast<double>(level_rules::kLevels - 1);
    const auto day = static_cast<uint64_t>(daysSinceEpoch(date));
    for (uint64_t salt = 0; salt < kSeedsPerDay; ++salt) {
        const uint64_t seed = (kDailySeed + salt * 0x9E3779B97F4A7C15ull) * 1000003ull + day;
        level_rules::LevelDraft draft;
        if (!level_rules::generateLevel(shape, progress, seed, draft)) continue;
        const SkyEncoding encoded = encodeSkyCode(draft);
        if (!encoded.ok) continue;
        out.ok = true;
        out.code = encoded.code;
        // Taken from the encoding, not the generator, so the play matches the code's rounded
        // positions.
        out.draft = encoded.draft;
        return out;
    }
    out.reason = "no sky could be made for " + formatCivilDate(date);
    return out;
}

}  // namespace skies
