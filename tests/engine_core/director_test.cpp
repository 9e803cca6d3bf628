// Scene switching, the fade transition, design resolution and teardown.
#include <cstdlib>

#include "engine/action.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// A scene with a full-window quad whose red channel names it, and a count
// of its entries and exits.
class NamedScene : public Scene {
public:
    // Returns an autoreleased scene, so a test that reads the counters after the director lets go
    // must hold it in a RefPtr. The red value is cut to one byte and has to stay within 0 to 255
    // to be recognised in the drawn quads.
    static NamedScene* create(int red) {
        auto* s = new NamedScene();
        s->init();
        s->addChild(LayerColor::create(Color4B(static_cast<uint8_t>(red), 0, 0, 255)));
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        ++entered;
    }
    void onExit() override {
        Scene::onExit();
        ++exited;
    }
    int entered = 0, exited = 0;
};

}  // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
    RefPtr<NamedScene> a = NamedScene::create(10);
    RefPtr<NamedScene> b = NamedScene::create(20);
    director()->replaceScene(a.get());
    // The call only asks for the change: the fixture's scene stays the running one until a frame
    // is stepped.
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(drawOneFrame(), std::vector<int>({10}));
    EXPECT_EQ(a->entered, 1);
    director()->replaceScene(b.get());
    EXPECT_EQ(drawOneFrame(), std::vector<int>({20}));
    EXPECT_EQ(a->exited, 1);
    // A count of one shows that the director dropped its reference along with the switch; a higher
    // count would mean the old scene is still held somewhere.
    EXPECT_EQ(a->getReferenceCount(), 1u);  // only ours is left
}

// The frames are counted by hand at 60 a second, so the fade of 1.0 s lasts 60 of them. Each
// drawOneFrame call also steps one frame and belongs in the count: 1 + 1 + 26 leads to frame 28,
// and the two draws after it are frames 29 and 30.
TEST_F(DirectorTest, FadeTransitionShowsTheNewSceneAfterHalfAndEndsAfterOneSecond) {
    RefPtr<NamedScene> from = NamedScene::create(10);
    director()->replaceScene(from.get());
    run.step(1);
    RefPtr<NamedScene> to = NamedScene::create(20);
    int toActionFrames = 0;
    // The delay is as long as one frame, so the callback runs once per frame in which the scene's
    // actions run. The counter therefore tells how long the scene was live during the fade.
    to->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f / 60), CallFunc::create([&] { ++toActionFrames; })})));
    int taps = 0;
    countTouchesOn(to.get(), taps);

    director()->replaceScene(TransitionFade::create(1.0f, to.get()));
    EXPECT_TRUE(director()->isInTransition());

    // Drawn scene, then the black overlay whose alpha rises, then falls.
    run.step(1);
    EXPECT_EQ(to->entered, 1);  // enters as the transition starts
    EXPECT_EQ(from->exited, 0);
    std::vector<int> frame = drawOneFrame();
    // Two quads mean one scene and the overlay. The old and the new scene are not drawn together
    // in this transition.
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0], 10);
    EXPECT_EQ(frame[1], 0);
    run.step(26);
    EXPECT_EQ(drawOneFrame().front(), 10);  // frame 29
    EXPECT_EQ(drawOneFrame().front(), 20);  // frame 30: 0.5 s, under full black

    run.touchDown({160, 284});
    run.touchUp({160, 284});
    // The listener accepts a touch wherever it lands, so a count of zero can only come from input
    // being held back, not from a missed position.
    EXPECT_EQ(taps, 0);  // input is ignored during the fade

    run.step(29);  // frame 59
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(from->exited, 0);
    run.step(1);  // frame 60: 1.0 s
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), to.get());
    EXPECT_EQ(from->exited, 1);
    // The scene enters on frame 1 and its actions run on frames 2 to 60, which makes 59.
    EXPECT_EQ(toActionFrames, 59);  // its actions ran from the frame after it entered
    EXPECT_EQ(drawOneFrame(), std::vector<int>({20}));
    run.touchDown({160, 284});
    EXPECT_EQ(taps, 1);
}

// The second fade starts while the first is at frame 10 of 60, so three scenes are alive at once.
// Both the oldest scene and the half-shown one must exit and be cleaned up, and only the last may
// remain.
TEST_F(DirectorTest, AFadeCutShortByAnotherTakesItsScenesAlong) {
    RefPtr<NamedScene> from = NamedScene::create(10);
    director()->replaceScene(from.get());
    run.step(1);
    RefPtr<NamedScene> first = NamedScene::create(20);
    RefPtr<NamedScene> second = NamedScene::create(30);
    int firstTicks = 0;
    // An interval of 0 runs the callback on every frame while the scene is active.
    first->schedule([&](float) { ++firstTicks; }, 0, "tick");
    director()->replaceScene(TransitionFade::create(1.0f, first.get()));
    run.step(10);
    EXPECT_EQ(first->entered, 1);
    director()->replaceScene(TransitionFade::create(1.0f, second.get()));
    run.step(1);
    EXPECT_EQ(from->exited, 1);
    EXPECT_EQ(first->exited, 1);
    // Taken after the step that swaps the fades, so ticks from before the swap don't count against
    // the check below.
    const int ticks = firstTicks;
    // With the step above this makes 60 frames, the full second of the second fade.
    run.step(59);
    EXPECT_EQ(firstTicks, ticks);  // cleaned up: nothing of it runs any more
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), second.get());
    EXPECT_EQ(second->entered, 1);
    EXPECT_EQ(drawOneFrame(), std::vector<int>({30}));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(from->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, KeysAreIgnoredDuringAFade) {
    int keys = 0;
    RefPtr<NamedScene> to = NamedScene::create(20);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](int) { ++keys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, to.get());
    director()->replaceScene(TransitionFade::create(1.0f, to.get()));
    run.keyRelease(KEY_BACK);  // asked for, not started yet: already blocked
    // Halfway through the 60 frames the key is still held back; after the next 30 the fade is over
    // and the same listener gets it.
    run.step(30);
    run.keyRelease(KEY_BACK);
    EXPECT_EQ(keys, 0);
    run.step(30);
    run.keyRelease(KEY_BACK);
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorTest, EndExitsTheRunningSceneAtTheNextFrame) {
    RefPtr<NamedScene> s = NamedScene::create(5);
    director()->replaceScene(s.get());
    run.step(1);
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    // Ending marks the director at once but leaves the scene in place, so code still running in
    // the current frame keeps a live scene.
    EXPECT_EQ(s->exited, 0);
    run.step(1);
    EXPECT_EQ(s->exited, 1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

// The design is 320 units wide and its height is 320 * h / w, rounded to a whole unit: 540x960
// gives 568.9, so 569, and 600x800 gives 426.7, so 427.
TEST(DesignResolution, FixedWidthHeightFollowsTheFrame) {
    struct Case {
        float w, h, designH;
    };
    for (const Case c : {Case{540, 960, 569}, Case{600, 800, 427}, Case{640, 960, 480}, Case{640, 1136, 568},
                         Case{1080, 1920, 569}, Case{768, 1024, 427}}) {
        HeadlessOptions options;
        options.frameWidth = static_cast<int>(c.w);
        options.frameHeight = static_cast<int>(c.h);
        HeadlessRunner run(options);
        run.initEngineOnly();
        Director* d = Director::getInstance();
        EXPECT_EQ(d->getWinSize(), Size(320, c.designH)) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
        // Window pixels, top left origin -> design units, bottom left origin.
        const Vec2 p = d->convertToDesign(Vec2(c.w / 2, 0));
        // The middle of the window's top edge: for 540x960, x = 270 becomes 160, and y = 0 becomes
        // the full design height because the axis is flipped.
        EXPECT_NEAR(p.x, 160, 1e-3);
        EXPECT_NEAR(p.y, c.designH, 1e-3);
    }
}

// The flag is declared outside the inner block because the scene's destructor writes to it, and it
// must outlive the scene.
TEST(DirectorTeardown, DestroyInstanceExitsScenesAndFreesEverything) {
    bool destroyed = false;
    struct Watched : Scene {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    {
        HeadlessRunner run;
        run.initEngineOnly();
        auto* s = new Watched();
        s->init();
        s->flag = &destroyed;
        s->autorelease();
        Node* child = Node::create();
        s->addChild(child);
        // Callbacks that own nodes are let go of as well.
        RefPtr<Node> captured = Node::create();
        // The lambda's copy is a second reference to the node. The count can only return to one if
        // teardown destroys the stored callback too.
        child->schedule([captured](float) {}, 1, "hold");
        Director::getInstance()->runWithScene(s);
        run.step(2);
        // Stopped first, so that the fresh director reporting that it animates shows a reset state
        // and not a leftover one.
        Director::getInstance()->stopAnimation();
        Director::destroyInstance();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(captured->getReferenceCount(), 1u);
        // The next one starts from nothing.
        Director* fresh = Director::getInstance();
        EXPECT_EQ(fresh->getRunningScene(), nullptr);
        EXPECT_EQ(fresh->getTotalFrames(), 0u);
        EXPECT_TRUE(fresh->isAnimating());
        EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    }
}

TEST(Random, UnitDrawsFollowLrand48) {
    seedRandom(7);
    // The two declarators are evaluated left to right, so a is the first draw and b the second,
    // matching the order of the lrand48 calls below.
    const float a = randomUnit(), b = randomUnit();
    srand48(7);
    // lrand48 returns 0 to 2^31 - 1, and dividing by 2^31 maps that onto the range from 0 up to
    // but not including 1.
    EXPECT_FLOAT_EQ(a, static_cast<float>(lrand48() / 2147483648.0));
    EXPECT_FLOAT_EQ(b, static_cast<float>(lrand48() / 2147483648.0));
    for (int i = 0; i < 1000; ++i) {
        const float v = randomUnit();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(Log, DebugLinesPassOnlyWhenTheLevelIsLowered) {
    std::vector<std::string> lines;
    setLogSink(
        [&](LogPriority, const std::string& tag, const std::string& line) { lines.push_back(tag + ":" + line); });
    // The level outlives this test, so it is saved here and put back before the end.
    const LogPriority before = getLogLevel();
    setLogLevel(LogPriority::Info);
    ENGINE_LOGD("main", "hidden %d", 1);
    ENGINE_LOGI("main", "shown %d", 2);
    setLogLevel(LogPriority::Debug);
    ENGINE_LOGD("GameLayer", "%s", "GameLayer::gameWin");
    setLogLevel(before);
    // The sink refers to the local vector and must be removed before that vector goes out of
    // scope.
    setLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>({"main:shown 2", "GameLayer:GameLayer::gameWin"}));
}
