/*
 * Draws one textured strip between two sprites and checks the device calls it leaves behind. The
 * node queues a command whose callback talks straight to the graphics device; after one frame the
 * test searches the recorded calls for the strip's stretch, then compares its order and arguments
 * with what the node holds. The positions and texture coordinates are public so that the test can
 * compare against the same arrays.
 */
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "render_fixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

// Draws one textured strip the way game code does: straight on the device.
class StripNode : public Node {
public:
    static StripNode* create(Texture2D* texture) {
        auto* n = new StripNode();
        n->init();
        n->texture_.reset(texture);
        n->autorelease();
        return n;
    }
    // Four x, y corners in strip order, left pair then right pair: (10, 20), (10, 30), (110, 20),
    // (110, 30) give a rectangle 100 wide and 10 high.
    float positions[8] = {10, 20, 10, 30, 110, 20, 110, 30};
    float texCoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};

    void draw(Renderer& renderer, const Mat4&, uint32_t) override {
        command_.init(0);
        // The callback holds this node and the renderer by reference, so both must still exist
        // when it runs.
        command_.func = [this, &renderer] {
            GraphicsDevice* d = Director::getInstance()->getGraphicsDevice();
            d->useProgram(BuiltinProgram::PositionTexture);
            d->setMatrixUniforms(renderer.getModelView(), renderer.getProjection());
            d->enableAttributes(true, false, true);
            d->bindTexture(0, texture_->getId());
            d->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
            d->setAttribPointer(VertexAttrib::Position, 2, positions, 4);
            d->setAttribPointer(VertexAttrib::TexCoord, 2, texCoords, 4);
            d->drawArrays(Primitive::TriangleStrip, 0, 4);
        };
        renderer.addCustomCommand(&command_);
    }

private:
    RefPtr<Texture2D> texture_;
    CustomCommand command_;
};

class CustomCommandTest : public RenderTest {};

TEST_F(CustomCommandTest, TriangleStripArrivesWithExactlyThePositionsAndTextureCoordinatesGiven) {
    Scene* scene = startScene();
    const uint8_t px[4 * 4 * 4] = {};
    Texture2D* dash = Texture2D::createWithPixels(4, 4, px);
    Texture2D* other = Texture2D::createWithPixels(2, 2, px);
    // The sprites use another texture than the strip, and their z orders -1 and 1 put one on each
    // side of it.
    scene->addChild(Sprite::createWithTexture(other), -1);
    StripNode* strip = StripNode::create(dash);
    scene->addChild(strip);
    scene->addChild(Sprite::createWithTexture(other), 1);
    drawFrame();

    const auto& calls = runner->graphics().calls();
    // Gives the index of the first matching call at or after `from`, or calls.size() if there is
    // none. A miss carries through the chained searches below, so the asserts catch it before
    // anything is indexed.
    auto at = [&](const std::string& op, size_t from) {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].op == op) return i;
        return calls.size();
    };
    size_t firstQuads = at("drawQuads", 0);
    size_t program = at("useProgram", firstQuads);
    // Skips programs set for other drawing; the size test comes first because `program` may
    // already be past the end.
    while (program < calls.size() && calls[program].program != BuiltinProgram::PositionTexture)
        program = at("useProgram", program + 1);
    size_t draw = at("drawArrays", program);
    size_t lastQuads = at("drawQuads", draw);
    ASSERT_LT(firstQuads, program) << "the sprite under the strip draws first";
    ASSERT_LT(draw, calls.size());
    ASSERT_LT(lastQuads, calls.size()) << "the sprite over the strip draws after it";

    // The texture may upload on first use, in the middle: that is not the command's own call.
    std::vector<RecordingGraphicsDevice::Call> strip_calls;
    for (size_t i = program; i <= draw; ++i)
        if (calls[i].op != "createTexture") strip_calls.push_back(calls[i]);
    std::vector<std::string> ops;
    for (const auto& c : strip_calls) ops.push_back(c.op);
    // This fixed order is what gives the indices below their meaning: 1 is the matrices, 5 the
    // positions, 6 the texture coordinates, 7 the draw.
    EXPECT_EQ(ops, (std::vector<std::string>{"useProgram", "setMatrixUniforms", "enableAttributes", "bindTexture",
                                             "setBlendFunc", "setAttribPointer", "setAttribPointer", "drawArrays"}));

    const auto& matrices = strip_calls[1];
    const Renderer* renderer = Director::getInstance()->getRenderer();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrices.modelView.m[i], Mat4::identity().m[i]) << "model-view is the identity during the command";
        EXPECT_EQ(matrices.projection.m[i], renderer->getProjection().m[i]);
    }
    EXPECT_TRUE(strip_calls[2].position && !strip_calls[2].color && strip_calls[2].texCoord);
    EXPECT_EQ(strip_calls[3].texture, dash->getId());

    const auto& pos = strip_calls[5];
    const auto& uv = strip_calls[6];
    EXPECT_EQ(pos.attrib, VertexAttrib::Position);
    EXPECT_EQ(pos.components, 2);
    EXPECT_EQ(pos.count, 4);
    // Four vertices of two components make the eight floats compared here.
    EXPECT_EQ(pos.data, std::vector<float>(strip->positions, strip->positions + 8));
    EXPECT_EQ(uv.attrib, VertexAttrib::TexCoord);
    EXPECT_EQ(uv.components, 2);
    EXPECT_EQ(uv.data, std::vector<float>(strip->texCoords, strip->texCoords + 8));

    const auto& d = strip_calls[7];
    EXPECT_EQ(d.primitive, Primitive::TriangleStrip);
    EXPECT_EQ(d.first, 0);
    EXPECT_EQ(d.count, 4);
}

}  // namespace
