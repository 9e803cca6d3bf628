// The whole catalogue: the designed levels as given and the rest generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level_rules/shape_plan.h"

namespace levelgen {

// The tool works in the level rules' terms.
using namespace level_rules;

/// Definition and answer strings of levels 1 to 110 (index 0 is level 1).
struct Catalogue {
    std::vector<std::string> definitions;
    std::vector<std::string> answers;
};

/// Builds the catalogue for a seed; the same seed gives the same catalogue.
Catalogue generateCatalogue(uint64_t seed);

/// C++ source of the game's built-in catalogue.
std::string catalogueSource(const Catalogue& catalogue, uint64_t seed);

}  // namespace levelgen
