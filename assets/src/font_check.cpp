// Checks that a cut-down font draws exactly like the font it was cut from,
// through the same stb_truetype calls the game's labels make: scale, line
// metrics, advances, kerning of every pair, and every glyph's bitmap at the
// label sizes and at sub-pixel shifts. Built and run by scripts/assets.
//
//   font_check ORIGINAL SUBSET FIRST-LAST[,FIRST-LAST...]   (hex code points)
//
// Exit status 0 when every kept character matches, 1 with the differences.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Font {
    std::string bytes;
    stbtt_fontinfo info{};

    bool load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        return !bytes.empty() && offset >= 0 && stbtt_InitFont(&info, data, offset);
    }
};

std::vector<int> parseRanges(const char* text) {
    std::vector<int> cps;
    std::stringstream in(text);
    std::string range;
    while (std::getline(in, range, ',')) {
        const auto dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash), nullptr, 16);
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1), nullptr, 16);
        for (int cp = first; cp <= last; ++cp) cps.push_back(cp);
    }
    return cps;
}

struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<unsigned char> pixels;
    bool operator==(const Glyph& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && pixels == o.pixels;
    }
};

std::string name(int cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", cp);
    return text;
}

// The bitmap the label code makes for one glyph.
Glyph render(const Font& f, int cp, float scale, float shift) {
    Glyph g;
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cp, scale, scale, shift, 0, &g.x0, &g.y0, &g.x1, &g.y1);
    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
    if (w > 0 && h > 0) {
        g.pixels.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeCodepointBitmapSubpixel(&f.info, g.pixels.data(), w, h, w, scale, scale, shift, 0, cp);
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: font_check ORIGINAL SUBSET FIRST-LAST[,...]\n");
        return 2;
    }
    Font a, b;
    if (!a.load(argv[1]) || !b.load(argv[2])) {
        std::fprintf(stderr, "font_check: cannot read %s or %s as fonts\n", argv[1], argv[2]);
        return 1;
    }
    const std::vector<int> cps = parseRanges(argv[3]);
    int problems = 0;
    auto report = [&](const std::string& what) {
        if (++problems <= 20) std::fprintf(stderr, "%s: %s differs\n", argv[2], what.c_str());
    };

    int aa, ad, ag, ba, bd, bg;
    stbtt_GetFontVMetrics(&a.info, &aa, &ad, &ag);
    stbtt_GetFontVMetrics(&b.info, &ba, &bd, &bg);
    if (aa != ba || ad != bd || ag != bg) report("line metrics");
    // The labels' pixel sizes (font sizes 8 to 32 at content scale 2).
    for (int pixels = 16; pixels <= 64; pixels += 2) {
        const float scale = stbtt_ScaleForMappingEmToPixels(&a.info, static_cast<float>(pixels));
        if (scale != stbtt_ScaleForMappingEmToPixels(&b.info, static_cast<float>(pixels)))
            report("scale at " + std::to_string(pixels) + " px");
        for (int cp : cps)
            for (float shift : {0.0f, 0.25f, 0.5f, 0.75f})
                if (!(render(a, cp, scale, shift) == render(b, cp, scale, shift)))
                    report("bitmap of " + name(cp) + " at " + std::to_string(pixels) + " px");
    }
    for (int cp : cps) {
        if (stbtt_FindGlyphIndex(&b.info, cp) == 0) report("glyph of " + name(cp) + " (missing)");
        int adv[2], lsb[2];
        stbtt_GetCodepointHMetrics(&a.info, cp, &adv[0], &lsb[0]);
        stbtt_GetCodepointHMetrics(&b.info, cp, &adv[1], &lsb[1]);
        if (adv[0] != adv[1] || lsb[0] != lsb[1]) report("advance of " + name(cp));
        for (int next : cps)
            if (stbtt_GetCodepointKernAdvance(&a.info, cp, next) != stbtt_GetCodepointKernAdvance(&b.info, cp, next))
                report("kerning of " + name(cp) + " before " + name(next));
    }
    if (problems) std::fprintf(stderr, "%s: %d differences from %s\n", argv[2], problems, argv[1]);
    return problems ? 1 : 0;
}
