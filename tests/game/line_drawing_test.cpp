// Bands, dashes and what the play field draws, seen through the recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics.h"
#include "engine/texture.h"
#include "play_fixture.h"
#include "scenes/game_function.h"

namespace {

using Call = engine::RecordingGraphicsDevice::Call;

void expectCorners(const std::vector<engine::Vec2>& got, const std::vector<engine::Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f);
    }
}

/// One drawn dash: its four positions and the texture bound for it.
struct Strip {
    std::vector<float> xy, uv;
    engine::TextureId texture = 0;
};

/// The triangle strips in the recorded calls, with the attributes and texture current at each.
std::vector<Strip> strips(const std::vector<Call>& calls) {
    std::vector<Strip> out;
    Strip current;
    for (const Call& c : calls) {
        if (c.op == "bindTexture") current.texture = c.texture;
        if (c.op == "setAttribPointer" && c.attrib == engine::VertexAttrib::Position) current.xy = c.data;
        if (c.op == "setAttribPointer" && c.attrib == engine::VertexAttrib::TexCoord) current.uv = c.data;
        if (c.op == "drawArrays" && c.primitive == engine::Primitive::TriangleStrip) out.push_back(current);
    }
    return out;
}

/// Dash extents along one axis: (start, end) of corner 0 and corner 2 on that axis.
std::vector<std::pair<float, float>> dashesAlong(const std::vector<Strip>& s, int axis) {
    std::vector<std::pair<float, float>> out;
    for (const Strip& strip : s) out.emplace_back(strip.xy[axis], strip.xy[4 + axis]);
    return out;
}

}  // namespace

TEST(GameFunction, BandCornersFollowTheCounterClockwiseNormal) {
    GameFunction* f = GameFunction::GetInstance();
    EXPECT_EQ(f, GameFunction::GetInstance());
    EXPECT_EQ(f, GameFunction::m_gameFunction);
    expectCorners(f->TwoToFourPoint({0, 0}, {10, 0}, 2), {{0, 1}, {0, -1}, {10, 1}, {10, -1}});
    expectCorners(f->TwoToFourPoint({0, 0}, {0, 10}, 2), {{-1, 0}, {1, 0}, {-1, 10}, {1, 10}});
    // Swapped ends swap the sides.
    expectCorners(f->TwoToFourPoint({10, 0}, {0, 0}, 2), {{10, -1}, {10, 1}, {0, -1}, {0, 1}});
    // Width 0 puts every corner on the segment.
    expectCorners(f->TwoToFourPoint({1, 2}, {4, 6}, 0), {{1, 2}, {1, 2}, {4, 6}, {4, 6}});
    // A diagonal band is `width` across.
    auto d = f->TwoToFourPoint({0, 0}, {3, 4}, 2);
    EXPECT_NEAR(d[0].distance(d[1]), 2.0f, 1e-5f);
    // A segment without length has no direction: four corners at the start, no NaN.
    auto z = f->TwoToFourPoint({5, 7}, {5, 7}, 2);
    for (const engine::Vec2& p : z) {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_EQ(p, engine::Vec2(5, 7));
    }
}

class DrawLineTest : public PlayTest {};

TEST_F(DrawLineTest, OneTexturedStripOfFourVerticesWithTheFixedTextureCoordinates) {
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage("line_white.png");
    texture->getId();  // uploads it, so the recording below holds only the band
    GameFunction* f = GameFunction::GetInstance();
    run().graphics().clear();
    f->drawLine({{0, 1}, {0, -1}, {10, 1}, {10, -1}, {99, 99}}, texture, engine::Color3B(200, 200, 200),
                engine::Mat4::identity(), true);
    const std::vector<Call> first = run().graphics().calls();

    std::vector<std::string> ops;
    for (const Call& c : first) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"useProgram", "setMatrixUniforms", "enableAttributes", "bindTexture",
                                             "setAttribPointer", "setAttribPointer", "drawArrays"}));
    EXPECT_EQ(first[0].program, engine::BuiltinProgram::PositionTexture);
    EXPECT_TRUE(first[2].position);
    EXPECT_FALSE(first[2].color);
    EXPECT_TRUE(first[2].texCoord);
    EXPECT_EQ(first[3].texture, texture->getId());
    EXPECT_EQ(first[4].attrib, engine::VertexAttrib::Position);
    EXPECT_EQ(first[4].components, 2);
    EXPECT_EQ(first[4].data, (std::vector<float>{0, 1, 0, -1, 10, 1, 10, -1}));  // the fifth point is not drawn
    EXPECT_EQ(first[5].attrib, engine::VertexAttrib::TexCoord);
    EXPECT_EQ(first[5].data, (std::vector<float>{0, 1, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(first[6].primitive, engine::Primitive::TriangleStrip);
    EXPECT_EQ(first[6].first, 0);
    EXPECT_EQ(first[6].count, 4);

    // Colour, transform and flag change nothing.
    run().graphics().clear();
    engine::Mat4 moved = engine::Mat4::identity();
    moved.m[12] = 50;
    f->drawLine({{0, 1}, {0, -1}, {10, 1}, {10, -1}}, texture, engine::Color3B(1, 2, 3), moved, false);
    const std::vector<Call> second = run().graphics().calls();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].op, first[i].op);
        EXPECT_EQ(second[i].data, first[i].data);
    }

    // Too few points or no texture: nothing.
    run().graphics().clear();
    f->drawLine({{0, 1}, {0, -1}, {10, 1}}, texture, {}, engine::Mat4::identity(), false);
    f->drawLine({{0, 1}, {0, -1}, {10, 1}, {10, -1}}, nullptr, {}, engine::Mat4::identity(), false);
    EXPECT_TRUE(run().graphics().calls().empty());
}

TEST_F(DrawLineTest, LinksAreDashesOfFourWithGapsOfFiveCutAtTheEnd) {
    playField(1);  // ring 1000 is linked to ring 1001
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    struct Case {
        engine::Vec2 a, b;
        int axis;
        std::vector<std::pair<float, float>> dashes;
    };
    for (const Case& c :
         {Case{{0, 0}, {20, 0}, 0, {{0, 4}, {9, 13}, {18, 20}}}, Case{{0, 0}, {0, 10}, 1, {{0, 4}, {9, 10}}},
          Case{{100, 50}, {80, 50}, 0, {{100, 96}, {91, 87}, {82, 80}}}, Case{{40, 40}, {40, 40}, 0, {}}}) {
        SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y);
        ring(0)->setPosition(c.a);
        ring(1)->setPosition(c.b);
        run().graphics().clear();
        run().step(1);
        const std::vector<Strip> s = strips(run().graphics().calls());
        ASSERT_EQ(s.size(), c.dashes.size());
        const auto got = dashesAlong(s, c.axis);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.dashes[i].first, 1e-4f);
            EXPECT_NEAR(got[i].second, c.dashes[i].second, 1e-4f);
            // 2 units across, centred on the segment.
            // 2 units across, centred on the segment, corner 0 on the counter-clockwise side.
            const int across = 1 - c.axis;
            const float centre = c.axis == 0 ? c.a.y : c.a.x;
            const float side = c.axis == 0 ? (c.b.x > c.a.x ? 1.0f : -1.0f) : -1.0f;
            EXPECT_NEAR(s[i].xy[across], centre + side, 1e-4f);
            EXPECT_NEAR(s[i].xy[2 + across], centre - side, 1e-4f);
            EXPECT_EQ(s[i].uv, (std::vector<float>{0, 1, 1, 1, 0, 0, 1, 0}));
            EXPECT_EQ(s[i].texture, cache->getTextureForKey("line_white.png")->getId());
        }
    }
}

TEST_F(DrawLineTest, ALinkFarOffTheWindowDrawsOnlyTheDashesThatCanShow) {
    playField(1);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // A link wholly on the window keeps every dash; one running a million units
    // down keeps the first dashes exactly and stops near the bottom edge.
    ring(0)->setPosition({92, 300});
    ring(1)->setPosition({92, 10});
    run().graphics().clear();
    run().step(1);
    const std::vector<Strip> near = strips(run().graphics().calls());
    ring(1)->setPosition({92, -1000000});
    run().graphics().clear();
    run().step(1);
    const std::vector<Strip> far = strips(run().graphics().calls());
    ASSERT_GE(far.size(), near.size());
    EXPECT_LE(far.size(), static_cast<std::size_t>(h / 9) + 3);
    for (std::size_t i = 0; i + 1 < near.size(); ++i) EXPECT_EQ(far[i].xy, near[i].xy) << i;
    // The dashes beyond the bottom edge are the ones left out.
    EXPECT_GE(far.back().xy[1], -9 - 4);
    // A link wholly off the window draws nothing.
    ring(0)->setPosition({92, -5000});
    run().graphics().clear();
    run().step(1);
    EXPECT_TRUE(strips(run().graphics().calls()).empty());
}

TEST_F(DrawLineTest, LinksLieAboveTheBackgroundAndBeneathTheRings) {
    playScene(1);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    const engine::TextureId background = cache->getTextureForKey("game_bg.jpg")->getId();
    const engine::TextureId ringImage = cache->getTextureForKey("game_hand.png")->getId();
    run().graphics().clear();
    run().step(1);
    const auto& calls = run().graphics().calls();
    std::ptrdiff_t firstStrip = -1, lastStrip = -1, backgroundQuads = -1, ringQuads = -1;
    engine::TextureId bound = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.op == "bindTexture") bound = c.texture;
        if (c.op == "drawArrays") {
            if (firstStrip < 0) firstStrip = static_cast<std::ptrdiff_t>(i);
            lastStrip = static_cast<std::ptrdiff_t>(i);
        }
        if (c.op == "drawQuads" && bound == background && backgroundQuads < 0)
            backgroundQuads = static_cast<std::ptrdiff_t>(i);
        if (c.op == "drawQuads" && bound == ringImage) ringQuads = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(firstStrip, 0);
    ASSERT_GE(backgroundQuads, 0);
    ASSERT_GE(ringQuads, 0);
    EXPECT_LT(backgroundQuads, firstStrip);
    EXPECT_GT(ringQuads, lastStrip);
}

TEST_F(DrawLineTest, AnswerLinksUseTheTipTextureBetweenTheAnswerHands) {
    playField(1);
    field()->setShowTip(true);
    run().graphics().clear();
    run().step(1);
    const std::vector<Strip> s = strips(run().graphics().calls());
    ASSERT_FALSE(s.empty());
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const Strip& strip : s) EXPECT_EQ(strip.texture, cache->getTextureForKey("line_tip.png")->getId());
    const engine::Vec2 a = field()->getAnswerRings()[0].position;
    const engine::Vec2 b = field()->getAnswerRings()[1].position;
    EXPECT_EQ(static_cast<int>(s.size()), static_cast<int>((a.distance(b) + 9) / 9));
    // The first dash starts at the first answer hand.
    EXPECT_NEAR((s[0].xy[0] + s[0].xy[2]) / 2, a.x, 1e-3f);
    EXPECT_NEAR((s[0].xy[1] + s[0].xy[3]) / 2, a.y, 1e-3f);
}

TEST_F(DrawLineTest, NothingIsDrawnOnceTheDoneButtonIsAccepted) {
    playField(1);
    solve();
    run().stepSeconds(0.5f);
    pressDone();
    ASSERT_TRUE(field()->isWon());
    run().graphics().clear();
    run().step(1);
    EXPECT_TRUE(strips(run().graphics().calls()).empty());
}
