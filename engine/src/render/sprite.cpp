/*
 * Draws one texture as a single quad the size of the node. The create functions return an
 * autoreleased sprite, or null when its init fails, and both lead to initWithTexture, which takes
 * the content size from the texture. Each draw passes texture, blend, colour and displayed opacity
 * to the renderer's addRect.
 */
#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(Director::getInstance()->getTextureCache()->addImage(file));
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!Sprite::init()) return false;
    setTextureAndResize(texture);
    return true;
}

// Leaves the content size alone, so a texture of another size is stretched to it.
void Sprite::setTexture(Texture2D* texture) { texture_.reset(texture); }

void Sprite::setTextureAndResize(Texture2D* texture) {
    texture_.reset(texture);
    setContentSize(texture ? texture->getContentSize() : Size());
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    // addRect would fill the area with solid white for a null texture.
    if (!texture_) return;
    renderer.addRect(texture_.get(), blend_, transform, getContentSize(), getColor(), getDisplayedOpacity());
}

}  // namespace engine
