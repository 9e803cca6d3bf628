/*
 * Builds one table of the saved numbers with the range of each, and uses it to clamp what is read
 * and to repair the store. The table is made on first use and then shared. clampSavedNumbers walks
 * it once, logging and writing back, while readSavedNumber clamps silently on each read and leaves
 * the store as it is.
 */
#include "data/saved_numbers.h"

#include <algorithm>
#include <climits>

#include "data/format_int.h"
#include "data/level_catalogue.h"
#include "data/map_layout.h"
#include "data/spot_table.h"
#include "engine/log.h"
#include "engine/settings.h"

std::string levelStarKey(int spot) { return formatInt("levelStar%d", spot); }

std::string gemsTipKey(int spot) { return formatInt("GemsTip%d", spot); }

const std::vector<SavedNumber>& savedNumbers() {
    static const std::vector<SavedNumber> numbers = [] {
        // Integer division drops the remainder: 120 / 11 is 10, and 10 * 11 gives 110, the last
        // gate.
        const int lastGate = kMapSpots / kGateSpacing * kGateSpacing;
        // These four stand in the order of the enum Saved, because savedNumber uses the enum value
        // as an index; a new entry has to be added at the same place in both.
        std::vector<SavedNumber> out = {
            {kBestScoreKey, 0, INT_MAX, false},
            {kPrizeKey, 0, kCatalogueLevels, true},
            {kCostStarKey, 0, gateNeedStar(lastGate), true},
            {kLastLevelKey, 1, kMapSpots + 1, true},
        };
        for (int spot = 1; spot <= kMapSpots; ++spot) out.push_back(levelStarNumber(spot));
        return out;
    }();
    return numbers;
}

const SavedNumber& savedNumber(Saved which) { return savedNumbers()[static_cast<size_t>(which)]; }

// A gate is opened, never played: the game never writes its stars.
SavedNumber levelStarNumber(int spot) { return {levelStarKey(spot), 0, isGateSpot(spot) ? 0 : 3, true}; }

int withinDomain(const SavedNumber& number, int value) { return std::clamp(value, number.low, number.high); }

int clampIntoDomain(const SavedNumber& number, int value) {
    const int clamped = withinDomain(number, value);
    if (clamped != value)
        ENGINE_LOGW("UserData", "saved \"%s\" = %d lies outside %d..%d; it reads as %d", number.key.c_str(), value,
                    number.low, number.high, clamped);
    return clamped;
}

int readSavedNumber(const SavedNumber& number) {
    return withinDomain(number, engine::SettingsStore::getInstance()->getIntegerForKey(number.key));
}

void clampSavedNumbers(engine::SettingsStore& store) {
    bool changed = false;
    for (const SavedNumber& number : savedNumbers()) {
        // Without this skip, a missing "LastLevel" would read as 0, be logged as out of its domain
        // and be written as 1.
        if (store.getStringForKey(number.key).empty()) continue;  // missing: the key's default
        const int value = store.getIntegerForKey(number.key);
        const int clamped = clampIntoDomain(number, value);
        if (clamped == value || !number.savedBack) continue;
        store.setIntegerForKey(number.key, clamped);
        changed = true;
    }
    if (changed) store.flush();
}
