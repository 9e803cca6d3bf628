/*
 * Draws small scenes through the GLES device into an SDL window and checks the pixels that come
 * out. A test builds a scene, the runner steps it, and a hook on the view copies each finished
 * picture into the fixture's frame just before the swap, where at() looks pixels up by design
 * point. Several tests draw the same content twice with one device switch changed and compare both
 * the pictures and the number of draw calls. The switch has to be set before the frame it is meant
 * for, and a frame must be copied before the next step overwrites it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "assets/image_decode.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/view.h"
#include "headless_runner.h"
#include "png_writer.h"
#include "render/gles/gles_graphics_device.h"
#include "sdl_view.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 568;  // pixels: one pixel per design unit

struct Rgb {
    int r, g, b;
};

Texture2D* solid(int w, int h, Color4B c) {
    // Rows are packed RGBA with no padding, four bytes a pixel. The cast makes the whole product
    // size_t instead of int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture2D::createWithPixels(w, h, px.data());
}

// One four-vertex strip through the textured program, as the game draws a link.
void drawBand(Renderer& renderer, TextureId texture, const BlendFunc& blend, const float xy[8], const float uv[8]) {
    GraphicsDevice* d = Director::getInstance()->getGraphicsDevice();
    // Sets the program, matrices, attributes, texture and blending itself before drawing, so it
    // relies on nothing left by earlier draws. Only positions and texture coordinates are
    // supplied, two floats for each of the four vertices.
    d->useProgram(BuiltinProgram::PositionTexture);
    d->setMatrixUniforms(renderer.getModelView(), renderer.getProjection());
    d->enableAttributes(true, false, true);
    d->bindTexture(0, texture);
    d->setBlendFunc(blend);
    d->setAttribPointer(VertexAttrib::Position, 2, xy, 4);
    d->setAttribPointer(VertexAttrib::TexCoord, 2, uv, 4);
    d->drawArrays(Primitive::TriangleStrip, 0, 4);
}

// A strip drawn by a custom command, as the game draws its links. A careless
// one leaves the device as it found it least: additive blending, another
// texture unit active.
class Strip : public Node {
public:
    static Strip* create(Texture2D* t, Rect r, bool careless = false) {
        auto* s = new Strip();
        s->init();
        s->careless_ = careless;
        s->texture_.reset(t);
        // The corners go bottom left, top left, bottom right, top right: the zigzag a triangle
        // strip needs to fill the rectangle with two triangles.
        float p[8] = {r.getMinX(), r.getMinY(), r.getMinX(), r.getMaxY(),
                      r.getMaxX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        std::copy(p, p + 8, s->positions_);
        s->autorelease();
        return s;
    }
    void draw(Renderer& renderer, const Mat4&, uint32_t) override {
        // The command is a member because the renderer is given its address and the callback
        // captures this. The node has to outlive the drawing of the frame.
        command_.init(0);
        command_.func = [this, &renderer] {
            // In the same order as the corners. The bottom ones get v = 1 and the top ones v = 0,
            // so the image's first row is at the top of the strip.
            static const float uv[8] = {0, 1, 0, 0, 1, 1, 1, 0};
            drawBand(renderer, texture_->getId(), careless_ ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED,
                     positions_, uv);
            if (careless_) Director::getInstance()->getGraphicsDevice()->bindTexture(1, texture_->getId());
        };
        renderer.addCustomCommand(&command_);
    }

private:
    RefPtr<Texture2D> texture_;
    float positions_[8] = {};
    bool careless_ = false;
    CustomCommand command_;
};

class GlesRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.frameWidth = kWidth;
        options.frameHeight = kHeight;
        runner = std::make_unique<HeadlessRunner>(options);
        // A skip here leaves view and device null. TearDown still runs after it, which is why it
        // tests device before asking for the error count.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        view.reset(SdlView::create("gles test", kWidth, kHeight));
        ASSERT_TRUE(view) << "no GLES2 context offscreen";
        view->release();  // the RefPtr keeps the one reference
        device = std::make_unique<GlesGraphicsDevice>();
        ASSERT_TRUE(device->init());

        Director* director = Director::getInstance();
        director->setOpenGLView(view.get());
        view->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
        // Two image pixels make one design unit: a 20 x 20 texture gives a sprite of 10 x 10 units
        // at scale 1. The sizes in the tests below build on this.
        director->setContentScaleFactor(2);
        director->setGraphicsDevice(device.get());
        // The picture must be read before the swap, since the back buffer's content is undefined
        // after it. The hook runs for each frame, so frame holds the latest one.
        view->setBeforeSwap([this] { ASSERT_TRUE(device->readPixels(kWidth, kHeight, frame)); });
    }
    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->glErrorCount(), 0) << "GL reported errors (logged above)";
        }
        // Textures go while the device and its context still exist.
        runner.reset();
        device.reset();
        view.reset();
        SDL_Quit();
    }

    /// The pixel at design point (x, y) of the last frame (y up, like the scene).
    Rgb at(float x, float y) const {
        // The frame has its top row first, so y is turned over: at(80, 400) reads column 80 of row
        // 568 - 1 - 400 = 167. Nothing checks the range, so x must stay within 0..319 and y within
        // 0..567.
        int px = static_cast<int>(x), py = kHeight - 1 - static_cast<int>(y);
        const uint8_t* p = &frame[(static_cast<size_t>(py) * kWidth + px) * 4];
        return {p[0], p[1], p[2]};
    }

    // Runs `scene` (in place of the one running) for two frames.
    void showForTwoFrames(Scene* scene) {
        Director* director = Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        // Two frames, because small images get no page in the very first one; the draw calls
        // counted afterwards are those of a settled frame.
        runner->step(2);
    }

    std::unique_ptr<HeadlessRunner> runner;
    RefPtr<SdlView> view;
    std::unique_ptr<GlesGraphicsDevice> device;
    // RGBA bytes, kWidth * kHeight * 4 of them, overwritten by each frame drawn.
    std::vector<uint8_t> frame;
};

std::string systemFont() {
    const char* fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // The first file that exists wins, so the bold face is preferred where both are installed.
    for (const char* f : fonts)
        if (std::filesystem::exists(f)) return f;
    return "";
}

// The value is taken once into a_, so an at() call is not repeated for each channel. The tolerance
// of 3 per channel allows for rounding on the way through the GPU.
#define EXPECT_RGB_NEAR(actual, R, G, B)                                                                 \
    do {                                                                                                 \
        Rgb a_ = (actual);                                                                               \
        EXPECT_TRUE(std::abs(a_.r - (R)) <= 3 && std::abs(a_.g - (G)) <= 3 && std::abs(a_.b - (B)) <= 3) \
            << "got " << a_.r << "," << a_.g << "," << a_.b;                                             \
    } while (0)

TEST_F(GlesRenderTest, SpriteStripAndLabelLandWhereTheyStand) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* red = Sprite::createWithTexture(solid(20, 20, Color4B(255, 0, 0, 255)));  // 10 x 10 units
    red->setScale(4);
    red->setPosition(80, 400);  // covers 60..100 x 380..420
    scene->addChild(red);
    Sprite* faded = Sprite::createWithTexture(solid(20, 20, Color4B(255, 255, 255, 255)));
    faded->setPosition(250, 500);
    faded->setColor(Color3B(0, 255, 0));
    faded->setOpacity(128);
    scene->addChild(faded);
    // Covers 180..280 x 300..320, so the samples at y 310 and y 325 fall inside it and just above
    // it.
    scene->addChild(Strip::create(solid(4, 4, Color4B(255, 255, 255, 255)), Rect(180, 300, 100, 20)));
    Label* label = nullptr;
    std::string font = systemFont();
    if (!font.empty()) {
        label = Label::createWithTTF("MMM", font, 40);
        label->setTextColor(Color3B(0, 255, 0));
        label->setPosition(160, 150);
        scene->addChild(label);
    }
    Director::getInstance()->runWithScene(scene);
    runner->step(2);
    // at() indexes without a check, so stop here if the hook never filled the frame.
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);

    EXPECT_RGB_NEAR(at(80, 400), 255, 0, 0);  // the sprite's centre
    EXPECT_RGB_NEAR(at(62, 382), 255, 0, 0);  // near its bottom left corner
    EXPECT_RGB_NEAR(at(98, 418), 255, 0, 0);  // near its top right corner
    EXPECT_RGB_NEAR(at(80, 425), 0, 0, 255);  // just above: background
    EXPECT_RGB_NEAR(at(55, 400), 0, 0, 255);  // just left
    EXPECT_RGB_NEAR(at(10, 10), 0, 0, 255);
    EXPECT_RGB_NEAR(at(230, 310), 255, 255, 255);  // the strip
    EXPECT_RGB_NEAR(at(230, 325), 0, 0, 255);
    // Half opacity: half green over blue.
    Rgb mix = at(250, 500);
    // The sprite weighs 128/255 and what lies below 127/255: green 255 becomes 128 and blue 255
    // becomes 127.
    EXPECT_NEAR(mix.g, 128, 4);
    EXPECT_NEAR(mix.b, 127, 4);
    EXPECT_EQ(mix.r, 0);

    // The skip comes after the sprite and strip checks, so those still count on a machine without
    // the font.
    if (!label) GTEST_SKIP() << "no system font for the label";
    Rect box = label->getBoundingBox();
    int ink = 0, inkOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb p = at(static_cast<float>(x), static_cast<float>(y));
            // Strict enough to count solid letter pixels only: blue background has no green, and
            // the soft edges of a letter keep too much blue.
            bool green = p.g > 200 && p.b < 60 && p.r < 30;
            bool inside = box.containsPoint(Vec2(static_cast<float>(x), static_cast<float>(y)));
            ink += green && inside;
            // The square left out is the one around the faded sprite at (250, 500), which is green
            // too and no part of the label.
            inkOutside += green && !inside && !(x >= 240 && x <= 260 && y >= 490 && y <= 510);
        }
    EXPECT_GT(ink, 200) << "the label's letters are drawn in its colour";
    EXPECT_EQ(inkOutside, 0);
    EXPECT_RGB_NEAR(at(box.getMidX(), box.getMaxY() + 4), 0, 0, 255);
}

TEST_F(GlesRenderTest, QuadsAfterACustomCommandDrawWithTheirOwnState) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    // Added before the faded sprite so that it draws first and leaves its additive blending and
    // texture unit 1 behind for the quads that follow.
    scene->addChild(Strip::create(solid(4, 4, Color4B(255, 0, 0, 255)), Rect(20, 20, 40, 40), true));
    Sprite* faded = Sprite::createWithTexture(solid(20, 20, Color4B(255, 255, 255, 255)));
    faded->setPosition(200, 200);
    faded->setColor(Color3B(0, 255, 0));
    faded->setOpacity(128);
    scene->addChild(faded);
    Director::getInstance()->runWithScene(scene);
    runner->step(2);
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_RGB_NEAR(at(40, 40), 255, 0, 255);  // the strip added onto the blue
    // Ordinary blending again, tinted by the sprite's own colour.
    Rgb mix = at(200, 200);
    EXPECT_EQ(mix.r, 0);
    EXPECT_NEAR(mix.g, 128, 4);
    // This is the telling channel: had additive blending stayed on, the blue below would still be
    // 255.
    EXPECT_NEAR(mix.b, 127, 4);
}

TEST_F(GlesRenderTest, ManyQuadsInOneBatchAllArrive) {
    // More quads than one index buffer holds, to cross the split.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Texture2D* white = solid(2, 2, Color4B(255, 255, 255, 255));
    for (int i = 0; i < 17000; ++i) {
        Sprite* s = Sprite::createWithTexture(white);
        // The 2 x 2 image is one unit wide, so each sprite covers exactly one pixel, with an empty
        // row between rows. Sprite 16840 stands in row 52, at column 200 and y 104; the last row,
        // at y 106, has only the 40 left over.
        s->setPosition(0.5f + (i % 320), 0.5f + (i / 320) * 2);
        scene->addChild(s);
    }
    Director::getInstance()->runWithScene(scene);
    runner->step(1);
    EXPECT_RGB_NEAR(at(5, 0), 255, 255, 255);
    EXPECT_RGB_NEAR(at(200, 104), 255, 255, 255);  // drawn by the second call
    EXPECT_RGB_NEAR(at(20, 106), 255, 255, 255);
    // Above the last row of sprites, so the black layer shows.
    EXPECT_RGB_NEAR(at(200, 300), 0, 0, 0);
    EXPECT_GE(Director::getInstance()->getRenderer()->getLastStats().drawCalls, 2);
}

// Dashes at many angles, the way the map draws its paths: one strip per
// dash, through the textured program, in runs that share a texture.
class Dashes : public Node {
public:
    static Dashes* create(std::vector<RefPtr<Texture2D>> textures) {
        auto* d = new Dashes();
        d->init();
        d->textures_ = std::move(textures);
        d->autorelease();
        return d;
    }
    void draw(Renderer& renderer, const Mat4&, uint32_t) override {
        command_.init(0);
        command_.func = [this, &renderer] {
            // Here the corners go across the dash first and then along it, so v runs from 1 at its
            // start to 0 at its end.
            static const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
            for (int i = 0; i < 240; ++i) {
                // A grid of 12 columns and 20 rows. The fractional steps put the dashes at varying
                // places between pixel centres, where the slightest shift of a vertex could change
                // a pixel.
                const float angle = i * 0.37f, cx = 20.5f + (i % 12) * 25.3f, cy = 30.25f + (i / 12) * 26.7f;
                // (dx, dy) is the dash, 9 units long, and (ox, oy) is at right angles to it and 9
                // / 4.5 = 2 long, which makes the dash 4 wide. At angle 0 the corners are (cx, cy
                // - 2), (cx, cy + 2), (cx + 9, cy - 2) and (cx + 9, cy + 2).
                const float dx = std::cos(angle) * 9, dy = std::sin(angle) * 9, ox = -dy / 4.5f, oy = dx / 4.5f;
                const float xy[8] = {cx - ox,      cy - oy,      cx + ox,      cy + oy,
                                     cx - ox + dx, cy - oy + dy, cx + ox + dx, cy + oy + dy};
                // With two textures, dashes 0..99 use the first, 100..199 the second and 200..239
                // the first again. That return starts a third run, though only two textures are in
                // play.
                drawBand(renderer, textures_[static_cast<size_t>(i / 100) % textures_.size()]->getId(),
                         BlendFunc::ALPHA_NON_PREMULTIPLIED, xy, uv);
            }
        };
        renderer.addCustomCommand(&command_);
    }

private:
    std::vector<RefPtr<Texture2D>> textures_;
    CustomCommand command_;
};

Texture2D* gradient(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Red grows across and green down, so a wrong or shifted texel shows as a wrong
            // colour. Both w and h must be at least 2, or these lines divide by zero.
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            // Seeds 0, 1 and 2 give blue 0, 80 and 160, which tells the images apart; above 3 the
            // value would no longer fit the byte.
            p[2] = static_cast<uint8_t>(seed * 80);
            // Alpha runs from 128 in the first corner to 255 in the opposite one, so blending
            // matters nearly everywhere.
            p[3] = static_cast<uint8_t>(128 + (x + y) * 127 / (w + h - 2));
        }
    return Texture2D::createWithPixels(w, h, px.data());
}

TEST_F(GlesRenderTest, MergedStripsDrawTheSamePixelsInFewerCalls) {
    device->setAtlas(false);  // two textures of their own: runs end where the texture changes
    std::vector<RefPtr<Texture2D>> textures = {RefPtr<Texture2D>(gradient(8, 32, 0)),
                                               RefPtr<Texture2D>(gradient(4, 16, 1))};
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 20, 60, 255)));
    scene->addChild(Dashes::create(textures));
    Director::getInstance()->runWithScene(scene);

    runner->step(1);
    // A copy, since the next step writes over frame. The scene does not move, so merging is the
    // only thing changed between the two pictures.
    const std::vector<uint8_t> merged = frame;
    const int mergedCalls = Director::getInstance()->getRenderer()->getLastStats().drawCalls;
    device->setMerging(false);
    runner->step(1);
    const int separateCalls = Director::getInstance()->getRenderer()->getLastStats().drawCalls;
    ASSERT_EQ(frame.size(), merged.size());
    size_t differing = 0;
    // Counts pixels, not bytes: one with several channels off adds 1.
    for (size_t i = 0; i < frame.size(); i += 4) differing += std::memcmp(&frame[i], &merged[i], 4) != 0;
    EXPECT_EQ(differing, 0u);
    // The colour layer, then runs of 100, 100 and 40 dashes by texture.
    EXPECT_EQ(mergedCalls, 1 + 3);
    EXPECT_EQ(separateCalls, 1 + 240);
}

// Sixty scaled, turned and tinted sprites of three small images over a
// colour layer: the filtering at their edges shows whether a page's borders
// do their work.
struct ScatteredSprites {
    // Made anew with each object, so they are created under the atlas setting in force at that
    // moment.
    RefPtr<Texture2D> images[3] = {RefPtr<Texture2D>(gradient(8, 32, 0)), RefPtr<Texture2D>(gradient(30, 6, 1)),
                                   RefPtr<Texture2D>(gradient(3, 3, 2))};
    Scene* scene() const {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
        for (int i = 0; i < 60; ++i) {
            // Neighbours in drawing order never share an image, so without a common page each of
            // the 60 sprites needs a draw call of its own.
            Sprite* s = Sprite::createWithTexture(images[i % 3].get());
            s->setPosition(20.3f + (i % 6) * 50.1f, 25.7f + (i / 6) * 52.3f);
            // Scales run from 1.0 to 4.6 and the turn grows by 13 degrees a sprite, so that edges
            // are sampled at many sizes and angles.
            s->setScale(1.0f + (i % 5) * 0.9f);
            s->setRotation(i * 13.0f);
            s->setColor(Color3B(255, static_cast<uint8_t>(128 + i), 200));
            scene->addChild(s);
        }
        return scene;
    }
};

int worstChannelApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    // The bytes are promoted to int before the subtraction, so a negative difference is kept for
    // abs. Bytes past the shorter picture are not looked at, which is why the callers assert equal
    // sizes first.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST_F(GlesRenderTest, SmallTexturesShareAPageInOneDrawAndLookAsOnTheirOwn) {
    auto frameOf = [&](bool atlas, int& calls) {
        // The switch comes before the sprites, whose images are created on the next line. The
        // frame is returned by value, so the second call leaves the first picture alone.
        device->setAtlas(atlas);
        showForTwoFrames(ScatteredSprites().scene());
        calls = Director::getInstance()->getRenderer()->getLastStats().drawCalls;
        return frame;
    };
    int separateCalls = 0, packedCalls = 0;
    const std::vector<uint8_t> separate = frameOf(false, separateCalls);
    const std::vector<uint8_t> packed = frameOf(true, packedCalls);
    ASSERT_EQ(separate.size(), packed.size());
    EXPECT_LE(worstChannelApart(packed, separate), 1) << "no more than rounding apart";
    EXPECT_EQ(separateCalls, 1 + 60);
    // All sixty sprites go in one call; the colour layer still takes one of its own here.
    EXPECT_EQ(packedCalls, 1 + 1);
    EXPECT_EQ(device->atlasPageCount(), 1);
}

TEST_F(GlesRenderTest, TheFirstFramesImagesGoWithoutAPageAndJoinOneForTheNext) {
    // Making a page would hold the first frame up: its small images stand
    // alone in it, and from the second frame on they merge as any others.
    ScatteredSprites sprites;
    Director::getInstance()->runWithScene(sprites.scene());
    runner->step(1);
    // Kept to compare with the second frame, where the same images are drawn from the page.
    const std::vector<uint8_t> first = frame;
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastStats().drawCalls, 1 + 60);
    EXPECT_EQ(device->atlasPageCount(), 0);

    runner->step(1);
    // The colour layer's white texel was one of them: one page, one call.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastStats().drawCalls, 1);
    EXPECT_EQ(device->atlasPageCount(), 1);
    ASSERT_EQ(first.size(), frame.size());
    EXPECT_LE(worstChannelApart(first, frame), 1) << "no more than rounding apart";
    // Images made from now on share the page at once.
    Director::getInstance()->replaceScene(ScatteredSprites().scene());
    // One step is enough this time: a page exists already, so the new images need no frame of
    // waiting.
    runner->step(1);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastStats().drawCalls, 1);
    EXPECT_EQ(device->atlasPageCount(), 1);
}

TEST_F(GlesRenderTest, QuadsThatDrawNothingAndNeedlessBlendingAreLeftOutWithTheSamePixels) {
    // Once as the device draws it, once with every quad blended and the
    // invisible ones not there at all.
    auto frameOf = [&](bool lean) {
        device->setLean(lean);
        Scene* scene = Scene::create();
        Sprite* back = Sprite::createWithTexture(solid(64, 64, Color4B(40, 90, 200, 255)));
        // 64 pixels make 32 units, times 6 is 192: the sprite covers 64..256 x 188..380 and lies
        // under most of the others. It is opaque, so drawing it without blending gives the same
        // colours.
        back->setScale(6);
        back->setPosition(160, 284);
        scene->addChild(back);
        Sprite* tinted = Sprite::createWithTexture(gradient(30, 30, 1));
        tinted->setPosition(100, 100);
        tinted->setScale(3.3f);
        tinted->setRotation(20);
        scene->addChild(tinted);
        Sprite* opaque = Sprite::createWithTexture(solid(30, 30, Color4B(200, 100, 50, 255)));
        opaque->setColor(Color3B(128, 255, 64));
        opaque->setPosition(200, 300);
        opaque->setScale(2.7f);
        opaque->setRotation(33);
        scene->addChild(opaque);
        // Half over the left edge: drawn; wholly past the top: dropped.
        Sprite* edge = Sprite::createWithTexture(gradient(16, 16, 0));
        // 16 units wide and turned by 45 degrees, it reaches about 11.3 units from its centre at x
        // = 2. Testing the centre and unturned size alone would misjudge such a quad's extent.
        edge->setPosition(2, 200);
        edge->setScale(2);
        edge->setRotation(45);
        scene->addChild(edge);
        if (lean) {
            Sprite* beyond = Sprite::createWithTexture(solid(16, 16, Color4B(255, 0, 0, 255)));
            // 8 units high around y = 600, so it spans 596..604, all above the top at 568.
            beyond->setPosition(160, 600);
            scene->addChild(beyond);
            for (const BlendFunc& blend : {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE}) {
                Sprite* hidden = Sprite::createWithTexture(solid(40, 40, Color4B(255, 255, 255, 255)));
                hidden->setBlendFunc(blend);
                hidden->setOpacity(0);
                // At scale 4 these cover 140..220 x 250..330, right over the opaque sprite, so
                // drawing anything of them would show in the comparison.
                hidden->setPosition(180, 290);
                hidden->setScale(4);
                scene->addChild(hidden);
            }
        }
        // Drawn last and over the opaque sprite: it comes out wrong if blending left off for an
        // earlier quad is not turned on again.
        Sprite* glow = Sprite::createWithTexture(gradient(20, 20, 2));
        glow->setBlendFunc(BlendFunc::ADDITIVE);
        glow->setPosition(210, 310);
        glow->setScale(3);
        scene->addChild(glow);
        showForTwoFrames(scene);
        return frame;
    };
    const std::vector<uint8_t> plain = frameOf(false);
    const std::vector<uint8_t> lean = frameOf(true);
    ASSERT_EQ(plain.size(), lean.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); i += 4) differing += std::memcmp(&plain[i], &lean[i], 4) != 0;
    // No rounding is allowed for here, unlike the page comparison: leaving work out must not
    // change a single pixel.
    EXPECT_EQ(differing, 0u);
}

TEST_F(GlesRenderTest, FreedPlacesInAPageAreUsedAgain) {
    // Labels come and go as their text changes: the page must not fill up.
    Director::getInstance()->runWithScene(Scene::create());
    runner->step(1);  // past the first frame, whose images wait for a page
    std::vector<uint8_t> px(64 * 40 * 4, 255);
    // Widths go round 64, 63 and 62, so a freed place does not always fit the next image exactly.
    // The 3000 images come to about 7.5 million pixels, but only one exists at a time. The buffer
    // is sized for the widest.
    for (int i = 0; i < 3000; ++i) device->deleteTexture(device->createTexture(64 - i % 3, 40, px.data()));
    EXPECT_EQ(device->atlasPageCount(), 1);
}

TEST_F(GlesRenderTest, ScreenshotPngRoundTrips) {
    // Two rows of two pixels: red and green, then blue and (9, 8, 7). The uneven last one would
    // show swapped channels, and the four differ, so swapped rows or columns would show too.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255};
    const test_support::TempFolder folder;
    const std::string file = folder / "shot.png";
    ASSERT_TRUE(writePng(file, 2, 2, px));
    std::string bytes;
    {
        // Binary mode keeps the bytes as they are, and the block keeps the file handle and buffer
        // out of the decoding below.
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    DecodedImage back;
    std::string error;
    ASSERT_TRUE(decodeImage(bytes, back, error)) << error;
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 2);
    // Equal vectors mean equal length as well, so the decoder must give back four bytes for each
    // pixel, alpha included.
    EXPECT_EQ(std::vector<uint8_t>(back.data(), back.data() + back.size()), px);
}

}  // namespace
