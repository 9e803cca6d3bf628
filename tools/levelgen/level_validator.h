// Checks a whole level catalogue, reading every level with the game's own
// parser and judging it with the game's own link test: the shape of the 110
// levels, the designed levels verbatim, answers that solve with margin,
// starts that give nothing away, hidden stars that take finding, a rising
// difficulty curve, and levels that are readable and distinct.
#pragma once

#include <string>
#include <vector>

#include "level_rules/level_rules.h"

namespace levelgen {

// The tool works in the level rules' terms.
using namespace level_rules;

/// Outcome of a catalogue check.
struct CatalogueReport {
    int levelsChecked = 0;
    bool shapeTableMatches = false;
    std::vector<std::string> problems;
    /// One line: levels checked, shape table match, number of problems.
    std::string summary() const;
};

/// Checks definitions[i] / answers[i] (true level i + 1).
CatalogueReport validateCatalogue(const std::vector<std::string>& definitions, const std::vector<std::string>& answers);

/// The four levels the game ships as designed: true level -> definition and answer.
struct FixedLevel {
    int level;
    const char* definition;
    const char* answer;
};
/// Levels 1, 2, 40 and 73, verbatim.
const std::vector<FixedLevel>& fixedLevels();
/// Whether a true level is one of the designed ones (the rules for generated levels do not bind it).
bool isFixedLevel(int level);

}  // namespace levelgen
