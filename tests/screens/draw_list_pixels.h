// Pixels from the recording device's draw list: the quads of one frame
// composited in software over black, so a test can compare what a player
// would see without a GPU. Images named with addImage are sampled from their
// files (nearest texel); any other texture (labels, colour layers) counts as
// white, tinted by its vertex colour. Custom commands (drawArrays) are left
// out: tests look at regions drawn by sprites.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/graphics.h"
#include "engine/texture.h"
#include "image_pixels.h"

class DrawListPixels {
public:
    struct Rgb {
        float r = 0, g = 0, b = 0;
    };

    /// Loads `file` (a bare image name) so that its texture is sampled; false if it cannot be read.
    bool addImage(const std::string& file) {
        engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(file);
        return texture && images_[texture->getId()].load(file);
    }

    /// Composites the quads of the last frame in `calls` into a grid over `area`
    /// (design units), `perUnit` samples per unit each way, rows from the bottom.
    std::vector<Rgb> render(const std::vector<engine::RecordingGraphicsDevice::Call>& calls, const engine::Rect& area,
                            int perUnit) const {
        const int cols = static_cast<int>(area.size.width * perUnit),
                  rows = static_cast<int>(area.size.height * perUnit);
        std::vector<Rgb> out(static_cast<std::size_t>(cols) * rows);
        std::size_t first = 0;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].op == "beginFrame") first = i;
        engine::TextureId texture = 0;
        engine::BlendFunc blend;
        for (std::size_t i = first; i < calls.size(); ++i) {
            const auto& c = calls[i];
            if (c.op == "bindTexture" && c.first == 0) texture = c.texture;
            if (c.op == "setBlendFunc") blend = c.blend;
            if (c.op != "drawQuads") continue;
            const bool additive = blend == engine::BlendFunc::ADDITIVE;
            for (std::size_t q = 0; q + 16 <= c.data.size(); q += 16)
                drawQuad(&c.data[q], &c.colors[q], texture, additive, area, perUnit, cols, rows, out);
        }
        return out;
    }

    /// Share of the samples whose colour differs by more than `threshold` (0..255) in some channel.
    static double differingShare(const std::vector<Rgb>& a, const std::vector<Rgb>& b, float threshold) {
        if (a.size() != b.size() || a.empty()) return 0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const float d =
                std::max({std::fabs(a[i].r - b[i].r), std::fabs(a[i].g - b[i].g), std::fabs(a[i].b - b[i].b)});
            if (d > threshold) ++differ;
        }
        return static_cast<double>(differ) / static_cast<double>(a.size());
    }

private:
    // Vertices come bottom left, bottom right, top left, top right (x, y, u, v each).
    void drawQuad(const float* v, const uint8_t* colour, engine::TextureId texture, bool additive,
                  const engine::Rect& area, int perUnit, int cols, int rows, std::vector<Rgb>& out) const {
        const float ex = v[4] - v[0], ey = v[5] - v[1], fx = v[8] - v[0], fy = v[9] - v[1];
        const float det = ex * fy - ey * fx;
        if (std::fabs(det) < 1e-6f) return;
        const auto found = images_.find(texture);
        const ImagePixels* image = found == images_.end() ? nullptr : &found->second;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const float px = area.origin.x + (static_cast<float>(col) + 0.5f) / static_cast<float>(perUnit) - v[0];
                const float py = area.origin.y + (static_cast<float>(row) + 0.5f) / static_cast<float>(perUnit) - v[1];
                // Coordinates along the bottom and left edges, 0..1 inside the quad.
                const float s = (px * fy - py * fx) / det, t = (ex * py - ey * px) / det;
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                float r = 1, g = 1, b = 1, a = 1;
                if (image) {
                    const float u = v[2] + s * (v[6] - v[2]) + t * (v[10] - v[2]);
                    const float w = v[3] + s * (v[7] - v[3]) + t * (v[11] - v[3]);
                    const uint8_t* p = image->at(u, w);
                    r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f, a = p[3] / 255.0f;
                }
                r *= colour[0], g *= colour[1], b *= colour[2], a *= colour[3] / 255.0f;
                Rgb& dst = out[static_cast<std::size_t>(row) * cols + col];
                const float keep = additive ? 1.0f : 1.0f - a;
                dst.r = std::min(255.0f, r * a + dst.r * keep);
                dst.g = std::min(255.0f, g * a + dst.g * keep);
                dst.b = std::min(255.0f, b * a + dst.b * keep);
            }
        }
    }

    std::map<engine::TextureId, ImagePixels> images_;
};
