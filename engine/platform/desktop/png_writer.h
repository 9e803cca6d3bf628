// Saving RGBA8 pixels as PNG files (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes `rgba` (top row first, `width` x `height` pixels) to `file`; false (logged) on failure.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
