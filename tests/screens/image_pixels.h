// The pixels of a shipped image, decoded in the test (the engine keeps its
// own copy private): RGBA8, top row first.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_utils.h"

struct ImagePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    /// Reads and decodes `file` (a bare name found through FileUtils); false if that fails.
    bool load(const std::string& file) {
        std::string bytes;
        if (!engine::FileUtils::getInstance()->getContents(file, bytes)) return false;
        int n = 0;
        std::unique_ptr<uint8_t, void (*)(void*)> px(
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                  &width, &height, &n, 4),
            stbi_image_free);
        if (!px) return false;
        rgba.assign(px.get(), px.get() + static_cast<std::size_t>(width) * height * 4);
        return true;
    }

    /// The texel under texture coordinates (u, v), v = 0 at the top row, clamped to the edges.
    const uint8_t* at(float u, float v) const {
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};
