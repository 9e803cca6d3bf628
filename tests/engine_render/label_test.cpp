/*
 * Checks text from two sides: through labels, whose content size, drawn quads and log lines are
 * compared, and through rasteriseText directly, whose bitmaps are examined pixel by pixel. The
 * label tests build on a fixture that starts an engine and picks a system font, so they assert
 * relations and ranges rather than exact sizes. The pinned layouts instead use one font from the
 * asset folder and compare hashes of whole bitmaps. Sizes on labels are in design units, sizes in
 * bitmaps are pixels, and at content scale 2 one unit is two pixels.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../../engine/src/assets/font_rasteriser.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "render_fixture.h"
#include "support/fnv1a.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it creates the engine and the folder the
        // tests work in. Skipping afterwards keeps the test body from running, while TearDown
        // still undoes the base set-up.
        RenderTest::SetUp();
        font = render_test::systemFont();
        if (font.empty()) GTEST_SKIP() << "no TrueType font under /usr/share/fonts";
    }
    Size measure(const std::string& text, float size) {
        return Label::createWithTTF(text, font, size)->getContentSize();
    }
    std::string font;
};

// True when a length in units is a whole number of pixels at scale 2. For example 12.5 doubles to
// 25 and passes, while 12.3 doubles to 24.6, lies 0.4 from 25 and fails. The small tolerance
// absorbs float rounding.
bool whole(float units) { return std::fabs(units * 2 - std::round(units * 2)) < 1e-4f; }

TEST_F(LabelTest, ContentSizeIsTheMeasuredTextInDesignUnits) {
    Size one = measure("Level 12", 20);
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 15);
    EXPECT_LT(one.height, 40);
    // Rasterised at the content scale: content size = whole pixels / 2.
    EXPECT_TRUE(whole(one.width) && whole(one.height)) << one.width << " x " << one.height;

    EXPECT_GT(measure("Level 120", 20).width, one.width);
    Size two = measure("Level 12\nLevel 12", 20);
    // The width is that of the widest line, so two equal lines measure exactly as wide as one. The
    // height grows by a full line each time, which is why this pair is compared exactly.
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    Size big = measure("Level 12", 40);
    // Doubling the font size doubles the result only roughly, since sizes are rounded to whole
    // pixels at either size. The tolerance of 1.5 units is 3 pixels.
    EXPECT_NEAR(big.width, 2 * one.width, 1.5);
    EXPECT_NEAR(big.height, 2 * one.height, 1.5);
    EXPECT_EQ(measure("", 20), Size(0, 0));
}

TEST_F(LabelTest, SetStringMeasuresAgainAndGivenDimensionsAreKept) {
    Label* l = Label::createWithTTF("1", font, 18);
    float narrow = l->getContentSize().width;
    // No frame is run between the change and the measurement, so the new size has to be there as
    // soon as it is asked for.
    l->setString("1000000");
    EXPECT_GT(l->getContentSize().width, narrow);
    EXPECT_EQ(l->getString(), "1000000");

    Label* boxed =
        Label::createWithTTF("fits", font, 18, Size(200, 50), TextHAlignment::Center, TextVAlignment::Center);
    // A label given dimensions reports those and not the extent of its text, which the alignment
    // then places inside the box.
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(boxed->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, QuadCarriesTheTextColourAndCoversTheContent) {
    Scene* scene = startScene();
    Label* l = Label::createWithTTF("Share", font, 24);
    l->setTextColor(Color3B(200, 100, 0));
    l->setOpacity(77);
    l->setPosition(160, 284);
    scene->addChild(l);
    drawFrame();
    auto quads = callsNamed("drawQuads");
    ASSERT_EQ(quads.size(), 1u);
    Size s = l->getContentSize();
    // The recorded data holds four floats per vertex, x, y, u and v. Indices 0 and 1 are therefore
    // the bottom left corner, and 12 and 13 the top right corner of the fourth vertex. The label
    // is anchored at its centre, so the corners lie half its size to either side of (160, 284).
    EXPECT_FLOAT_EQ(quads[0].data[0], 160 - s.width / 2);
    EXPECT_FLOAT_EQ(quads[0].data[1], 284 - s.height / 2);
    EXPECT_FLOAT_EQ(quads[0].data[12], 160 + s.width / 2);
    EXPECT_FLOAT_EQ(quads[0].data[13], 284 + s.height / 2);
    EXPECT_EQ(quads[0].colors[0], 200);
    EXPECT_EQ(quads[0].colors[1], 100);
    EXPECT_EQ(quads[0].colors[2], 0);
    // The opacity travels as the fourth colour byte of the vertex, separate from the text colour
    // set above.
    EXPECT_EQ(quads[0].colors[3], 77);
    // The label's texture is as many pixels as its content is units, times 2.
    bool uploaded = false;
    // For a recorded createTexture, first holds the width and count the height. Other textures may
    // be created in the same frame, so one match among them is enough.
    for (const auto& c : callsNamed("createTexture"))
        uploaded |= c.first == static_cast<int>(s.width * 2) && c.count == static_cast<int>(s.height * 2);
    EXPECT_TRUE(uploaded);
}

TEST_F(LabelTest, MissingFontLogsOnceAndDrawsNothing) {
    Scene* scene = startScene();
    Label* a = Label::createWithTTF("hello", "NoSuchFont.ttf", 20);
    Label* b = Label::createWithTTF("again", "NoSuchFont.ttf", 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    scene->addChild(a);
    scene->addChild(b);
    drawFrame();
    EXPECT_TRUE(callsNamed("drawQuads").empty());
    // Two labels asked for the same missing font, yet one line is expected: the report is made per
    // font name and not per label.
    EXPECT_EQ(logLinesMentioning("NoSuchFont.ttf"), 1);
}

// Where the ink lies in a bitmap: columns and rows with any coverage.
struct InkBox {
    int left = -1, right = -1, top = -1, bottom = -1;
};
// Scans the alpha bytes and widens the box around each pixel of at least 64, so faint antialiased
// fringes don't count as ink. The edges are inclusive, and all four stay -1 when nothing
// qualifies, which callers must check before computing gaps.
InkBox inkOf(const TextBitmap& b) {
    InkBox box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // The offset of a pixel's alpha byte. In a bitmap 10 wide, x = 2 and y = 1 give (10 +
            // 2) * 4 + 3 = 51. Widening y first makes the product a size_t, not an int.
            if (b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] < 64) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (box.top < 0 || y < box.top) box.top = y;
            if (y > box.bottom) box.bottom = y;
        }
    return box;
}

TEST_F(LabelTest, AlignmentPlacesTheInkInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        const char* name;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, "left top"},
        {TextHAlignment::Center, TextVAlignment::Center, "centre"},
        {TextHAlignment::Right, TextVAlignment::Bottom, "right bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutRequest r;
        r.text = "HH";
        r.pixelSize = 32;
        r.boxWidth = 300;
        r.boxHeight = 200;
        r.hAlign = c.h;
        r.vAlign = c.v;
        TextBitmap b;
        ASSERT_TRUE(rasteriseText(font, r, b));
        ASSERT_EQ(b.width, 300);
        ASSERT_EQ(b.height, 200);
        InkBox ink = inkOf(b);
        ASSERT_GE(ink.left, 0) << "no ink at all";
        // Gaps count the empty columns beyond the inclusive edges. In a box 300 wide, ink ending
        // at column 299 leaves a right gap of 0.
        int leftGap = ink.left, rightGap = b.width - 1 - ink.right;
        int topGap = ink.top, bottomGap = b.height - 1 - ink.bottom;
        switch (c.h) {
            case TextHAlignment::Left: EXPECT_LT(leftGap, 8); break;
            case TextHAlignment::Right: EXPECT_LT(rightGap, 8); break;
            case TextHAlignment::Center: EXPECT_NEAR(leftGap, rightGap, 4); break;
        }
        // The vertical limits are looser than the horizontal ones, because capitals such as HH
        // don't fill the room a line reserves above and below them.
        switch (c.v) {
            case TextVAlignment::Top: EXPECT_LT(topGap, 16); break;
            case TextVAlignment::Bottom: EXPECT_LT(bottomGap, 16); break;
            case TextVAlignment::Center: EXPECT_NEAR(topGap, bottomGap, 12); break;
        }
    }
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndWrapInANarrowBox) {
    TextLayoutRequest r;
    r.text = "one two three four";
    r.pixelSize = 20;
    TextBitmap single, wrapped, broken;
    ASSERT_TRUE(rasteriseText(font, r, single));
    // Half the width of the unbroken text can't hold it on one line, so at least two lines must
    // result whatever font was found. The height is left unset and grows with the lines.
    r.boxWidth = single.width / 2;
    ASSERT_TRUE(rasteriseText(font, r, wrapped));
    EXPECT_EQ(wrapped.width, single.width / 2);
    EXPECT_GE(wrapped.height, 2 * single.height);
    InkBox ink = inkOf(wrapped);
    EXPECT_LT(ink.right, wrapped.width);

    // A box width of 0 turns wrapping off, so only the newline can break this text, and exactly
    // two line heights are expected.
    r.boxWidth = 0;
    r.text = "one\ntwo";
    ASSERT_TRUE(rasteriseText(font, r, broken));
    EXPECT_EQ(broken.height, 2 * single.height);
    // Broken UTF-8 is drawn as replacement marks, never read past the end.
    r.text = "bad \xE2\x82";
    // The byte E2 announces a sequence of three bytes, but the text ends after two of them.
    TextBitmap bad;
    EXPECT_TRUE(rasteriseText(font, r, bad));
    EXPECT_GT(bad.width, 0);
}

}  // namespace

namespace {

TEST_F(LabelTest, OutlandishSizesStayWithinWhatADeviceTakes) {
    EXPECT_EQ(measure("zero", 0), Size(0, 0));
    EXPECT_EQ(measure("negative", -5), Size(0, 0));
    Size huge = measure("WWWWWWWWWWWWWWW", 300);  // far wider than any texture
    EXPECT_LE(huge.width, 2048);
    EXPECT_LE(huge.height, 2048);
    // The lower bound shows that the oversized text is cut down to the limit and not dropped
    // altogether.
    EXPECT_GT(huge.width, 1000);
    EXPECT_LT(huge.height, 2048);
    // Counted before the giant label is made, so only the three measurements above can have added
    // to it.
    EXPECT_EQ(logLinesMentioning("cut"), 1);
    // One glyph far taller than any texture: measured and drawn within bounds,
    // without rasterising it at its full size first.
    Size giant = measure("W", 100000);
    EXPECT_GT(giant.width, 0);
    EXPECT_LE(giant.width, 2048);
    EXPECT_LE(giant.height, 2048);
}

}  // namespace

namespace {

TEST_F(LabelTest, FontFoundLaterThroughANewSearchPathIsUsed) {
    std::filesystem::create_directories(dir + "/gfx");
    std::filesystem::copy_file(font, dir + "/gfx/Late.ttf");
    // Makes a new label on each call, so the second result can't come from the first label. It can
    // only be above 0 if the failed lookup wasn't remembered for good.
    auto widthWithLate = [] { return Label::createWithTTF("early", "Late.ttf", 20)->getContentSize().width; };
    EXPECT_EQ(widthWithLate(), 0);
    FileUtils::getInstance()->addSearchPath("gfx");
    EXPECT_GT(widthWithLate(), 0);
}

TEST_F(LabelTest, UnreadableFontFileLogsAndStaysBlank) {
    // The name resolves here, unlike in the missing font test, so the failure comes from the
    // content of the file.
    render_test::writeFile(dir + "/Broken.ttf", "not a font at all");
    Label* l = Label::createWithTTF("x", "Broken.ttf", 20);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(logLinesMentioning("Broken.ttf"), 1);
}

}  // namespace

namespace {

// The values below were pinned from this start, a digit short of FNV's basis:
// it spreads as well, and keeping it keeps them.
constexpr uint64_t kPinnedStart = 1469598103934665603ull;

// FNV-1a over a bitmap's size (little-endian, whatever the host) and pixels.
uint64_t fingerprint(const TextBitmap& b) {
    // The size goes in ahead of the pixels, so blank bitmaps of 10 x 6 and 6 x 10 differ although
    // their bytes are the same. A width of 300, which is 0x12C, is fed as 2C 01 00 00. Each hash
    // starts from the previous one, so changing the order or the start value changes all the
    // pinned numbers.
    uint64_t h = kPinnedStart;
    for (int v : {b.width, b.height}) {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
        h = test_support::fnv1aBytes(bytes, sizeof bytes, h);
    }
    return test_support::fnv1aBytes(b.rgba.data(), b.rgba.size(), h);
}

// Every way text is laid out, pinned pixel for pixel in the shipped font:
// alignment in a box, wrapping, line breaks, ink cut at the box's edges,
// kerning and sub-pixel pen positions, and the blank boxes.
TEST_F(LabelTest, LayoutsArePinnedPixelForPixel) {
    // The pinned hashes hold for this font only, which is why the system font isn't used here.
    const std::string shipped = std::string(SKY_ASSET_ROOT) + "/gfx/NolvaSans-Medium.ttf";
    struct Case {
        const char* text;
        float pixelSize;
        int boxWidth, boxHeight;
        TextHAlignment h;
        TextVAlignment v;
        // The result expected from rasteriseText. The empty text expects true as well, so true
        // doesn't mean that any ink was laid down.
        bool inked;
        uint64_t expected;
    };
    using H = TextHAlignment;
    using V = TextVAlignment;
    const Case cases[] = {
        {"LOADING", 24, 0, 0, H::Left, V::Top, true, 0x6c16258443e6d39dull},
        {"Are You Sure Exit?", 36, 400, 100, H::Center, V::Center, true, 0xd0270c31688d50acull},
        {"one two three four five", 20, 120, 0, H::Right, V::Top, true, 0x3e3a9f4318a088f6ull},
        {"1\n22\n333", 30, 0, 200, H::Left, V::Bottom, true, 0x1c4c2be82bf4e1cfull},
        {"WWW", 40, 30, 20, H::Center, V::Center, true, 0x2c9c6897eb6d0237ull},
        {"AVAV To \xe2\x80\xa6", 27.5f, 0, 0, H::Left, V::Top, true, 0xc4ce90d61743ca7cull},
        {"", 20, 10, 6, H::Left, V::Top, true, 0xf54c6131368aba4full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutRequest r;
        r.text = c.text;
        r.pixelSize = c.pixelSize;
        r.boxWidth = c.boxWidth;
        r.boxHeight = c.boxHeight;
        r.hAlign = c.h;
        r.vAlign = c.v;
        TextBitmap b;
        // These checks don't stop the loop, so a change in layout shows the new hash and size of
        // all the cases it touches in one run.
        EXPECT_EQ(rasteriseText(shipped, r, b), c.inked);
        EXPECT_EQ(b.rgba.size(), static_cast<size_t>(b.width) * b.height * 4);
        EXPECT_EQ(fingerprint(b), c.expected)
            << std::hex << fingerprint(b) << " " << std::dec << b.width << "x" << b.height;
    }
    // No font: the box asked for, blank.
    TextLayoutRequest r;
    r.text = "gone";
    r.boxWidth = 10;
    r.boxHeight = 6;
    TextBitmap missing, empty;
    EXPECT_FALSE(rasteriseText("NoSuchFont.ttf", r, missing));
    r.text = "";
    EXPECT_TRUE(rasteriseText(shipped, r, empty));
    // Equal hashes mean equal size and equal pixels, so a missing font leaves the same 10 x 6 box
    // as empty text does. The width is checked as well, because two bitmaps that were both empty
    // would match too.
    EXPECT_EQ(fingerprint(missing), fingerprint(empty));
    EXPECT_EQ(missing.width, 10);
}

}  // namespace
