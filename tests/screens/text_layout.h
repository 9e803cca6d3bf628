// Where the texts of a screen lie: its labels and the text baked into its
// images (assets/text_boxes.txt, written by the art generator), as window
// rectangles in drawing order. expectTextsClear checks that a player can read
// them all: no two labels overlap, no label leaves the window, and no label
// is drawn over the text of an image beneath it. Texts that an opaque image
// drawn between them keeps apart (a dialog's panel over the screen below) do
// not meet.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "image_pixels.h"

namespace text_layout {

struct TextBox {
    engine::Rect rect;  // window rectangle, design units
    std::string text;
    std::string image;      // for baked text: the image that holds it
    int order = 0;          // drawing order: later draws above
    bool scrolled = false;  // inside a scroll view, which may carry it off the window
};

/// The baked text boxes in image pixels, top left origin: (image, x, y, w, h, text).
struct BakedBox {
    std::string image;
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

inline std::vector<BakedBox> readBakedBoxes(const std::string& path) {
    std::vector<BakedBox> boxes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        BakedBox b;
        if (!(fields >> b.image >> b.x >> b.y >> b.w >> b.h)) continue;
        std::getline(fields >> std::ws, b.text);
        boxes.push_back(b);
    }
    return boxes;
}

inline engine::Rect windowRect(const engine::Node* node, const engine::Rect& local) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vec2& corner :
         {local.origin, engine::Vec2(local.getMaxX(), local.getMinY()), engine::Vec2(local.getMinX(), local.getMaxY()),
          engine::Vec2(local.getMaxX(), local.getMaxY())}) {
        const engine::Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

/// The shipped image whose texture `texture` is (empty when none is).
inline std::string imageFileOf(const engine::Texture2D* texture) {
    auto* cache = engine::Director::getInstance()->getTextureCache();
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKY_ASSET_ROOT) + "/gfx")) {
        const std::string name = entry.path().filename().string();
        if (cache->getTextureForKey(name) == texture) return name;
    }
    return "";
}

/// Collects the shown labels and baked texts under `root`, walking it as the
/// renderer does (negative z-order children, the node, the others).
class Collector {
public:
    explicit Collector(std::vector<BakedBox> baked) : baked_(std::move(baked)) {}

    std::vector<TextBox> labels, images;

    void walk(engine::Node* node, bool scrolled = false) {
        if (!node->isVisible()) return;
        scrolled = scrolled || dynamic_cast<engine::ScrollView*>(node) != nullptr;
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], scrolled);
        note(node, scrolled);
        for (; i < children.size(); ++i) walk(children[i], scrolled);
    }

    /// True when one image drawn after `below` and before `above` hides all of `area`.
    bool hidden(const engine::Rect& area, int below, int above) {
        for (const Cover& cover : covers_) {
            if (cover.order <= below || cover.order >= above) continue;
            if (overlapsAll(cover, area)) return true;
        }
        return false;
    }

private:
    struct Cover {
        engine::Sprite* sprite;
        int order;
    };

    // Every point of `area` (sampled each half unit) lies on a nearly opaque part of the cover.
    bool overlapsAll(const Cover& cover, const engine::Rect& area) {
        const ImagePixels* image = pixelsOf(cover.sprite->getTexture());
        if (!image) return false;
        const engine::Size size = cover.sprite->getContentSize();
        const float opacity = cover.sprite->getDisplayedOpacity() / 255.0f;
        for (float y = area.getMinY(); y <= area.getMaxY(); y += 0.5f) {
            for (float x = area.getMinX(); x <= area.getMaxX(); x += 0.5f) {
                const engine::Vec2 p = cover.sprite->convertToNodeSpace(engine::Vec2(x, y));
                if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return false;
                if (image->at(p.x / size.width, 1 - p.y / size.height)[3] / 255.0f * opacity < 0.9f) return false;
            }
        }
        return true;
    }

    const ImagePixels* pixelsOf(engine::Texture2D* texture) {
        auto found = pixels_.find(texture);
        if (found != pixels_.end()) return found->second.width > 0 ? &found->second : nullptr;
        ImagePixels& image = pixels_[texture];
        return image.load(imageFileOf(texture)) ? &image : nullptr;
    }

    void note(engine::Node* node, bool scrolled) {
        ++order_;
        if (node->getDisplayedOpacity() == 0) return;
        const engine::Size size = node->getContentSize();
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            if (size.width <= 0 || size.height <= 0) return;
            labels.push_back({windowRect(node, engine::Rect(0, 0, size.width, size.height)), label->getString(), "",
                              order_, scrolled});
            return;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return;
        covers_.push_back({sprite, order_});
        auto* cache = engine::Director::getInstance()->getTextureCache();
        for (const BakedBox& b : baked_) {
            if (sprite->getTexture() != cache->getTextureForKey(b.image)) continue;
            // Image pixels, rows from the top, to the sprite's own units (content scale 2).
            const float k = size.height / static_cast<float>(sprite->getTexture()->getPixelsHigh());
            const engine::Rect local(b.x * k, size.height - (b.y + b.h) * k, b.w * k, b.h * k);
            images.push_back({windowRect(node, local), b.text, b.image, order_, scrolled});
        }
    }

    std::vector<BakedBox> baked_;
    std::vector<Cover> covers_;
    std::map<engine::Texture2D*, ImagePixels> pixels_;
    int order_ = 0;
};

/// The highest opacity (0..1) of `sprite`'s image within `area` (window units), sampled each half unit.
inline float inkUnder(engine::Sprite* sprite, const engine::Rect& area) {
    ImagePixels image;
    if (!sprite || !sprite->getTexture() || !image.load(imageFileOf(sprite->getTexture()))) return 1;
    const engine::Size size = sprite->getContentSize();
    float most = 0;
    for (float y = area.getMinY(); y <= area.getMaxY(); y += 0.5f) {
        for (float x = area.getMinX(); x <= area.getMaxX(); x += 0.5f) {
            const engine::Vec2 p = sprite->convertToNodeSpace(engine::Vec2(x, y));
            if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
            most = std::max(most, image.at(p.x / size.width, 1 - p.y / size.height)[3] / 255.0f);
        }
    }
    return most;
}

/// How far two rectangles overlap each way (negative: apart).
inline engine::Size overlap(const engine::Rect& a, const engine::Rect& b) {
    return engine::Size(std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()),
                        std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()));
}

inline std::string describe(const TextBox& t) {
    std::ostringstream s;
    s << '"' << t.text << '"' << (t.image.empty() ? "" : " in " + t.image) << " at (" << t.rect.getMinX() << ", "
      << t.rect.getMinY() << ")-(" << t.rect.getMaxX() << ", " << t.rect.getMaxY() << ")";
    return s.str();
}

/// The rectangle two rectangles share (empty size when apart).
inline engine::Rect common(const engine::Rect& a, const engine::Rect& b) {
    const engine::Size o = overlap(a, b);
    return engine::Rect(std::max(a.getMinX(), b.getMinX()), std::max(a.getMinY(), b.getMinY()), std::max(0.0f, o.width),
                        std::max(0.0f, o.height));
}

/// Checks every text of `root` against the window and each other; `tolerance`
/// in design units. A label's box is its whole line, leading included, so a
/// unit of two boxes may touch while their letters stay apart.
inline void expectTextsClear(engine::Node* root, const std::vector<BakedBox>& baked, float tolerance = 1.0f) {
    Collector c(baked);
    c.walk(root);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect window(-tolerance, -tolerance, win.width + 2 * tolerance, win.height + 2 * tolerance);
    for (const TextBox& label : c.labels) {
        if (label.scrolled) continue;
        EXPECT_TRUE(window.containsPoint(label.rect.origin) &&
                    window.containsPoint(engine::Vec2(label.rect.getMaxX(), label.rect.getMaxY())))
            << describe(label) << " leaves the window";
    }
    // Two texts meet when they overlap and nothing opaque lies between them.
    const auto meet = [&](const TextBox& below, const TextBox& above) {
        const engine::Size o = overlap(below.rect, above.rect);
        return o.width > tolerance && o.height > tolerance &&
               !c.hidden(common(below.rect, above.rect), below.order, above.order);
    };
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
        for (std::size_t j = i + 1; j < c.labels.size(); ++j) {
            const bool iFirst = c.labels[i].order < c.labels[j].order;
            const TextBox& below = iFirst ? c.labels[i] : c.labels[j];
            const TextBox& above = iFirst ? c.labels[j] : c.labels[i];
            EXPECT_FALSE(meet(below, above)) << describe(above) << " overlaps " << describe(below);
        }
        // Baked text drawn above a label covers it by design (the done button
        // over the level number); a label drawn over baked text garbles both.
        for (const TextBox& image : c.images) {
            if (image.order > c.labels[i].order) continue;
            EXPECT_FALSE(meet(image, c.labels[i])) << describe(c.labels[i]) << " is drawn over " << describe(image);
        }
    }
}

}  // namespace text_layout
