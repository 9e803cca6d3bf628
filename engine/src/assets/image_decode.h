// Decoding of image files (PNG, JPEG) into RGBA8 pixels, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decodes `bytes`; false (with `error` set) when the data is no image stb_image knows.
bool decodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& error);

/// The 32 x 32 magenta and black checks that stand in for a missing image.
std::vector<uint8_t> placeholderPixels(int& width, int& height);

}  // namespace engine
