#include "engine/texture.h"

#include "assets/image_decode.h"
#include "assets/image_prefetch.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    auto found = textures_.find(file);
    // A placeholder is kept (one log line per name) until the file turns up,
    // e.g. once the game has added its search paths.
    if (found != textures_.end() && !(missing_.count(file) && !files->locate(file).empty())) return found->second.get();
    missing_.erase(file);

    DecodedImage image;
    std::string error;
    bool ok = false;
    // Pixels decoded ahead are taken by path, so the file is not read again.
    const std::string path = files->locate(file);
    if (!path.empty() && takePrefetchedImage(path, image)) {
        ok = true;
    } else if (std::string bytes; !files->getContents(file, bytes)) {
        // Logged by the lookup itself, once per name.
        missing_.insert(file);
    } else if (!decodeImage(bytes, image, error)) {
        ENGINE_LOGE("texture", "image \"%s\" cannot be decoded (%s); drawing a placeholder", file.c_str(),
                    error.c_str());
    } else {
        ok = true;
    }
    int w = image.width, h = image.height;
    const std::vector<uint8_t> placeholder = ok ? std::vector<uint8_t>() : placeholderPixels(w, h);
    Texture2D* texture = Texture2D::createWithPixels(w, h, ok ? image.data() : placeholder.data());
    texture->setPlaceholder(!ok);
    // Placeholders are cached too, so a missing file logs once.
    textures_[file] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = textures_.find(file);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    missing_.clear();
}

}  // namespace engine
