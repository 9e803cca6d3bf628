// Sprite: an image drawn as one textured quad, placed by its centre.
// Content size = image pixels / content scale factor.
#pragma once

#include <string>

#include "engine/graphics.h"
#include "engine/node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
public:
    /// From an image file (bare name); a missing file gives the placeholder.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    /// A sprite without texture; draws nothing until setTexture with resize.
    bool init() override;

    /// Swaps the image; the drawn rectangle (content size) stays as it is.
    void setTexture(Texture2D* texture);
    /// Swaps the image and takes its size as the content size.
    void setTextureAndResize(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    Sprite();
    ~Sprite() override;

private:
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
