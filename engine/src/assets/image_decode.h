// Decoding of image files (PNG, JPEG) into RGBA8 pixels, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// No image with a side longer than this is decoded (pixels).
constexpr int kDefaultImageSideLimit = 4096;
/// Lowers the limit to what the graphics device takes (its maximum texture
/// size, in pixels); never above kDefaultImageSideLimit.
void setImageSideLimit(int pixels);
/// The limit in force (pixels).
int imageSideLimit();

/// Decodes `bytes`; false (with `error` set) when the data is no image
/// stb_image knows, or one with a side above imageSideLimit() (refused from
/// its header, before decoding).
bool decodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

/// The 32 x 32 magenta and black checks that stand in for a missing image.
std::vector<uint8_t> placeholderPixels(int& width, int& height);

}  // namespace engine
