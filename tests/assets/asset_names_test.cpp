// Every image, sound and font name in the game's code must be shipped, and
// the font aliases must lead to fonts the engine's TrueType reader accepts.
#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <filesystem>
#include <set>

#include "asset_files.h"

using namespace asset_test;

namespace {

// Checks asset names by scanning the text of the sources instead of running the game. Literals
// with one of these endings are cut down to file names, expanded where they hold a %d, passed
// through the alias table and looked up in the gfx and sfx folders. The font test loads two alias
// targets with stb_truetype and looks for glyphs and licence text. The scanner test pins the
// helpers on fixed input, because the other two tests draw their conclusions from what those
// helpers return.
const std::vector<std::string> kAssetExtensions = {".png", ".jpg", ".mp3", ".ttf", ".otf"};

std::string gfx(const std::string& name) { return sourceDir() + "/assets/gfx/" + name; }
std::string sfx(const std::string& name) { return sourceDir() + "/assets/sfx/" + name; }

std::map<std::string, std::string> aliases() { return parseAliases(readFile(gfx("aliases.txt"))); }

}  // namespace

TEST(AssetNames, ScannerFindsLiteralsFormatsAndAliases) {
    const std::string code =
        "auto* s = Sprite::create(\"game_hand.png\");\n"
        "play(\"sfx_game_done.mp3\"); label(\"hello\", \"OliJo-Bold.ttf\", 16);\n"
        "sprintf(buf, \"over_title_%d.png\", n); const char* q = \"a \\\"quoted\\\" bit.jpg\";\n"
        "// not an asset: \"notes.txt\"\n";
    // Results are compared in order of appearance, and escapes stay as written in the source,
    // backslashes included. "hello" and "notes.txt" drop out because neither ends in a listed
    // extension.
    EXPECT_EQ(assetLiterals(code, kAssetExtensions),
              (std::vector<std::string>{"game_hand.png", "sfx_game_done.mp3", "OliJo-Bold.ttf", "over_title_%d.png",
                                        "a \\\"quoted\\\" bit.jpg"}));
    EXPECT_EQ(expandFormat("over_title_%d.png"), (std::vector<std::string>{"over_title_1.png", "over_title_2.png",
                                                                           "over_title_3.png", "over_title_4.png"}));
    EXPECT_EQ(expandFormat("home_bg.jpg"), std::vector<std::string>{"home_bg.jpg"});
    // Spaces around both names are trimmed and a trailing # note is cut off. A line without an
    // equals sign, or with nothing before it, adds no entry, so these five lines give two pairs.
    const auto table = parseAliases("# fonts\n A.otf =  B.ttf \nbroken line\n= C.ttf\nD.ttf = E.ttf # note\n");
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"A.otf", "B.ttf"}, {"D.ttf", "E.ttf"}}));
}

TEST(AssetNames, EveryAssetTheGameNamesIsShipped) {
    const auto table = aliases();
    std::set<std::string> named, missing;
    for (const auto& file : sourceFiles(sourceDir() + "/src", {".cpp", ".h"}))
        for (const auto& literal : assetLiterals(readFile(file), kAssetExtensions))
            for (const auto& name : expandFormat(std::filesystem::path(literal).filename().string()))
                named.insert(name);
    ASSERT_FALSE(named.empty()) << "no asset names found under src/";
    for (const auto& name : named) {
        // An alias is followed one step only; its target is not looked up in the table again.
        const auto alias = table.find(name);
        const std::string file = alias == table.end() ? name : alias->second;
        // Either folder satisfies a name, whatever its extension. The set records the name used in
        // the code, not the alias target.
        if (!fileExists(gfx(file)) && !fileExists(sfx(file))) missing.insert(name);
    }
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string list;
        for (const auto& m : missing) list += " " + m;
        return "missing assets:" + list;
    }();
}

TEST(Fonts, AliasedFontsAreReadableWithEveryGlyphTheGameWrites) {
    const auto table = aliases();
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,!?+-'%:/()";
    for (const std::string name : {"Designosaur-Regular.otf", "OliJo-Bold.ttf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table.count(name)) << "no alias for " << name;
        const std::string target = table.at(name);
        const std::string data = readFile(gfx(target));
        ASSERT_FALSE(data.empty()) << target << " is not shipped";
        // stb_truetype keeps this pointer in the font info and does not copy the bytes, so data
        // must outlive font.
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        // A negative offset means the data was not recognised as a font, so it is checked before
        // the offset is used.
        const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
        ASSERT_GE(offset, 0);
        stbtt_fontinfo font;
        ASSERT_TRUE(stbtt_InitFont(&font, bytes, offset)) << target << " is not a TrueType font stb_truetype reads";
        // Index 0 is what stb_truetype returns for a character the font does not map.
        for (char c : glyphs) EXPECT_NE(stbtt_FindGlyphIndex(&font, c), 0) << "no glyph for '" << c << "'";
        // The licence travels with the font.
        const std::string family = target.substr(0, target.find('-'));
        // A target "Some-Bold.ttf" gives the family "Some" and the file "Some-OFL.txt"; a target
        // without a dash is used whole. An unreadable licence file reads as empty, so the search
        // fails.
        EXPECT_NE(readFile(gfx(family + "-OFL.txt")).find("Open Font License"), std::string::npos) << family;
    }
}
