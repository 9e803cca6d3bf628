#include "assets/font_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "assets/font_tables.h"
#include "engine/file_utils.h"
#include "engine/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

struct Font {
    std::string data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// stb_truetype sees only bytes that passed our own bounds check.
std::string initFont(Font& font) {
    std::string problem = fontTablesProblem(font.data);
    if (!problem.empty()) return problem;
    const auto* bytes = reinterpret_cast<const unsigned char*>(font.data.data());
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    font.ok = offset >= 0 && stbtt_InitFont(&font.info, bytes, offset) != 0;
    return font.ok ? "" : "stb_truetype refuses it";
}

// Fonts are kept by full path: the same name may lead elsewhere once search
// paths change, and a font missing now may be found later.
Font* loadFont(const std::string& fontFile) {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    FileUtils* files = FileUtils::getInstance();
    auto known = fonts.find(files->locate(fontFile));
    if (known != fonts.end()) return known->second->ok ? known->second.get() : nullptr;
    auto font = std::make_unique<Font>();
    std::string path;
    // A missing or refused file is logged by the lookup, once per name; the
    // bytes read are the bytes it checked.
    if (!files->getContents(fontFile, font->data, &path)) return nullptr;
    const std::string problem = initFont(*font);
    if (!font->ok)
        ENGINE_LOGE("label", "font \"%s\" (for \"%s\") cannot be read (%s); its labels stay blank", path.c_str(),
                    fontFile.c_str(), problem.c_str());
    Font* result = font->ok ? font.get() : nullptr;
    fonts[path] = std::move(font);
    return result;
}

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + extra >= s.size()) {
            out.push_back(0xFFFD);
            break;
        }  // cut short
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct Layout {
    Font* font;
    float scale;

    float advance(uint32_t cp, uint32_t next) const {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font->info, static_cast<int>(cp), &adv, &lsb);
        float w = adv * scale;
        if (next) w += stbtt_GetCodepointKernAdvance(&font->info, static_cast<int>(cp), static_cast<int>(next)) * scale;
        return w;
    }
    float width(const std::vector<uint32_t>& line) const {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        return w;
    }
};

// Splits on "\n"; with a box width, also breaks between words that would overflow it.
std::vector<std::vector<uint32_t>> breakLines(const std::vector<uint32_t>& text, const Layout& layout, int boxWidth) {
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : text) {
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp);
    }
    if (boxWidth <= 0) return lines;
    std::vector<std::vector<uint32_t>> wrapped;
    for (auto& line : lines) {
        std::vector<uint32_t> current;
        size_t i = 0;
        while (i < line.size()) {
            size_t end = i;
            while (end < line.size() && line[end] != ' ') ++end;
            std::vector<uint32_t> candidate = current;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), line.begin() + i, line.begin() + end);
            if (!current.empty() && layout.width(candidate) > boxWidth) {
                wrapped.push_back(current);
                current.assign(line.begin() + i, line.begin() + end);
            } else {
                current = std::move(candidate);
            }
            i = end + 1;
        }
        wrapped.push_back(current);
    }
    return wrapped;
}

// Past this no device takes the texture; the text is cut rather than lost.
constexpr int kMaxSide = 4096;

// The box asked for, blank: there is no text to draw, or no font to draw it in.
void blankBox(const TextLayoutRequest& request, TextBitmap& out) {
    out.width = std::clamp(request.boxWidth, 0, kMaxSide);
    out.height = std::clamp(request.boxHeight, 0, kMaxSide);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
}

// A glyph taller than the largest texture would only be cut, after a
// rasterisation whose memory grows with the square of the size.
float cappedPixelSize(float pixelSize) {
    if (!(pixelSize > kMaxSide)) return pixelSize;
    ENGINE_LOGW("label", "font size of %.0f pixels cut to %d", pixelSize, kMaxSide);
    return kMaxSide;
}

// The bitmap's size: the box where one is given, else the text's extent; at
// most kMaxSide a side.
void sizeBitmap(const TextLayoutRequest& request, float widest, float textHeight, TextBitmap& out) {
    out.width = request.boxWidth > 0 ? request.boxWidth : std::max(1, static_cast<int>(std::ceil(widest)));
    out.height = request.boxHeight > 0 ? request.boxHeight : static_cast<int>(textHeight);
    if (out.width > kMaxSide || out.height > kMaxSide) {
        ENGINE_LOGW("label", "text of %dx%d pixels cut to %d at most", out.width, out.height, kMaxSide);
        out.width = std::min(out.width, kMaxSide);
        out.height = std::min(out.height, kMaxSide);
    }
}

// Where a line of `lineWidth` pixels starts in a bitmap `width` wide.
float lineLeft(TextHAlignment align, int width, float lineWidth) {
    if (align == TextHAlignment::Center) return std::floor((width - lineWidth) / 2);
    if (align == TextHAlignment::Right) return width - lineWidth;
    return 0;
}

// Where the first line's top lies in a bitmap `height` high.
float textTop(TextVAlignment align, int height, float textHeight) {
    if (align == TextVAlignment::Center) return std::floor((height - textHeight) / 2);
    if (align == TextVAlignment::Bottom) return height - textHeight;
    return 0;
}

// Ink coverage of a bitmap being drawn, one byte a pixel.
struct Coverage {
    int width, height;
    std::vector<uint8_t> alpha;
    std::vector<uint8_t> glyph;  // scratch, reused from glyph to glyph

    Coverage(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0) {}

    // Inks `cp` with its pen at (x, baseline y), cut at the bitmap's edges.
    void ink(const Layout& layout, int cp, float x, float y) {
        const float fx = x - std::floor(x);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&layout.font->info, cp, layout.scale, layout.scale, fx, 0, &x0, &y0, &x1,
                                            &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) return;
        glyph.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeCodepointBitmapSubpixel(&layout.font->info, glyph.data(), gw, gh, gw, layout.scale, layout.scale, fx,
                                          0, cp);
        const int ox = static_cast<int>(std::floor(x)) + x0, oy = static_cast<int>(y) + y0;
        // Only the rows and columns inside the bitmap.
        const int gy0 = std::max(0, -oy), gy1 = std::min(gh, height - oy);
        const int gx0 = std::max(0, -ox), gx1 = std::min(gw, width - ox);
        for (int gy = gy0; gy < gy1; ++gy)
            for (int gx = gx0; gx < gx1; ++gx) {
                uint8_t& dst = alpha[static_cast<size_t>(oy + gy) * width + ox + gx];
                dst = std::max(dst, glyph[static_cast<size_t>(gy) * gw + gx]);
            }
    }

    // Inks a line from pen position (x, baseline y), advancing with kerning.
    void inkLine(const Layout& layout, const std::vector<uint32_t>& line, float x, float y) {
        for (size_t i = 0; i < line.size(); ++i) {
            ink(layout, static_cast<int>(line[i]), x, y);
            x += layout.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }

    // White, with the coverage as alpha.
    std::vector<uint8_t> rgba() const {
        std::vector<uint8_t> out(alpha.size() * 4, 255);
        for (size_t i = 0; i < alpha.size(); ++i) out[i * 4 + 3] = alpha[i];
        return out;
    }
};

}  // namespace

bool fontAvailable(const std::string& fontFile) { return loadFont(fontFile) != nullptr; }

std::string fontBytesProblem(const std::string& bytes) {
    Font font;
    font.data = bytes;
    return initFont(font);
}

bool rasteriseText(const std::string& fontFile, const TextLayoutRequest& request, TextBitmap& out) {
    out = TextBitmap{};
    Font* font = loadFont(fontFile);
    if (!font) {
        blankBox(request, out);
        return false;
    }
    Layout layout{font, stbtt_ScaleForMappingEmToPixels(&font->info, cappedPixelSize(request.pixelSize))};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    const float lineHeight = std::ceil((ascent - descent + gap) * layout.scale);
    const float baseline = std::round(ascent * layout.scale);

    const auto codepoints = decodeUtf8(request.text);
    if (codepoints.empty() || !(request.pixelSize > 0)) {
        blankBox(request, out);
        return true;
    }
    const auto lines = breakLines(codepoints, layout, request.boxWidth);
    std::vector<float> widths;
    for (const auto& l : lines) widths.push_back(layout.width(l));
    const float textHeight = lineHeight * lines.size();
    sizeBitmap(request, *std::max_element(widths.begin(), widths.end()), textHeight, out);

    Coverage coverage(out.width, out.height);
    const float top = textTop(request.vAlign, out.height, textHeight);
    for (size_t li = 0; li < lines.size(); ++li)
        coverage.inkLine(layout, lines[li], lineLeft(request.hAlign, out.width, widths[li]),
                         top + li * lineHeight + baseline);
    out.rgba = coverage.rgba();
    return true;
}

}  // namespace engine
