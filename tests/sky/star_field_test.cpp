// The star field: its seeded draws, twinkle, fall with wrap, big stars and the scroll shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "headless_runner.h"
#include "star_field/block.h"
#include "star_field/sky_node.h"

namespace {

// The pinned particles, the draw after them and the count of near ones hold for this seed alone;
// another seed means measuring them afresh.
constexpr long kSeed = 2024;

class StarFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = std::make_unique<engine::HeadlessRunner>();
        runner_->initEngineOnly();
        engine::FileUtils::getInstance()->addSearchPath("gfx");
        engine::FileUtils::getInstance()->addSearchPath("sfx");
        // Seeding comes last, so whatever set-up may have drawn cannot shift the numbers a test
        // gets. A field created first in a test therefore starts from draw one.
        engine::seedRandom(kSeed);
    }
    void TearDown() override { runner_.reset(); }

    float winW() const { return engine::Director::getInstance()->getWinSize().width; }
    float winH() const { return engine::Director::getInstance()->getWinSize().height; }

    /// A star field in a running scene (not yet stepped).
    SkyNode* runningField() {
        engine::Scene* scene = engine::Scene::create();
        SkyNode* sky = SkyNode::create();
        scene->addChild(sky);
        engine::Director::getInstance()->runWithScene(scene);
        return sky;
    }

    std::unique_ptr<engine::HeadlessRunner> runner_;
};

// Particles of the field seeded with kSeed on the 320 x 568 design size, as
// it made them when written: the first few (clamped opacities both ways, a
// far and a near one) and the last.
struct Pinned {
    size_t index;
    float x, y, depth, minOpacity, maxOpacity;
    uint8_t opacity;
    float scale;
};
// The opacity bounds lie 0.4 either side of the starting opacity, cut to 0..1. Particle 0 starts
// at 0.749: its minimum is 0.349, its maximum is cut to 1, its byte is 0.749 * 255 = 191.04, cut
// to 191, and its scale is 0.4169 * (0.5 + 0.5 * 0.749) = 0.3646.
constexpr Pinned kPinned[] = {
    {0, 199.639297f, 469.739014f, 0.416914165f, 0.349168926f, 1.0f, 191, 0.364626646f},
    {1, 284.602142f, 180.149368f, 0.419650048f, 0.0f, 0.657844603f, 65, 0.263927281f},
    {2, 133.645737f, 480.452026f, 0.488767624f, 0.503737688f, 1.0f, 230, 0.465242654f},
    {3, 83.045105f, 459.376953f, 0.564979792f, 0.149787158f, 0.94978714f, 140, 0.437799215f},
    {4, 287.694855f, 212.387695f, 0.849484801f, 0.198024184f, 0.998024225f, 152, 0.678748608f},
    {199, 201.541916f, 297.179291f, 0.432232738f, 0.161661178f, 0.96166122f, 143, 0.337500542f},
};

}  // namespace

TEST_F(StarFieldTest, TwoHundredParticlesFromTheSeededDrawsInOrder) {
    ASSERT_EQ(winW(), 320);
    ASSERT_EQ(winH(), 568);
    SkyNode* sky = SkyNode::create();
    ASSERT_NE(sky, nullptr);
    // This check has to directly follow the creation, because it takes a draw itself. A draw added
    // to or dropped from a particle's set-up changes the value seen here.
    EXPECT_FLOAT_EQ(engine::randomUnit(), 0.863013685f) << "the draw after the field's 1000, five a particle";

    ASSERT_EQ(sky->getParticles().size(), 200u);
    EXPECT_EQ(sky->getChildrenCount(), 200u);
    for (const Pinned& p : kPinned) {
        SCOPED_TRACE(p.index);
        const Block* b = sky->getParticles()[p.index];
        EXPECT_FLOAT_EQ(b->getPositionX(), p.x);
        EXPECT_FLOAT_EQ(b->getPositionY(), p.y);
        EXPECT_FLOAT_EQ(b->getDepth(), p.depth);
        EXPECT_FLOAT_EQ(b->getMinOpacity(), p.minOpacity);
        EXPECT_FLOAT_EQ(b->getMaxOpacity(), p.maxOpacity);
        EXPECT_EQ(b->getOpacity(), p.opacity);
        EXPECT_FLOAT_EQ(b->getScale(), p.scale);
    }
    int near = 0;
    for (Block* b : sky->getParticles()) {
        EXPECT_GE(b->getPositionX(), -50);
        EXPECT_LT(b->getPositionX(), winW());
        EXPECT_GE(b->getPositionY(), -50);
        EXPECT_LT(b->getPositionY(), winH());
        EXPECT_EQ(b->getBlendFunc(), engine::BlendFunc::ADDITIVE);
        near += b->getDepth() >= 0.65f;
    }
    // 77 of 200 is 38.5 %. The exact count belongs to the seed.
    EXPECT_EQ(near, 77);  // about 40 % near ones
}

// Predicts one frame from a snapshot and the same random draws, then compares every particle with
// what the field made of them.
TEST_F(StarFieldTest, EachFrameTwinklesWithinTheRangeFallsAndDrawsForABigStar) {
    SkyNode* sky = runningField();  // made right after the seed
    // Opacity is read back from its byte, so the prediction starts from the same rounded value as
    // the field: 191 / 255, not the 0.74917 first drawn.
    struct Before {
        float x, y, depth, opacity, minOpacity, maxOpacity;
    };
    std::vector<Before> before;
    for (const Block* b : sky->getParticles())
        before.push_back({b->getPositionX(), b->getPositionY(), b->getDepth(), b->getOpacity() / 255.0f,
                          b->getMinOpacity(), b->getMaxOpacity()});
    // The frame's draws, after the field's 1000: 200 walks, then the big-star draw.
    engine::seedRandom(kSeed);
    for (int i = 0; i < 1000; ++i) engine::randomUnit();
    std::vector<float> walk;
    // The order matters: one draw a particle, in list order, and the big star's draw after them. A
    // field that mixed the two would fail here.
    for (int i = 0; i < 200; ++i) walk.push_back(engine::randomUnit());
    const float bigStarDraw = engine::randomUnit();
    // The generator is shared, and the look ahead has used up the frame's 201 draws. Without this
    // rewind the field would get later numbers than those in walk.
    engine::seedRandom(kSeed);
    for (int i = 0; i < 1000; ++i) engine::randomUnit();  // back to where the field left the generator

    runner_->step(1);
    for (std::size_t i = 0; i < 200; ++i) {
        const Block* b = sky->getParticles()[i];
        const Before& was = before[i];
        // A draw of 0.47 leaves the opacity as it is; 0 lowers it by 0.0235 and a draw near 1
        // raises it by almost 0.0265. The clamp comes after the step.
        const float a = std::clamp(was.opacity + walk[i] * 0.05f - 0.0235f, was.minOpacity, was.maxOpacity);
        EXPECT_EQ(b->getOpacity(), static_cast<uint8_t>(a * 255)) << i;
        // The scale follows the opacity before it is cut to a byte, so it must be computed from a
        // and not from getOpacity().
        EXPECT_FLOAT_EQ(b->getScale(), was.depth * (0.5f + 0.5f * a));
        float y = was.y - 0.05f * was.depth;
        if (y < -10) y = winH() + 10;
        EXPECT_FLOAT_EQ(b->getPositionY(), y);
        EXPECT_FLOAT_EQ(b->getPositionX(), was.x);
    }
    EXPECT_EQ(sky->getBigStars().size(), bigStarDraw > 0.97f ? 1u : 0u);
}

TEST_F(StarFieldTest, TwinkleStaysBetweenItsBounds) {
    runner_->graphics().setRecording(false);
    SkyNode* sky = runningField();
    Block* low = sky->getParticles()[0];
    Block* high = sky->getParticles()[1];
    // Base opacity 0.3: 0 to 0.7; base 0.9: 0.5 to 1.
    low->setMinOpacity(0.0f);
    low->setMaxOpacity(0.7f);
    low->setOpacity(static_cast<uint8_t>(0.3f * 255));
    high->setMinOpacity(0.5f);
    high->setMaxOpacity(1.0f);
    high->setOpacity(static_cast<uint8_t>(0.9f * 255));
    // Both start at the opposite extreme, so the first frame replaces them.
    uint8_t lowMax = 0, highMin = 255;
    for (int i = 0; i < 2000; ++i) {
        runner_->step(1);
        lowMax = std::max(lowMax, low->getOpacity());
        highMin = std::min(highMin, high->getOpacity());
        ASSERT_LE(low->getOpacity(), static_cast<uint8_t>(0.7f * 255));
        // 0.5 * 255 is 127.5, cut to 127, and one step of slack makes the floor 126. The ceiling
        // above has no slack: 178.5 is cut to 178.
        ASSERT_GE(high->getOpacity(), static_cast<uint8_t>(0.5f * 255) - 1);
    }
    EXPECT_GT(lowMax, 0);
}

TEST_F(StarFieldTest, FallWrapsOnlyBelowMinusTen) {
    SkyNode* sky = SkyNode::create();
    Block* b = sky->getParticles()[0];
    b->setDepth(0);  // no fall, so the position is the one after the step
    struct Case {
        float y, after;
    };
    // The limit is strict: -10 stays, while -10.01 goes to 10 above the window, 578 on a height of
    // 568. The fall has no wrap at the top, so a particle 30 above the window stays there.
    for (const Case& c :
         {Case{-10.0f, -10.0f}, Case{-10.01f, winH() + 10}, Case{0, 0}, Case{winH() + 30, winH() + 30}}) {
        b->setPositionY(c.y);
        sky->updateParticles(0);
        EXPECT_FLOAT_EQ(b->getPositionY(), c.after) << c.y;
    }
    b->setDepth(0.5f);
    b->setPositionY(100);
    sky->updateParticles(0);
    // One call moves a particle down by 0.05 * depth, here 0.05 * 0.5 = 0.025, even though the
    // time passed in is 0.
    EXPECT_FLOAT_EQ(b->getPositionY(), 100 - 0.025f);
    // Motion is per frame: a long frame moves no further.
    sky->updateParticles(0.5f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 100 - 0.05f);
}

TEST_F(StarFieldTest, MoveParticlesShiftsByDepthAndWrapsBothEdges) {
    SkyNode* sky = SkyNode::create();
    Block* b = sky->getParticles()[0];
    struct Case {
        float depth, y, d, after;
    };
    // The shift is d * 0.05 * depth: 100 * 0.05 * 0.5 = 2.5 up, and -100 at depth 0.8 gives 4
    // down. Past an edge, y becomes the height minus y, so 4 below the bottom lands 4 above the
    // top and must not wrap back in the same call. Exactly on an edge nothing wraps.
    for (const Case& c : {Case{0.5f, -4, 0, winH() + 4}, Case{0.5f, winH() + 3, 0, -3}, Case{0.5f, 100, 100, 102.5f},
                          Case{0.8f, 100, -100, 96}, Case{0.5f, 0, 0, 0}, Case{0.5f, winH(), 0, winH()}}) {
        SCOPED_TRACE(testing::Message() << c.y << " by " << c.d);
        b->setDepth(c.depth);
        b->setPositionY(c.y);
        sky->moveParticles(c.d);
        EXPECT_NEAR(b->getPositionY(), c.after, 1e-3f);
    }
}

TEST_F(StarFieldTest, BigStarPopsAndIsCleanedUpAfterItsAnimation) {
    SkyNode* sky = runningField();
    runner_->step(1);
    // The frame just run may have started a big star by chance, so the count is compared with this
    // one and not with zero.
    const std::size_t before = sky->getBigStars().size();
    sky->genBigStar();
    ASSERT_EQ(sky->getBigStars().size(), before + 1);
    engine::Node* star = sky->getBigStars().back();
    // The field lets go of the star once its animation ends; this reference keeps it readable for
    // the checks after that, and the release at the end balances it.
    star->retain();
    EXPECT_EQ(star->getScale(), 0);
    EXPECT_EQ(static_cast<engine::Sprite*>(star)->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_GE(star->getPositionX(), 0);
    EXPECT_LT(star->getPositionX(), winW());

    // The shift moves big stars by d * 0.05, with no depth and no wrap.
    const float y = star->getPositionY();
    sky->moveParticles(100);
    EXPECT_FLOAT_EQ(star->getPositionY(), y + 5);

    runner_->stepSeconds(0.6f);
    EXPECT_GT(star->getScale(), 0.3f);
    runner_->stepSeconds(1.0f);
    EXPECT_EQ(star->getParent(), nullptr);
    const auto& stars = sky->getBigStars();
    // Looks for this very star, since chance may have added others during the steps and the size
    // would prove nothing.
    EXPECT_EQ(std::find(stars.begin(), stars.end(), star), stars.end());
    for (engine::Node* s : stars) EXPECT_EQ(s->getParent(), sky);
    star->release();
}

TEST_F(StarFieldTest, BigStarsComeAboutOnceInThirtyThreeFrames) {
    runner_->graphics().setRecording(false);
    SkyNode* sky = runningField();
    std::size_t started = 0, previous = 0;
    for (int i = 0; i < 3300; ++i) {
        runner_->step(1);
        const std::size_t now = sky->getBigStars().size();
        // Stars also leave the list, so a smaller size is no start; just the rises are added up.
        if (now > previous) started += now - previous;
        previous = now;
    }
    // 100 expected; a cleaned-up star in the same frame may hide one start.
    EXPECT_GT(started, 60u);
    // A chance of 3 % over 3300 frames gives 99 starts with a standard deviation of about 10, so
    // the limits lie some four deviations out.
    EXPECT_LT(started, 140u);
}

TEST_F(StarFieldTest, BigStarDrawsPlaceRotationAndTargetScaleInOrder) {
    SkyNode* sky = runningField();
    runner_->step(1);
    engine::seedRandom(77);
    // Four separate statements fix the order of the draws: x, y, rotation, target scale. Written
    // as arguments of one call, their order would be up to the compiler.
    const float x = winW() * engine::randomUnit();
    const float y = winH() * engine::randomUnit();
    const float rotation = 360 * engine::randomUnit();
    const float target = 0.6f + 0.3f * engine::randomUnit();
    // Back to the same start, so genBigStar gets the four numbers just taken.
    engine::seedRandom(77);
    sky->genBigStar();
    engine::Node* star = sky->getBigStars().back();
    EXPECT_FLOAT_EQ(star->getPositionX(), x);
    EXPECT_FLOAT_EQ(star->getPositionY(), y);
    EXPECT_FLOAT_EQ(star->getRotation(), rotation);
    EXPECT_EQ(star->getLocalZOrder(), 0);
    EXPECT_EQ(sky->getChildren().back(), star);  // above the particles
    runner_->stepSeconds(0.75f);                 // the scale has settled, the fade-out not begun
    EXPECT_NEAR(star->getScale(), target, 1e-4f);
}
