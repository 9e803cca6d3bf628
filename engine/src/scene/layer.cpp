// Layer and LayerColor: full-window nodes; the colour layer draws one solid quad.
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    // The position now places the layer's corner, while scale and rotation still work about its
    // centre.
    setIgnoreAnchorPointForPosition(true);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Alpha 0: the quad is still queued each frame but shows nothing until the opacity is raised.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named in full because a plain init() would pick LayerColor::init, which calls back here
    // without end. It also sets the window size, so the requested size has to follow it.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    // The null texture means solid white, so the vertex colour alone decides the result. Colour
    // and opacity go in unmultiplied, hence the non-premultiplied blend.
    renderer.addRect(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, transform, getContentSize(), getColor(),
                     getDisplayedOpacity());
}

}  // namespace engine
