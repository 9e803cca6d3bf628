/*
 * Keeps the best star count of each sky in the settings store. keepSkyBest compares through
 * skyBestStars, so the store is written and flushed only for a better result.
 */
#include "sky_codes/sky_progress.h"

#include <algorithm>
#include <cstdint>

#include "engine/settings.h"

namespace skies {

std::string sharedSkyKey(std::string_view code) {
    uint32_t hash = 2166136261u;
    for (const char c : code) {
        // Without the cast, a byte above 127 would sign-extend where char is signed and give other
        // keys there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string key = "SkyBest:";
    for (int shift = 28; shift >= 0; shift -= 4) key += kDigits[(hash >> shift) & 0xf];
    return key;
}

std::string dailySkyKey(const CivilDate& date) { return "SkyDaily:" + formatCivilDate(date); }

int skyBestStars(const std::string& key) {
    return std::clamp(engine::SettingsStore::getInstance()->getIntegerForKey(key), 0, 3);
}

void keepSkyBest(const std::string& key, int stars) {
    stars = std::clamp(stars, 0, 3);
    if (stars <= skyBestStars(key)) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(key, stars);
    store->flush();
}

}  // namespace skies
