// The built-in catalogue of 110 levels, as text (written by tools/levelgen).
#pragma once

#include <array>

/// Number of levels in the catalogue.
inline constexpr int kCatalogueLevels = 110;

/// Definition strings (stars#rings at start#hidden stars#links); index 0 is true level 1.
const std::array<const char*, kCatalogueLevels>& levelDefinitionStrings();
/// Answer strings (same groups, rings at their solving positions); index 0 is true level 1.
const std::array<const char*, kCatalogueLevels>& levelAnswerStrings();
