// A player's progress as a short checked code, to carry it to another device
// (a link ends "#progress=CODE"). It holds the saved progress only: the
// unlock mark, each level spot's stars and bought answers. The gems are not
// carried (bringing a code in counts them by its gains, progress_bring.h),
// nor the gate cost (it follows from the unlock mark), the best score, the
// switches or anything of the skies.
//
// The text: characters of the URL-safe base64 alphabet, six bits each, most
// significant bit first (engine/code_text.h):
//
//   1 character    the version: "P" (a sky code starts "B")
//   57 characters  337 bits and five zero bits:
//                    7 bits    "LastLevel", 1 to 121
//                    220 bits  the stars of each level spot, 2 bits each, in spot order (gates 11, 22, ..., 110
//                              hold none and take no bits)
//                    110 bits  whether each level spot's answer was bought, in spot order
//   4 characters   the CRC-24 of OpenPGP over every character before it
//
// 62 characters in all, whatever the progress. The reader takes only what the
// game can reach: no stars on the current spot or past it, no answer past
// it (the current spot's answer may be bought before it is won), and below
// every gate that was opened, the stars its need asks for.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/map_layout.h"

namespace engine {
class SettingsStore;
}

/// The first character of every progress code.
inline constexpr char kProgressCodeVersion = 'P';
/// Characters of every progress code.
inline constexpr size_t kProgressCodeLength = 62;

/// The progress a code carries, by spot number (index 0 unused; gate spots hold nothing).
struct ProgressSnapshot {
    /// "LastLevel": the current spot, 1 to 121 (121 once the last spot is won).
    int lastLevel = 1;
    /// Stars of each spot, 0 to 3.
    std::array<int, kMapSpots + 1> stars{};
    /// Whether each spot's answer was bought.
    std::array<bool, kMapSpots + 1> answers{};

    bool operator==(const ProgressSnapshot&) const = default;
};

/// The progress `store` holds, each number within its domain, without what the game never shows as progress
/// (stars from the current spot on, answers past it, anything on a gate spot).
ProgressSnapshot readProgressSnapshot(engine::SettingsStore& store);
/// The code of a snapshot (its values taken within their fields).
std::string encodeProgressCode(const ProgressSnapshot& progress);
/// Reads a code into `out`. False, with one line for a developer in `reason`, when `code` is not a whole,
/// undamaged progress code of this version or holds a progress the game cannot reach.
bool decodeProgressCode(std::string_view code, ProgressSnapshot& out, std::string& reason);
/// The need of the highest gate below `lastLevel`, which "CostStar" equals once that gate is open; 0 below the first.
int costStarForLastLevel(int lastLevel);
