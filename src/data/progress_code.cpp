/*
 * Turns saved progress into a text code and back. A snapshot is read from the store, then packed
 * as a version character, a body of bit fields and a checksum; decoding undoes this and refuses
 * damaged text or progress that breaks the map's rules. Nothing in the body marks where a field
 * starts, so encoder and decoder must walk the spots in the same order with the same widths.
 */
#include "data/progress_code.h"

#include <algorithm>

#include "data/saved_numbers.h"
#include "data/spot_table.h"
#include "engine/code_text.h"
#include "engine/settings.h"

namespace {

// Seven bits reach 127, enough for kMapSpots + 1 = 121; two bits hold 0 to 3 stars.
constexpr int kLastLevelBits = 7, kStarBits = 2;
constexpr size_t kBodyChars = kProgressCodeLength - 1 - engine::kCodeChecksumChars;

}  // namespace

int costStarForLastLevel(int lastLevel) {
    int need = 0;
    // Gates are visited in rising order, so the last one passed sets the need. A gate equal to
    // lastLevel is not passed yet and does not count.
    for (int gate = kGateSpacing; gate < lastLevel && gate <= kMapSpots; gate += kGateSpacing)
        need = gateNeedStar(gate);
    return need;
}

ProgressSnapshot readProgressSnapshot(engine::SettingsStore& store) {
    ProgressSnapshot p;
    const SavedNumber& last = savedNumber(Saved::LastLevel);
    p.lastLevel = withinDomain(last, store.getIntegerForKey(last.key));
    for (int spot = 1; spot <= kMapSpots; ++spot) {
        if (isGateSpot(spot)) continue;
        // Stars are read only for won spots, answers also for the spot now open. unreachable()
        // applies the same limits, so leftover keys further on stay out of the code.
        if (spot < p.lastLevel)
            p.stars[spot] = withinDomain(levelStarNumber(spot), store.getIntegerForKey(levelStarKey(spot)));
        if (spot <= p.lastLevel) p.answers[spot] = store.getBoolForKey(gemsTipKey(spot));
    }
    return p;
}

std::string encodeProgressCode(const ProgressSnapshot& p) {
    engine::CodeBitWriter w;
    // Clamping keeps the value inside its field: a lastLevel of 0 is written as 1.
    w.put(static_cast<uint32_t>(std::clamp(p.lastLevel, 1, kMapSpots + 1)), kLastLevelBits);
    for (int spot = 1; spot <= kMapSpots; ++spot)
        if (!isGateSpot(spot)) w.put(static_cast<uint32_t>(std::clamp(p.stars[spot], 0, 3)), kStarBits);
    for (int spot = 1; spot <= kMapSpots; ++spot)
        if (!isGateSpot(spot)) w.put(p.answers[spot] ? 1u : 0u, 1);
    const std::string text = std::string(1, kProgressCodeVersion) + w.text();
    // The checksum covers the version character as well as the body.
    return text + engine::codeChecksum(text);
}

namespace {

// Why a well-formed snapshot is not one the game can reach; empty when it is.
std::string unreachable(const ProgressSnapshot& p) {
    // 121, one past the last spot, is valid: every spot is won.
    if (p.lastLevel < 1 || p.lastLevel > kMapSpots + 1)
        return "spot " + std::to_string(p.lastLevel) + " is not on the map";
    int total = 0;
    for (int spot = 1; spot <= kMapSpots; ++spot) {
        if (isGateSpot(spot)) {
            // At this point total holds the stars of the level spots before this gate. Only a gate
            // below lastLevel must be paid for; the player may stand at one while still short of
            // stars.
            if (spot < p.lastLevel && total < gateNeedStar(spot))
                return "gate " + std::to_string(spot) + " is open with " + std::to_string(total) + " of the " +
                       std::to_string(gateNeedStar(spot)) + " stars it needs";
            continue;
        }
        if (p.stars[spot] > 0 && spot >= p.lastLevel)
            return "spot " + std::to_string(spot) + " has stars but is not won";
        if (p.answers[spot] && spot > p.lastLevel)
            return "spot " + std::to_string(spot) + " has a bought answer but is not open";
        total += p.stars[spot];
    }
    return "";
}

}  // namespace

// Writes `out` only on success and `reason` only on failure, so a refused code leaves the caller's
// snapshot as it was.
bool decodeProgressCode(std::string_view code, ProgressSnapshot& out, std::string& reason) {
    if (code.empty()) {
        reason = "empty progress code";
        return false;
    }
    if (const size_t bad = engine::firstNonCodeCharacter(code); bad < code.size()) {
        reason =
            "not a progress code: character " + std::to_string(bad + 1) + " is " + engine::codeCharacterName(code[bad]);
        return false;
    }
    // Tested before the length, so a code of another kind is not reported as a damaged one.
    if (code[0] != kProgressCodeVersion) {
        reason = "not a progress code of this game: it starts with '" + std::string(1, code[0]) + "'";
        return false;
    }
    if (code.size() != kProgressCodeLength) {
        reason = "damaged progress code: " + std::to_string(code.size()) + " characters where it has " +
                 std::to_string(kProgressCodeLength);
        return false;
    }
    if (!engine::codeChecksumMatches(code)) {
        reason = "damaged progress code: its checksum does not match";
        return false;
    }
    engine::CodeBitReader r(code.substr(1, kBodyChars));
    ProgressSnapshot p;
    // Seven bits can also give 0 or 122 to 127; unreachable() turns those down below.
    p.lastLevel = static_cast<int>(r.take(kLastLevelBits));
    for (int spot = 1; spot <= kMapSpots; ++spot)
        if (!isGateSpot(spot)) p.stars[spot] = static_cast<int>(r.take(kStarBits));
    for (int spot = 1; spot <= kMapSpots; ++spot)
        if (!isGateSpot(spot)) p.answers[spot] = r.take(1) != 0;
    // Without this, texts differing only in the unused last bits would decode to the same
    // progress.
    if (!r.restIsZero()) {
        reason = "damaged progress code: stray bits after its last answer";
        return false;
    }
    if (const std::string why = unreachable(p); !why.empty()) {
        reason = "a progress the game cannot reach: " + why;
        return false;
    }
    out = p;
    return true;
}
