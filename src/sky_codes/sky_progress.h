// What a player made of the skies they played: the best stars of each,
// under keys of their own ("SkyBest:" and a short hash of a shared sky's
// code, "SkyDaily:" and the date of a sky of the day), never one of the
// map's keys, so a sky counts toward no gate and gives no gem.
#pragma once

#include <string>
#include <string_view>

#include "sky_codes/civil_date.h"

namespace skies {

/// "SkyBest:" and eight hex digits of the code's FNV-1a hash: short, and the same on every build.
std::string sharedSkyKey(std::string_view code);
/// "SkyDaily:YYYY-MM-DD".
std::string dailySkyKey(const CivilDate& date);

/// The best stars kept under `key` in the installed store, 0 to 3 (whatever the store holds).
int skyBestStars(const std::string& key);
/// Keeps `stars` (0 to 3) under `key` when they beat the best so far, and flushes.
void keepSkyBest(const std::string& key, int stars);

}  // namespace skies
