/*
 * Keeps the gem count, gate cost and best score as mirrors in memory, while stars, answers and the
 * unlock mark are read from the settings store on each call. A change sets its key, records in
 * session_ any gem won or answer paid for, then flushes. That flush can lead into mergeFile, which
 * uses up session_, so the record has to be complete by then. The mirrors stay 0 until load has
 * run.
 */
#include "data/progress_store.h"

#include <algorithm>
#include <string>

#include "data/map_layout.h"
#include "data/saved_numbers.h"
#include "engine/settings.h"

namespace {

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

}  // namespace

void ProgressStore::load() {
    bestScore_ = readSavedNumber(savedNumber(Saved::BestScore));
    prize_ = readSavedNumber(savedNumber(Saved::Prize));
    costStar_ = readSavedNumber(savedNumber(Saved::CostStar));
}

int ProgressStore::levelStar(int spot) const { return readSavedNumber(levelStarNumber(spot)); }

bool ProgressStore::saveLevelStar(int spot, int stars) {
    // Equal stars stop here too, so a spot gives its gem once: 2 to 3 goes on and counts a gem, 3
    // to 3 does not.
    if (stars <= levelStar(spot)) return false;
    const bool gem = stars == 3;
    if (gem) {
        prize_ = withinDomain(savedNumber(Saved::Prize), prize_ + 1);
        store()->setIntegerForKey(kPrizeKey, prize_);
        // Recorded before the flush: the flush may be the one that reads a late file.
        session_.raisedToThree.insert(spot);
    }
    store()->setIntegerForKey(levelStarKey(spot), stars);
    // Emptied just before the flush, so that what the check after it finds can only come from a
    // merge made during this flush.
    gemsGivenBefore_.clear();
    store()->flush();
    // A late file read by this flush may have held the spot at 3: then the merge gave no gem.
    return gem && !gemsGivenBefore_.contains(spot);
}

int ProgressStore::lastLevel() {
    int last = store()->getIntegerForKey(kLastLevelKey);
    // Only a value below 1 is repaired in the store; one above the domain is clamped in the result
    // alone, so 500 returns 121.
    if (last < 1) {
        last = 1;
        store()->setIntegerForKey(kLastLevelKey, last);
        store()->flush();
    }
    return withinDomain(savedNumber(Saved::LastLevel), last);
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
    // The clamp stops the balance at 0: 3 gems less a price of 5 gives -2, kept as 0.
    prize_ = withinDomain(savedNumber(Saved::Prize), prize_ - price);
    store()->setIntegerForKey(kPrizeKey, prize_);
    store()->setBoolForKey(key, true);
    session_.answersBought[spot] = price;
    store()->flush();
}

void ProgressStore::addCostStar(int delta) {
    costStar_ = withinDomain(savedNumber(Saved::CostStar), costStar_ + delta);
    store()->setIntegerForKey(kCostStarKey, costStar_);
    store()->flush();
}

void ProgressStore::keepBestScore(int score) {
    if (score <= bestScore_) return;
    bestScore_ = score;
    store()->setIntegerForKey(kBestScoreKey, bestScore_);
    store()->flush();
}

void ProgressStore::bring(const ProgressBringing& plan, int answerPrice) {
    engine::SettingsStore& s = *store();
    auto keep = [&s](const std::string& key, int value) {
        // Compared as text because a missing key reads as an empty string, which differs from "0";
        // an integer read could not tell the two apart.
        if (s.getStringForKey(key) != std::to_string(value)) s.setIntegerForKey(key, value);
    };
    const ProgressSnapshot& p = plan.merged;
    keep(kLastLevelKey, p.lastLevel);
    keep(kCostStarKey, costStarForLastLevel(p.lastLevel));
    for (int spot = 1; spot <= kMapSpots; ++spot) {
        // Stars are only raised: a spot saved with 3 keeps them when the plan holds 2.
        if (p.stars[spot] > levelStar(spot)) s.setIntegerForKey(levelStarKey(spot), p.stars[spot]);
        if (p.answers[spot] && !answerBought(spot)) s.setBoolForKey(gemsTipKey(spot), true);
    }
    keep(kPrizeKey, plan.gems);
    // Recorded before the flush: the flush may be the one that reads a late file.
    for (int spot : plan.raisedToThree) session_.raisedToThree.insert(spot);
    for (int spot : plan.answersBought) session_.answersBought[spot] = answerPrice;
    s.flush();
    // The keys were set past the mirrors. With an old prize_ left here, the next gem or purchase
    // would write a count without what the code brought.
    load();
}

void ProgressStore::mergeFile(engine::SettingsStore& target, engine::MemorySettingsStore& file) {
    gemsGivenBefore_ = mergeProgress(target, file, session_);
    // Merged once: what the session did is in the store now.
    session_ = {};
}
