// The saved keys of the player's progress, and the domain each saved number
// is read into: what the game itself can write, so that no tampered value
// opens a gate and no sum or increment overflows. A value outside its domain
// is clamped once, when the store's values are read (at start, or when a
// file locked at start is read late), with one log line naming the key, and
// saved back clamped; "BestScore" is only read clamped, never written back.
//
//   key            kind  domain               meaning
//   "BestScore"    int   0 and up             best score
//   "Prize"        int   0..110               gems held (one per level at most)
//   "CostStar"     int   0..270               stars needed by the gate opened last (the last gate's need at most)
//   "LastLevel"    int   1..121               highest unlocked spot (121 once the last spot is won)
//   "levelStar%d"  int   0..3 (a gate's 0)    best stars earned on a spot (a gate is never played)
//   "GemsTip%d"    bool                       the answer of a spot has been bought
//   "Sound"        bool                       sound effects switched off
//   "Music"        bool                       music switched off
// A missing key reads as 0 or false; %d is the spot number, 1 to 120.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

inline constexpr const char* kBestScoreKey = "BestScore";
inline constexpr const char* kPrizeKey = "Prize";
inline constexpr const char* kCostStarKey = "CostStar";
inline constexpr const char* kLastLevelKey = "LastLevel";
inline constexpr const char* kSoundKey = "Sound";
inline constexpr const char* kMusicKey = "Music";

/// "levelStar%d" of a spot.
std::string levelStarKey(int spot);
/// "GemsTip%d" of a spot.
std::string gemsTipKey(int spot);

/// One saved number and its domain.
struct SavedNumber {
    std::string key;
    int low = 0;
    int high = 0;
    /// Whether a value clamped into the domain is saved back.
    bool savedBack = true;
};

/// The saved numbers that are not kept per spot.
enum class Saved { BestScore, Prize, CostStar, LastLevel };
const SavedNumber& savedNumber(Saved which);
/// "levelStar%d" of a spot and its domain.
SavedNumber levelStarNumber(int spot);
/// Every saved number: "BestScore", "Prize", "CostStar", "LastLevel", then "levelStar1" to "levelStar120".
const std::vector<SavedNumber>& savedNumbers();

/// `value` within the domain of `number` (no log).
int withinDomain(const SavedNumber& number, int value);
/// `value` within the domain of `number`, with one log line naming the key when it lay outside.
int clampIntoDomain(const SavedNumber& number, int value);
/// The number as the installed store holds it, within its domain (no log).
int readSavedNumber(const SavedNumber& number);
/// Clamps every saved number present in `store` into its domain, logging each
/// key that was outside and saving the clamped values back (and flushing).
void clampSavedNumbers(engine::SettingsStore& store);
