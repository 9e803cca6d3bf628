#include "engine/texture.h"

#include "engine/director.h"

namespace engine {

Texture2D* Texture2D::createWithPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    t->autorelease();
    return t;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return Size(width_ / scale, height_ / scale);
}

TextureId Texture2D::getId() {
    GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
    if (id_ != 0 && device == device_) return id_;
    if (!device || pixels_.empty()) return id_;
    // A different device (a new shell or test) means the old id is meaningless there.
    id_ = device->createTexture(width_, height_, pixels_.data());
    device_ = device;
    // Pixels stay: a later device (tests switch them) needs them again.
    return id_;
}

Texture2D::~Texture2D() {
    if (id_ != 0 && device_ && Director::getInstance()->getGraphicsDevice() == device_)
        device_->deleteTexture(id_);
}

}  // namespace engine
