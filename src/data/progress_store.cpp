#include "data/progress_store.h"

#include <algorithm>

#include "data/format_int.h"
#include "engine/settings.h"

namespace {

constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kPrizeKey = "Prize";
constexpr const char* kCostStarKey = "CostStar";
constexpr const char* kLastLevelKey = "LastLevel";

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

std::string levelStarKey(int spot) { return formatInt("levelStar%d", spot); }

std::string gemsTipKey(int spot) { return formatInt("GemsTip%d", spot); }

}  // namespace

int readSavedInt(const std::string& key) { return std::clamp(store()->getIntegerForKey(key), kSavedMin, kSavedMax); }

void ProgressStore::load() {
    bestScore_ = readSavedInt(kBestScoreKey);
    prize_ = readSavedInt(kPrizeKey);
    costStar_ = readSavedInt(kCostStarKey);
}

int ProgressStore::levelStar(int spot) const { return readSavedInt(levelStarKey(spot)); }

bool ProgressStore::saveLevelStar(int spot, int stars) {
    const std::string key = levelStarKey(spot);
    if (stars <= readSavedInt(key)) return false;
    const bool gem = stars == 3;
    if (gem) {
        ++prize_;
        store()->setIntegerForKey(kPrizeKey, prize_);
    }
    store()->setIntegerForKey(key, stars);
    store()->flush();
    return gem;
}

int ProgressStore::lastLevel() {
    int last = readSavedInt(kLastLevelKey);
    if (last < 1) {
        last = 1;
        store()->setIntegerForKey(kLastLevelKey, last);
        store()->flush();
    }
    return last;
}

void ProgressStore::raiseLastLevel(int spot, int current) {
    if (spot <= current) return;
    store()->setIntegerForKey(kLastLevelKey, spot);
    store()->flush();
}

bool ProgressStore::answerBought(int spot) const { return store()->getBoolForKey(gemsTipKey(spot)); }

void ProgressStore::buyAnswer(int spot, int price) {
    const std::string key = gemsTipKey(spot);
    if (store()->getBoolForKey(key)) return;
    prize_ -= price;
    store()->setIntegerForKey(kPrizeKey, prize_);
    store()->setBoolForKey(key, true);
    store()->flush();
}

void ProgressStore::addCostStar(int delta) {
    costStar_ += delta;
    store()->setIntegerForKey(kCostStarKey, costStar_);
    store()->flush();
}

void ProgressStore::keepBestScore(int score) {
    if (score <= bestScore_) return;
    bestScore_ = score;
    store()->setIntegerForKey(kBestScoreKey, bestScore_);
    store()->flush();
}
