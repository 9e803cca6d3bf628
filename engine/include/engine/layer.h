// Layer: a full-window node placed by its origin (rotation and scale turn it
// about the window centre). LayerColor: a layer filled with one colour at its
// own opacity.
#pragma once

#include "engine/node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    /// Content size = window size, anchor (0.5, 0.5), placed by its origin.
    bool init() override;
};

class LayerColor : public Layer {
public:
    /// A window-sized layer of `color` (its alpha becomes the opacity).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
};

}  // namespace engine
