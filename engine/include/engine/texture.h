// Texture2D and the texture cache. Images (PNG, JPEG) are decoded with
// stb_image and uploaded to the graphics device; a file that cannot be found
// or decoded logs one line naming it and yields a visible placeholder
// (magenta and black checks, 32 x 32 pixels) instead of failing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    /// A texture of RGBA8 pixels (top row first, width * height * 4 bytes,
    /// still the caller's after the call). A device that does not keep
    /// texture pixels gets them at once, straight from `rgba`; otherwise they
    /// are copied for a later upload. Null for an empty size or no pixels.
    static Texture2D* createWithPixels(int width, int height, const uint8_t* rgba);
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units: pixels / content scale factor.
    Size getContentSize() const;
    /// The device id; uploads on first use if the device was not set when loaded.
    TextureId getId();
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }
    ~Texture2D() override;

private:
    void upload(GraphicsDevice& device, const uint8_t* rgba);  // null: a blank image

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;  // kept for a later device only where the device asks for it
    TextureId id_ = 0;
    GraphicsDevice* device_ = nullptr;
    uint64_t deviceSerial_ = 0;  // tells a device apart from a later one at the same address
    bool placeholder_ = false;
};

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    /// The texture of an image file (bare name, found through FileUtils),
    /// loaded on first use; never null (a placeholder for a missing file).
    Texture2D* addImage(const std::string& file);
    /// The texture loaded under this name, or null.
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::set<std::string> missing_;  // names whose placeholder stands for a file not found yet
};

}  // namespace engine
