/*
 * Merges the progress in a saved file into the store, which holds the session's values; the file
 * is only read. Ordinary numbers keep the larger side and tip flags are only ever switched on.
 * Gems can fall as well as rise, so they are recounted from the file's amount plus the session's
 * gains minus its purchases. The result names the spots whose three stars the file already had.
 */
#include "data/progress_merge.h"

#include <algorithm>
#include <optional>
#include <string>

#include "data/map_layout.h"
#include "data/saved_numbers.h"
#include "engine/settings.h"

namespace {

bool holds(engine::SettingsStore& values, const std::string& key) { return !values.getStringForKey(key).empty(); }

// The file's value of a number, within its domain (an odd one logged); none when missing.
std::optional<int> fileNumber(engine::MemorySettingsStore& file, const SavedNumber& number) {
    if (!holds(file, number.key)) return std::nullopt;
    return clampIntoDomain(number, file.getIntegerForKey(number.key));
}

// Sets `value` unless the store reads it already, text and all.
void keep(engine::SettingsStore& store, const std::string& key, int value) {
    // Comparing text means a missing number is written even when the value is 0.
    if (store.getStringForKey(key) != std::to_string(value)) store.setIntegerForKey(key, value);
}

void keepLarger(engine::SettingsStore& store, engine::MemorySettingsStore& file, const SavedNumber& number) {
    const std::optional<int> inFile = fileNumber(file, number);
    // A store text that differs from the file's counts as the session's own; store 3 against file
    // 1 keeps 3, and an empty store takes the file's value.
    const bool setBySession = store.getStringForKey(number.key) != file.getStringForKey(number.key);
    std::optional<int> kept = inFile;
    if (setBySession && holds(store, number.key)) {
        const int mine = withinDomain(number, store.getIntegerForKey(number.key));
        kept = std::max(kept.value_or(mine), mine);
    }
    // A number never written back stays as the file holds it, read clamped.
    if (kept && (number.savedBack || setBySession)) keep(store, number.key, *kept);
}

}  // namespace

std::set<int> mergeProgress(engine::SettingsStore& store, engine::MemorySettingsStore& file,
                            const ProgressSession& session) {
    for (const SavedNumber& number : savedNumbers())
        if (number.key != kPrizeKey) keepLarger(store, file, number);

    for (int spot = 1; spot <= kMapSpots; ++spot) {
        const std::string key = gemsTipKey(spot);
        if (file.getBoolForKey(key) && !store.getBoolForKey(key)) store.setBoolForKey(key, true);
    }

    int gems = fileNumber(file, savedNumber(Saved::Prize)).value_or(0);
    std::set<int> givenBefore;
    for (int spot : session.raisedToThree) {
        // Asks the file, since the store may already show the session's own three stars; a gem is
        // due only if the file had fewer.
        if (withinDomain(levelStarNumber(spot), file.getIntegerForKey(levelStarKey(spot))) < 3) {
            ++gems;
        } else {
            givenBefore.insert(spot);
        }
    }
    // An answer the file already has is not charged again: 5 gems in the file, one new three-star
    // spot and one new answer at 2 leave 4.
    for (const auto& [spot, price] : session.answersBought)
        if (!file.getBoolForKey(gemsTipKey(spot))) gems -= price;
    // The range is applied once, after all gains and prices, so a passing dip below it costs
    // nothing.
    const int prize = withinDomain(savedNumber(Saved::Prize), gems);
    // A zero is not written where the store has no gem entry yet.
    if (prize != 0 || holds(store, kPrizeKey)) keep(store, kPrizeKey, prize);
    return givenBefore;
}
