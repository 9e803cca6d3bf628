// What makes a generated level fair, measured on the level as the game reads
// it: the answer lights everything with room to spare, the start gives
// nothing away, hidden stars are not found by chance, and how hard the start
// is (rings to move, their travel, crossed links).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "level_rules/ball_move.h"
#include "level_rules/level_draft.h"

namespace level_rules {

/// Width of the ring image in design units (an 80 px image at content scale 2): reach 22 units.
inline constexpr float kRingWidth = 40.0f;
/// How far inside (answers) or outside (starts) a point must lie, in design units, so that
/// rounding on another toolchain cannot flip it.
inline constexpr float kMargin = 1.0f;
/// Window the rules are judged in (design units); the height only shifts every point alike.
inline constexpr float kJudgeWidth = 320.0f, kJudgeHeight = 568.0f;
/// The catalogue's bounds in level units, edges included: every star, ring and hidden star of a level lies inside,
/// so it shows on the shortest window (3:4).
inline constexpr double kSkyMinX = 51.0, kSkyMaxX = 583.55, kSkyMinY = 152.0, kSkyMaxY = 792.0;

/// Random ring layouts measured per level for the chance of uncovering a hidden star.
inline constexpr int kChanceSamples = 4000;
/// Highest share of those layouts that may uncover any one hidden star of a generated level:
/// the upper quartile of the designed levels' twelve hidden stars (2.7 % to 32.2 %). Their
/// median (11.7 %) is out of reach for six-ring levels, whose rings alone cover a point
/// inside the sky in about 10 % of layouts.
inline constexpr double kChanceBound = 0.187;

/// One level as the game holds it after parsing: design units, y up.
struct LevelGeometry {
    std::vector<engine::Vec2> stars;
    std::vector<SBallMove> rings;  // start positions, with their links
    std::vector<engine::Vec2> hidden;
    std::vector<SBallMove> answer;  // answer positions, with their links
};

/// Whether a point in level units lies within the sky's bounds, compared as the game holds it (583.55f lies below
/// 583.55).
bool inSky(const engine::Vec2& p);

/// Reads one level with the game's parser for a window of `width` x `height` design units.
/// False when the text is not exactly well formed or the game would drop one of its links.
bool geometryFromText(const std::string& definition, const std::string& answer, float width, float height,
                      LevelGeometry& out);

/// The geometry the game reads from a draft's text for a window of `width` x `height` design units, made without
/// writing and reading the text: the same floats for positions on the 0.05 grid, which print and read back exactly.
/// For the generator's many trial layouts; a finished level is judged through its text.
LevelGeometry geometryFromDraft(const LevelDraft& draft, float width, float height);

/// Whether `p` is lit by `rings` (the game's link test, ring width kRingWidth); `margin` as isDotLinked's.
bool isLit(const engine::Vec2& p, const std::vector<SBallMove>& rings, float margin = 0.0f);

/// Stars and hidden stars that the start positions light or come within kMargin of lighting.
int litAtStart(const LevelGeometry& level);

/// For each hidden star, the share of seeded random ring layouts (rings uniform in the
/// catalogue's coordinate bounds) that light it.
std::vector<double> chanceOfUncovering(const LevelGeometry& level, int samples = kChanceSamples);

/// How hard a start is (counts, or their averages over several levels).
struct Difficulty {
    double mustMove = 0;   // rings farther than a ring's reach from their answer
    double travel = 0;     // sum of start-to-answer distances, design units
    double crossings = 0;  // pairs of links that cross at the start
};
/// Difficulty of a level's start.
Difficulty difficultyOf(const LevelGeometry& level);

}  // namespace level_rules
