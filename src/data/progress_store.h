// The player's saved progress in the engine's settings store (keys and
// domains in saved_numbers.h): the rules for stars, gems, answers, the gate
// cost, the best score and the unlock mark. Every write is flushed before
// the operation returns. What the session did to the gem count is recorded,
// for a settings file that is read late (progress_merge.h).
#pragma once

#include <set>

#include "data/progress_bring.h"
#include "data/progress_merge.h"

namespace engine {
class SettingsStore;
class MemorySettingsStore;
}  // namespace engine

/// The answer dialog's price, in gems.
inline constexpr int kAnswerPriceGems = 5;

class ProgressStore {
public:
    /// Reads "BestScore", "Prize" and "CostStar" into their mirrors, each within its domain.
    void load();

    /// Gems held, 0 to 110.
    int prize() const { return prize_; }
    /// Stars needed by the gate opened last.
    int costStar() const { return costStar_; }
    /// Best score.
    int bestScore() const { return bestScore_; }

    /// Saved best stars of a spot, 0 to 3.
    int levelStar(int spot) const;
    /// Saves `stars` for a spot if they beat the saved ones; true when a first 3 awards a gem
    /// (false when the save read a late file that had given this spot's gem already).
    bool saveLevelStar(int spot, int stars);
    /// "LastLevel" (1 to 121), repaired (written and flushed) to 1 when missing or below 1.
    int lastLevel();
    /// Raises "LastLevel" to `spot` when it is above `current`.
    void raiseLastLevel(int spot, int current);
    /// Whether the answer of a spot has been bought.
    bool answerBought(int spot) const;
    /// Buys the answer of a spot for `price` gems; a second purchase costs nothing. The balance
    /// is not checked (the answer dialog does), but it never goes below 0.
    void buyAnswer(int spot, int price);
    /// Adds `delta` to the gate cost and saves it.
    void addCostStar(int delta);
    /// Keeps the larger of the saved and the given score.
    void keepBestScore(int score);

    /// Writes what bringing a progress code in gives (`plan`, made from what the store holds now) and records it as
    /// this session's progress, so that a settings file read late keeps it; mirrors are reloaded.
    void bring(const ProgressBringing& plan, int answerPrice);

    /// Merges the session's progress with a settings file read late (mirrors are not reloaded).
    void mergeFile(engine::SettingsStore& store, engine::MemorySettingsStore& file);

private:
    int bestScore_ = 0;
    int prize_ = 0;
    int costStar_ = 0;
    ProgressSession session_;
    std::set<int> gemsGivenBefore_;  // by the last late file merged
};
