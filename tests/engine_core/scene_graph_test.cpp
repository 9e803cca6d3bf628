// Drawing order, visibility, opacity cascading, transforms and memory.
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// A small solid quad whose red channel names it in the drawn output.
LayerColor* marker(int red) { return LayerColor::create(Color4B(static_cast<uint8_t>(red), 0, 0, 255), 10, 10); }

// A node whose own draw() queues one marker quad, between its children.
class MarkedNode : public Node {
public:
    // The pool owns the first reference, so a node made here outlives the frame only if a parent
    // takes it.
    static MarkedNode* create(int red) {
        auto* n = new MarkedNode();
        n->red_ = red;
        n->autorelease();
        return n;
    }
    // The quad covers one unit square of the node's own space. Its corners go through the
    // transform here, as addQuad() gets vertices and no matrix; they run bottom left, bottom
    // right, top left, top right.
    void draw(Renderer& renderer, const Mat4& transform, uint32_t) override {
        QuadVertex q[4];
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = transform.transformPoint(corners[i]);
            // The cast keeps only eight bits, so a marker's number must lie in 0 to 255 to be read
            // back from the drawn colour.
            q[i] = {p.x, p.y, static_cast<uint8_t>(red_), 0, 0, 255, 0, 0};
        }
        renderer.addQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
    }

private:
    int red_ = 0;
};

}  // namespace

class SceneGraphTest : public EngineTest {};

// Negative z-orders draw before the parent's own quad, zero and above after it. The markers are
// added out of order so that neither the order of adding nor the z-order alone could give the
// expected list.
TEST_F(SceneGraphTest, ChildrenDrawByZThenOrderOfAddingAroundTheParent) {
    MarkedNode* parent = MarkedNode::create(100);
    scene->addChild(parent);
    parent->addChild(marker(3), 1);
    parent->addChild(marker(1), -1);
    parent->addChild(marker(4), 1);
    parent->addChild(marker(2), 0);
    parent->addChild(marker(0), -5);
    // By z-order this is 0 at -5, 1 at -1, the parent's 100, 2 at 0, then 3 and 4 at 1 in the
    // order they were added. Drawing also leaves the child list sorted, which the index below
    // relies on: in the order of adding, index 2 would be marker 4.
    EXPECT_EQ(drawOneFrame(), std::vector<int>({0, 1, 100, 2, 3, 4}));

    // Re-ordering puts the node after the others of its new z-order.
    parent->getChildren()[2]->setLocalZOrder(1);  // the marker 2
    EXPECT_EQ(drawOneFrame(), std::vector<int>({0, 1, 100, 3, 4, 2}));
}

// Marker 3 stays visible itself throughout; it vanishes because drawing skips the whole subtree of
// a hidden node.
TEST_F(SceneGraphTest, InvisibleNodesDrawNothingNorDoTheirChildren) {
    Node* group = Node::create();
    scene->addChild(group);
    group->addChild(marker(1));
    LayerColor* hidden = marker(2);
    group->addChild(hidden);
    hidden->addChild(marker(3));
    hidden->setVisible(false);
    EXPECT_EQ(drawOneFrame(), std::vector<int>({1}));
    group->setVisible(false);
    // Marker 1 was never hidden, so an empty frame shows that the group's flag reaches down to it.
    EXPECT_TRUE(drawOneFrame().empty());
}

TEST_F(SceneGraphTest, QuadsSharingTextureAndBlendBatchIntoOneDrawCall) {
    scene->addChild(marker(1));
    scene->addChild(marker(2));
    scene->addChild(marker(3));
    run.step(1);
    EXPECT_EQ(director()->getRenderer()->getLastStats().drawCalls, 1);
    // Three quads of four vertices each.
    EXPECT_EQ(director()->getRenderer()->getLastStats().vertices, 12);

    // A custom command in the middle splits the run and runs in its place.
    struct Custom : Node {
        // The renderer is handed a pointer to the command, so it is a member that lives on after
        // draw() returns, not a local.
        CustomCommand command;
        // Has to be set before the first frame, as the command writes through it without a check.
        std::vector<std::string>* log = nullptr;
        void draw(Renderer& renderer, const Mat4&, uint32_t) override {
            command.init(0);
            command.func = [this] { log->push_back("custom"); };
            renderer.addCustomCommand(&command);
        }
    };
    std::vector<std::string> log;
    auto* custom = new Custom();
    custom->log = &log;
    custom->autorelease();
    // Same z-order as the markers, so the order of adding puts the command after marker 3 and
    // before marker 4.
    scene->addChild(custom, 0);
    scene->addChild(marker(4));
    // Drops the first frame's record; otherwise drawnReds() would list 1, 2, 3 from that frame as
    // well.
    run.graphics().clear();
    run.step(1);
    EXPECT_EQ(log, std::vector<std::string>({"custom"}));
    // One batch for markers 1 to 3 and one for marker 4. The command itself draws nothing on the
    // device, so it adds no call.
    EXPECT_EQ(director()->getRenderer()->getLastStats().drawCalls, 2);
    EXPECT_EQ(drawnReds(), std::vector<int>({1, 2, 3, 4}));
}

TEST_F(SceneGraphTest, DrawCallsOfCustomCommandsAreCounted) {
    struct Strip : Node {
        CustomCommand command;
        void draw(Renderer& renderer, const Mat4&, uint32_t) override {
            command.init(0);
            // Draws straight on the device, past the renderer's own quads, so the statistics can
            // include these calls only if they are counted at the device or around the command.
            command.func = [] {
                GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
                const float xy[8] = {0, 0, 10, 0, 0, 10, 10, 10};
                device->setAttribPointer(VertexAttrib::Position, 2, xy, 4);
                device->drawArrays(Primitive::TriangleStrip, 0, 4);
                device->drawArrays(Primitive::TriangleStrip, 0, 4);
            };
            renderer.addCustomCommand(&command);
        }
    };
    auto* strip = new Strip();
    strip->autorelease();
    scene->addChild(marker(1));
    scene->addChild(strip);
    scene->addChild(marker(2));
    run.graphics().setRecording(false);  // counting does not need the record
    run.step(1);
    // Two quads split by the command, plus its two strips.
    EXPECT_EQ(director()->getRenderer()->getLastStats().drawCalls, 4);
    // Two quads and two strips, four vertices each: 8 + 8.
    EXPECT_EQ(director()->getRenderer()->getLastStats().vertices, 16);
}

TEST_F(SceneGraphTest, OpacityCascadesOnlyFromParentsThatEnableIt) {
    LayerColor* plain = LayerColor::create(Color4B(1, 0, 0, 128), 10, 10);
    scene->addChild(plain);
    LayerColor* child = marker(2);
    plain->addChild(child);
    // Cascading is off until it is asked for, so the parent's 128 leaves the child at its own 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    plain->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);

    run.graphics().clear();
    run.step(1);
    std::vector<int> alphas;
    for (const auto& call : run.graphics().calls()) {
        if (call.op != "drawQuads") continue;
        // Each quad has 16 colour bytes, four vertices of red, green, blue and alpha. Offset 3 is
        // the first vertex's alpha, so the second quad of a batch is read at 19.
        for (int q = 0; q < call.count; ++q) alphas.push_back(call.colors[static_cast<size_t>(q) * 16 + 3]);
    }
    // The parent draws first with its own 128, then the child with the cascaded 64.
    EXPECT_EQ(alphas, std::vector<int>({128, 64}));
}

TEST_F(SceneGraphTest, LayerTurnsAndScalesAboutTheWindowCentre) {
    const Size win = director()->getWinSize();
    ASSERT_EQ(win, Size(320, 568));
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), win);
    const Vec2 centre(160, 284);

    layer->setRotation(90);
    Node* dot = Node::create();
    layer->addChild(dot);
    dot->setPosition(260, 284);  // 100 right of the centre
    // An empty Vec2 is the dot's own origin, so the result is where the dot itself lands in the
    // world.
    Vec2 w = dot->convertToWorldSpace(Vec2());
    EXPECT_NEAR(w.x, 160, 1e-3);  // clockwise: right of the centre turns to below it
    // The offset (100, 0) turned 90 degrees clockwise is (0, -100), and 284 - 100 is 184, as y
    // points up.
    EXPECT_NEAR(w.y, 184, 1e-3);
    // The pivot must not move, whatever the rotation.
    EXPECT_NEAR(layer->convertToWorldSpace(centre).x, 160, 1e-3);

    layer->setRotation(0);
    layer->setScale(0.5f);
    w = dot->convertToWorldSpace(Vec2());
    // Half scale halves the distance from the centre: 160 + 100 * 0.5.
    EXPECT_NEAR(w.x, 210, 1e-3);
    EXPECT_NEAR(w.y, 284, 1e-3);
    // The way back has to undo the layer's scale as well as the dot's position.
    const Vec2 back = dot->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// A point is scaled, then turned, then moved. The marker's bottom right (10, 0) becomes (20, 0),
// then (0, -20), then (100, 30); its top left (0, 10) becomes (0, 20), then (20, 0), then (120,
// 50).
TEST_F(SceneGraphTest, DrawnVerticesFollowTheParentsTransform) {
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    holder->setRotation(90);
    holder->setScale(2);
    scene->addChild(holder);
    holder->addChild(marker(1));  // 10 x 10 from the holder's origin
    run.graphics().clear();
    run.step(1);
    // These point into the device's record, so no frame may be run and the record not cleared
    // until the last check is done.
    const RecordingGraphicsDevice::Call* quads = nullptr;
    const RecordingGraphicsDevice::Call* matrices = nullptr;
    for (const auto& call : run.graphics().calls()) {
        if (call.op == "drawQuads") quads = &call;
        if (call.op == "setMatrixUniforms") matrices = &call;
    }
    // The projection maps the design window onto clip space.
    ASSERT_NE(matrices, nullptr);
    const Vec2 low = matrices->projection.transformPoint({0, 0});
    const Vec2 high = matrices->projection.transformPoint({320, 568});
    EXPECT_NEAR(low.x, -1, 1e-5);
    EXPECT_NEAR(low.y, -1, 1e-5);
    EXPECT_NEAR(high.x, 1, 1e-5);
    EXPECT_NEAR(high.y, 1, 1e-5);
    ASSERT_NE(quads, nullptr);
    ASSERT_EQ(quads->count, 1);
    // x, y, u, v per vertex: bottom left, bottom right, top left, top right.
    const std::vector<std::pair<float, float>> expected = {{100, 50}, {100, 30}, {120, 50}, {120, 30}};
    for (size_t i = 0; i < 4; ++i) {
        // Four floats a vertex, so vertex i has its x at i * 4 and its y right after it.
        EXPECT_NEAR(quads->data[i * 4], expected[i].first, 1e-3) << i;
        EXPECT_NEAR(quads->data[i * 4 + 1], expected[i].second, 1e-3) << i;
    }
}

TEST_F(SceneGraphTest, AnchoredNodeTransformAndBoundingBox) {
    Node* box = Node::create();
    box->setContentSize(Size(40, 20));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(100, 100);
    scene->addChild(box);
    Rect r = box->getBoundingBox();
    // The position places the anchor, here the middle: 100 - 40 / 2 is 80, and below 100 - 20 / 2
    // is 90.
    EXPECT_FLOAT_EQ(r.origin.x, 80);
    EXPECT_FLOAT_EQ(r.origin.y, 90);
    box->setRotation(90);
    r = box->getBoundingBox();
    // A quarter turn about (100, 100) swaps width and height, so the box spans 90 to 110 across
    // and 80 to 120 up.
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.origin.y, 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
    // Top left corner of the box turns clockwise to its top right.
    const Vec2 w = box->convertToWorldSpace(Vec2(0, 20));
    // From the anchor the corner is at (-20, 10); turned clockwise that is (10, 20), which gives
    // (110, 120).
    EXPECT_NEAR(w.x, 110, 1e-3);
    EXPECT_NEAR(w.y, 120, 1e-3);
}

TEST_F(SceneGraphTest, AutoreleasedObjectsLiveUntilTheFrameEnds) {
    bool destroyed = false;
    // Reports its own destruction through the flag, which must be set before the node can die and
    // must outlive it.
    struct Watched : Node {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* w = new Watched();
    w->flag = &destroyed;
    w->autorelease();
    // At least one, since other objects may be waiting in the pool too.
    EXPECT_GE(AutoreleasePool::instance().size(), 1u);
    run.step(1);
    EXPECT_TRUE(destroyed);

    // Kept by a parent: survives the drain, dies with the removal.
    destroyed = false;
    auto* kept = new Watched();
    kept->flag = &destroyed;
    kept->autorelease();
    scene->addChild(kept);
    run.step(1);
    EXPECT_FALSE(destroyed);
    // The pool has let its reference go, and the one left is the parent's.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // This drops the last reference, so kept must not be used afterwards.
    scene->removeChild(kept);
    EXPECT_TRUE(destroyed);
}

TEST_F(SceneGraphTest, TagsAndRunningState) {
    // The RefPtr holds a reference of the test's own, so the node survives both the pool and its
    // removal from the scene below.
    RefPtr<Node> outside = Node::create();
    Node* inner = Node::create();
    outside->addChild(inner, 0, 42);
    EXPECT_EQ(outside->getChildByTag(42), inner);
    EXPECT_FALSE(inner->isRunning());
    scene->addChild(outside.get());
    // Entering a running scene starts the whole subtree, not just the node that was added.
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(inner->getScene(), scene);
    outside->removeFromParent();
    EXPECT_FALSE(inner->isRunning());
    // Still a child of outside, but with no scene above it any more.
    EXPECT_EQ(inner->getScene(), nullptr);
    outside->removeChildByTag(42);
    EXPECT_EQ(outside->getChildrenCount(), 0u);
}
