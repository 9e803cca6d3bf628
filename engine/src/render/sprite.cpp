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

void Sprite::setTexture(Texture2D* texture) { texture_.reset(texture); }

void Sprite::setTextureAndResize(Texture2D* texture) {
    texture_.reset(texture);
    setContentSize(texture ? texture->getContentSize() : Size());
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!texture_) return;
    const Size& size = getContentSize();
    const Color3B& c = getColor();
    uint8_t a = getDisplayedOpacity();
    // Image rows run top first, so the top edge samples v = 0.
    const float local[4][4] = {
        {0, 0, 0, 1}, {size.width, 0, 1, 1}, {0, size.height, 0, 0}, {size.width, size.height, 1, 0}};
    QuadVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform.transformPoint(Vec2(local[i][0], local[i][1]));
        quad[i] = QuadVertex{p.x, p.y, c.r, c.g, c.b, a, local[i][2], local[i][3]};
    }
    renderer.addQuad(texture_.get(), blend_, quad);
}

}  // namespace engine
