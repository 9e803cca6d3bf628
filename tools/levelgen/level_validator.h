// Checks a whole level catalogue: the shape of the 110 levels, that every
// answer solves its level with the game's own link test, that the start
// positions do not, and that the levels are distinct and readable.
#pragma once

#include <string>
#include <vector>

#include "data/ball_move.h"
#include "engine/math.h"

namespace levelgen {

/// Width of the ring image in design units (an 80 px image at content scale 2).
inline constexpr float kRingWidth = 40.0f;

/// One level as the game holds it after parsing: design units, y up.
struct LevelGeometry {
    std::vector<engine::Vec2> stars;
    std::vector<SBallMove> rings;   // start positions, with their links
    std::vector<engine::Vec2> hidden;
    std::vector<SBallMove> answer;  // answer positions, with their links
};

/// Reads one level the way the game does for a window of `width` x `height` design units.
/// Returns false (and leaves `out` partly filled) when the text is not well formed.
bool geometryFromText(const std::string& definition, const std::string& answer, float width, float height,
                      LevelGeometry& out);

/// Whether `p` is lit by `rings` at their positions (ring width kRingWidth).
bool isLit(const engine::Vec2& p, const std::vector<SBallMove>& rings);

/// Outcome of a catalogue check.
struct CatalogueReport {
    int levelsChecked = 0;
    bool shapeTableMatches = false;
    std::vector<std::string> problems;
    /// One line: levels checked, shape table match, number of problems.
    std::string summary() const;
};

/// Checks definitions[i] / answers[i] (true level i + 1) and their parsed geometry.
CatalogueReport validateCatalogue(const std::vector<std::string>& definitions,
                                  const std::vector<std::string>& answers,
                                  const std::vector<LevelGeometry>& levels);

/// The four levels the game ships as designed: true level -> definition and answer.
struct FixedLevel {
    int level;
    const char* definition;
    const char* answer;
};
/// Levels 1, 2, 40 and 73, verbatim.
const std::vector<FixedLevel>& fixedLevels();

}  // namespace levelgen
