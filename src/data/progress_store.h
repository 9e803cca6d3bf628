// The player's saved progress in the engine's settings store: the keys, the
// bounds every saved number is read within, and the rules for stars, gems,
// answers, the gate cost, the best score and the unlock mark. Every write is
// flushed before the operation returns.
#pragma once

#include <string>

// Saved keys. A missing key reads as 0 or false. Every saved number reads
// clamped to [kSavedMin, kSavedMax]: far beyond anything the game writes, and
// small enough that a total over 120 spots or an increment cannot overflow.
//   "BestScore"     int   best score
//   "Prize"         int   gems held (may be negative: buying is not checked)
//   "CostStar"      int   stars needed by the gate opened last
//   "LastLevel"     int   highest unlocked spot; below 1 is repaired to 1
//   "levelStar%d"   int   best stars earned on a spot, 0 to 3
//   "GemsTip%d"     bool  the answer of a spot has been bought

/// Lowest value a saved number reads as.
inline constexpr int kSavedMin = -1000000;
/// Highest value a saved number reads as.
inline constexpr int kSavedMax = 1000000;

class ProgressStore {
public:
    /// Reads "BestScore", "Prize" and "CostStar" into their mirrors.
    void load();

    /// Gems held.
    int prize() const { return prize_; }
    /// Stars needed by the gate opened last.
    int costStar() const { return costStar_; }
    /// Best score.
    int bestScore() const { return bestScore_; }

    /// Saved best stars of a spot.
    int levelStar(int spot) const;
    /// Saves `stars` for a spot if they beat the saved ones; true when a first 3 awards a gem.
    bool saveLevelStar(int spot, int stars);
    /// "LastLevel", repaired (written and flushed) to 1 when missing or below 1.
    int lastLevel();
    /// Raises "LastLevel" to `spot` when it is above `current`.
    void raiseLastLevel(int spot, int current);
    /// Whether the answer of a spot has been bought.
    bool answerBought(int spot) const;
    /// Buys the answer of a spot for `price` gems; a second purchase costs nothing.
    void buyAnswer(int spot, int price);
    /// Adds `delta` to the gate cost and saves it.
    void addCostStar(int delta);
    /// Keeps the larger of the saved and the given score.
    void keepBestScore(int score);

private:
    int bestScore_ = 0;
    int prize_ = 0;
    int costStar_ = 0;
};

/// A saved number, clamped to [kSavedMin, kSavedMax].
int readSavedInt(const std::string& key);
