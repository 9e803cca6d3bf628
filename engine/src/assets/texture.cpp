/*
 * Keeps a texture usable when the graphics device changes. With a device that keeps no pixels,
 * createWithPixels uploads at once; otherwise the pixels are stored and getId uploads them when an
 * id is first needed, or again for another device. Each upload records the device and its serial,
 * and both are checked before the old id is reused or deleted.
 */
#include "engine/texture.h"

#include <map>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

// Devices that textures were uploaded to and that still exist, each with a
// serial, so a texture never calls into a device that is gone.
std::map<const GraphicsDevice*, uint64_t>& liveDevices() {
    static std::map<const GraphicsDevice*, uint64_t> devices;
    return devices;
}

// Serials are not reused, so a new device at a freed device's address gets a different one and old
// textures do not mistake it for theirs.
uint64_t serialOf(const GraphicsDevice* device) {
    static uint64_t next = 1;
    auto& devices = liveDevices();
    auto found = devices.find(device);
    if (found != devices.end()) return found->second;
    devices[device] = next;
    return next++;
}

bool stillAlive(const GraphicsDevice* device, uint64_t serial) {
    auto& devices = liveDevices();
    auto found = devices.find(device);
    return found != devices.end() && found->second == serial;
}

}  // namespace

GraphicsDevice::~GraphicsDevice() { liveDevices().erase(this); }

Texture2D* Texture2D::createWithPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    // The pool gives up its reference at the next drain, so a caller that keeps the texture must
    // hold one of its own.
    t->autorelease();
    GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
    if (device && !device->keepsTexturePixels())
        t->upload(*device, rgba);  // from the caller's pixels: no copy to make, fault in and free
    else
        t->pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return t;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return Size(width_ / scale, height_ / scale);
}

TextureId Texture2D::getId() {
    GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
    if (!device) return id_;
    if (id_ != 0 && device == device_ && stillAlive(device_, deviceSerial_)) return id_;
    if (pixels_.empty())
        ENGINE_LOGW("texture", "a %d x %d texture let its pixels go after its first upload; blank on this device",
                    width_, height_);
    upload(*device, pixels_.empty() ? nullptr : pixels_.data());
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (!device->keepsTexturePixels()) std::vector<uint8_t>().swap(pixels_);
    return id_;
}

void Texture2D::upload(GraphicsDevice& device, const uint8_t* rgba) {
    // The old id belongs to the device that made it, so it is deleted there before the fields are
    // overwritten.
    if (id_ != 0 && stillAlive(device_, deviceSerial_)) device_->deleteTexture(id_);
    id_ = device.createTexture(width_, height_, rgba);
    device_ = &device;
    deviceSerial_ = serialOf(&device);
}

Texture2D::~Texture2D() {
    if (id_ != 0 && stillAlive(device_, deviceSerial_)) device_->deleteTexture(id_);
}

}  // namespace engine
