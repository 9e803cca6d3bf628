/*
 * Checks what sprites send to the graphics device: the corners, texture coordinates and colours of
 * their quads, and how quads are grouped into draw calls. Most tests build a small scene, run one
 * frame and inspect the recorded drawQuads calls. Textures come from plain white pixels made in
 * memory, and their sizes in pixels are twice the sprite's size in units.
 */
#include <algorithm>
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "render_fixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class SpriteDrawTest : public RenderTest {
protected:
    // The bytes are all 255, opaque white, so a vertex colour isn't altered by the texture. The
    // size is in pixels: solid(8, 6) makes a sprite of 4 x 3 units.
    Texture2D* solid(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        return Texture2D::createWithPixels(w, h, px.data());
    }
};

TEST_F(SpriteDrawTest, ContentSizeIsPixelsOverContentScaleAndPlacedByCentre) {
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/bar.png", 64, 30, Color4B(0, 255, 0, 255)));
    Sprite* s = Sprite::create("bar.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(32, 15));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Swapping the image keeps the drawn size; swapping with resize takes the new one.
    s->setTexture(solid(8, 8));
    EXPECT_EQ(s->getContentSize(), Size(32, 15));
    s->setTextureAndResize(solid(8, 6));
    EXPECT_EQ(s->getContentSize(), Size(4, 3));
}

TEST_F(SpriteDrawTest, QuadCoversTheSpriteWithTintOpacityAndTopRowAtTheTop) {
    Scene* scene = startScene();
    Node* parent = Node::create();
    // Without cascading, the parent's opacity would stay with the parent and the child's alpha
    // would remain at its own value.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* s = Sprite::createWithTexture(solid(64, 32));
    s->setPosition(100, 200);
    s->setColor(Color3B(10, 20, 30));
    parent->addChild(s);
    drawFrame();

    auto quads = callsNamed("drawQuads");
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(quads[0].count, 1);
    // x, y, u, v per vertex: bottom left, bottom right, top left, top right.
    const std::vector<float> expected = {84, 192, 0, 1, 116, 192, 1, 1, 84, 208, 0, 0, 116, 208, 1, 0};
    // The 64 x 32 pixels are 32 x 16 units, centred on (100, 200), so x runs from 84 to 116 and y
    // from 192 to 208. The v coordinate is 1 at the bottom and 0 at the top, which puts the first
    // pixel row at the upper edge. These numbers are exact in floats, so no tolerance is needed.
    EXPECT_EQ(quads[0].data, expected);
    // Four vertices with four colour bytes each.
    ASSERT_EQ(quads[0].colors.size(), 16u);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(quads[0].colors[v * 4 + 0], 10);
        EXPECT_EQ(quads[0].colors[v * 4 + 1], 20);
        EXPECT_EQ(quads[0].colors[v * 4 + 2], 30);
        // The sprite's own opacity is untouched, so the 128 comes from the parent.
        EXPECT_EQ(quads[0].colors[v * 4 + 3], 128);
    }
}

TEST_F(SpriteDrawTest, RotatedAndScaledSpriteFollowsItsTransform) {
    Scene* scene = startScene();
    Sprite* s = Sprite::createWithTexture(solid(40, 20));  // 20 x 10 units
    s->setPosition(50, 60);
    s->setRotation(90);  // clockwise: the long side stands upright
    s->setScale(2);
    scene->addChild(s);
    drawFrame();
    auto quads = callsNamed("drawQuads");
    ASSERT_EQ(quads.size(), 1u);
    // Rotation moves the corners away from their usual places, so the bounds are gathered over all
    // four vertices instead of reading fixed indices.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int v = 0; v < 4; ++v) {
        minX = std::min(minX, quads[0].data[v * 4]);
        maxX = std::max(maxX, quads[0].data[v * 4]);
        minY = std::min(minY, quads[0].data[v * 4 + 1]);
        maxY = std::max(maxY, quads[0].data[v * 4 + 1]);
    }
    // Scaling makes the 20 x 10 units 40 x 20, and the quarter turn swaps them to 20 wide and 40
    // high. Around (50, 60) that gives x from 40 to 60 and y from 40 to 80. The tolerance allows
    // for rounding in the sine and cosine.
    EXPECT_NEAR(minX, 40, 1e-3);
    EXPECT_NEAR(maxX, 60, 1e-3);
    EXPECT_NEAR(minY, 40, 1e-3);
    EXPECT_NEAR(maxY, 80, 1e-3);
}

TEST_F(SpriteDrawTest, SpritesOfOneTextureGoOutInOneDrawCall) {
    Scene* scene = startScene();
    Texture2D* shared = solid(8, 8);
    for (int i = 0; i < 25; ++i) {
        Sprite* s = Sprite::createWithTexture(shared);
        // The centres run from x = 0 to 240, within the 320 units of the design width, so all 25
        // sprites are on the screen.
        s->setPosition(10.0f * i, 100);
        scene->addChild(s);
    }
    drawFrame();
    auto quads = callsNamed("drawQuads");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].count, 25);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastStats().drawCalls, 1);
}

TEST_F(SpriteDrawTest, TextureOrBlendChangesSplitTheBatchInDrawingOrder) {
    Scene* scene = startScene();
    Texture2D* a = solid(4, 4);
    Texture2D* b = solid(6, 6);
    // Drawn in this order, the first two share a batch, b starts a second and the last a starts a
    // third. It can't join the first batch, since that would draw it beneath b.
    Texture2D* order[] = {a, a, b, a};
    for (Texture2D* t : order) scene->addChild(Sprite::createWithTexture(t));
    Sprite* glow = Sprite::createWithTexture(a);
    // Uses the same texture as the sprite before it, so the blend function alone forces the fourth
    // batch.
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(glow);
    Sprite* hidden = Sprite::createWithTexture(b);
    // The hidden sprite uses texture b, so it would show up as a fifth batch if it were drawn.
    hidden->setVisible(false);
    scene->addChild(hidden);
    drawFrame();

    auto quads = callsNamed("drawQuads");
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].count, 2);
    EXPECT_EQ(quads[1].count, 1);
    EXPECT_EQ(quads[2].count, 1);
    EXPECT_EQ(quads[3].count, 1);
    auto blends = callsNamed("setBlendFunc");
    ASSERT_FALSE(blends.empty());
    // The additive sprite is the last visible one, so its blend function has to be the last one
    // set.
    EXPECT_EQ(blends.back().blend, BlendFunc::ADDITIVE);
}

TEST_F(SpriteDrawTest, SpriteWithoutTextureDrawsNothing) {
    Scene* scene = startScene();
    auto* s = new Sprite();
    ASSERT_TRUE(s->init());
    // Hands the reference from new to the autorelease pool, so the test needs no release of its
    // own.
    s->autorelease();
    scene->addChild(s);
    drawFrame();
    EXPECT_TRUE(callsNamed("drawQuads").empty());
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}

}  // namespace
