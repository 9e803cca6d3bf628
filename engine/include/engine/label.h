// Label: one or more lines of text in a TrueType font (stb_truetype),
// rasterised at the content scale so text is crisp. Placed by its centre;
// its content size is the measured text. "\n" breaks lines.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    /// `fontFile` is a bare font file name found through FileUtils (aliases
    /// apply); `fontSize` in design units. A missing font logs once and the
    /// label measures and draws nothing visible, without failing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The text colour (same as the node tint).
    void setTextColor(const Color3B& color) { setColor(color); }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    Label();
    ~Label() override;

private:
    void rebuild();

    std::string text_, fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    RefPtr<Texture2D> texture_;
    bool dirty_ = true;
};

}  // namespace engine
