// Decoding of image files (PNG, JPEG) into RGBA8 pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

/// Gives the decoder's memory back.
struct DecodedPixelsFree {
    void operator()(uint8_t* pixels) const;
};

/// RGBA8 pixels, top row first, in the memory the decoder wrote them to:
/// they go to the graphics device from there, never copied on the way.
struct DecodedImage {
    int width = 0, height = 0;                           // pixels
    std::unique_ptr<uint8_t[], DecodedPixelsFree> rgba;  // width * height * 4 bytes; null before decoding

    const uint8_t* data() const { return rgba.get(); }
    std::size_t size() const { return rgba ? static_cast<std::size_t>(width) * height * 4 : 0; }
};

/// Decodes `bytes` into `image`; false (with `error` set) when the data is
/// no image stb_image knows, or one with a side above imageSideLimit()
/// (refused from its header, before decoding).
bool decodeImage(const std::string& bytes, DecodedImage& image, std::string& error);

/// The 32 x 32 magenta and black checks that stand in for a missing image.
std::vector<uint8_t> placeholderPixels(int& width, int& height);

}  // namespace engine
