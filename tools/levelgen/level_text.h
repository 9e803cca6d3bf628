// Strict reading and writing of level text: "(x,y)(x,y)#(x,y)#(x,y)#(i,j)".
// The game's own parser is lenient by design; the tool needs to know when a
// string is not exactly well formed.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace levelgen {

/// One "(x,y)" element as written, plus its value.
struct TextElement {
    std::string x, y;       // the two numbers as written
    double xValue = 0, yValue = 0;
};

/// The groups of a level string split at "#", each split into elements.
struct TextGroups {
    std::vector<std::vector<TextElement>> groups;
    /// Empty when the text is well formed; otherwise what is wrong.
    std::string error;
};

/// Splits and checks a level string: numbers are plain decimals with at most two fractional digits.
TextGroups readLevelText(const std::string& text);

/// Writes a number with at most two fractional digits and no trailing zeros (level units).
std::string formatNumber(double value);

/// Writes a group of points: "(x,y)(x,y)...".
std::string formatPoints(const std::vector<engine::Vec2>& points);

/// Level units (x right, y down; 640 wide) to design units for a window of `width` x `height`.
engine::Vec2 levelToScreen(const engine::Vec2& p, float width, float height);

/// Number of fractional digits written in a decimal number ("12.5" gives 1).
int fractionalDigits(const std::string& number);

}  // namespace levelgen
