/*
 * Text is rasterised to a bitmap, held as a texture and drawn as one rectangle. The shared step is
 * rebuild(), which reads the stored text, font and box, replaces the texture and sets the node's
 * content size from the bitmap. It runs at once when the label is initialised or given new text,
 * and otherwise from draw() if dirty_ is set.
 */
#include "engine/label.h"

#include <cmath>

#include "assets/font_rasteriser.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    // Equal text keeps the texture, but a pending change still rebuilds now, so the content size
    // is current on return.
    if (text == text_ && !dirty_) return;
    text_ = text;
    rebuild();
}

void Label::rebuild() {
    dirty_ = false;
    float scale = Director::getInstance()->getContentScaleFactor();
    // The scale divides the bitmap size below, so zero must not get through.
    if (scale <= 0) scale = 1;
    TextLayoutRequest request;
    request.text = text_;
    request.pixelSize = fontSize_ * scale;
    // Rounded up so the box never loses part of a pixel: 33.5 wide at scale 1.5 is 50.25, so 51.
    request.boxWidth = static_cast<int>(std::ceil(dimensions_.width * scale));
    request.boxHeight = static_cast<int>(std::ceil(dimensions_.height * scale));
    request.hAlign = hAlign_;
    request.vAlign = vAlign_;
    TextBitmap bitmap;
    bool inked = rasteriseText(fontFile_, request, bitmap);
    // Without ink the old texture is dropped and draw() skips the label.
    texture_.reset(inked && bitmap.width > 0 && bitmap.height > 0
                       ? Texture2D::createWithPixels(bitmap.width, bitmap.height, bitmap.rgba.data())
                       : nullptr);
    // Back from pixels to node units: 51 pixels at scale 1.5 make 34.
    setContentSize(Size(bitmap.width / scale, bitmap.height / scale));
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (dirty_) rebuild();
    if (!texture_) return;
    // Colour and opacity are applied here rather than in the bitmap, so changing them needs no
    // rebuild.
    renderer.addRect(texture_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, transform, getContentSize(), getColor(),
                     getDisplayedOpacity());
}

}  // namespace engine
