#include "assets/image_decode.h"

#include <algorithm>
#include <cstdint>

#include "assets/image_header.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
int gSideLimit = kDefaultImageSideLimit;
}  // namespace

void setImageSideLimit(int pixels) {
    gSideLimit = pixels > 0 ? std::min(pixels, kDefaultImageSideLimit) : kDefaultImageSideLimit;
}

int imageSideLimit() { return gSideLimit; }

void DecodedPixelsFree::operator()(uint8_t* pixels) const { stbi_image_free(pixels); }

bool decodeImage(const std::string& bytes, DecodedImage& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    // The header is read first, by our own code (stb_image trusts the JPEG
    // tables it reads even for stbi_info): a small file may claim a huge
    // image (20000 x 20000 pixels would take 1.6 GB decoded).
    std::string problem = readImageHeader(bytes, w, h);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    if (w > gSideLimit || h > gSideLimit) {
        error = std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than the largest texture (" +
                std::to_string(gSideLimit) + " x " + std::to_string(gSideLimit) + "); not decoded";
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown format";
        return false;
    }
    // Kept where stb_image put it: a copy of a full-window image costs more
    // in fresh pages than the decoding itself.
    image.width = w;
    image.height = h;
    image.rgba.reset(data);
    return true;
}

std::vector<uint8_t> placeholderPixels(int& width, int& height) {
    width = height = 32;
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[(y * 32 + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return px;
}

}  // namespace engine
