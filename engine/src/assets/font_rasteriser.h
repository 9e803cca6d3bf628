// Text to pixels with stb_truetype: fonts are loaded once per file and kept
// for the life of the process (a game uses two or three).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/label.h"

namespace engine {

/// A block of text drawn white on transparent: alpha is the ink coverage.
struct TextBitmap {
    int width = 0, height = 0;  // pixels
    std::vector<uint8_t> rgba;  // top row first
};

struct TextLayoutRequest {
    std::string text;      // UTF-8, "\n" breaks lines
    float pixelSize = 12;  // em size in pixels
    int boxWidth = 0;      // pixels; 0 = as wide as the longest line (no wrapping)
    int boxHeight = 0;     // pixels; 0 = as high as the lines
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
};

/// Whether `fontFile` (a name found through FileUtils) loads as a font.
bool fontAvailable(const std::string& fontFile);

/// Why `bytes` do not load as a font ("" when they do): our bounds check of
/// the font's tables first, then stb_truetype's own start-up.
std::string fontBytesProblem(const std::string& bytes);

/// Measures and draws `request` in `fontFile`; false when the font is missing.
/// An empty text gives a 0 x 0 bitmap unless a box is given.
bool rasteriseText(const std::string& fontFile, const TextLayoutRequest& request, TextBitmap& out);

}  // namespace engine
