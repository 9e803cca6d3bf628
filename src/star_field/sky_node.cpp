/*
 * Fills the node with particles at init, then a callback scheduled for every frame fades and
 * lowers them and now and then starts a big star. A big star runs one action sequence whose last
 * step hands it to cleanBigStar. Both vectors hold bare pointers to children that the node owns,
 * so a big star taken off the field must also leave its vector.
 */
#include "star_field/sky_node.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/graphics.h"
#include "engine/motion.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "star_field/block.h"

namespace {

constexpr int kParticleCount = 200;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

SkyNode* SkyNode::create() { return engine::createAutoreleased<SkyNode>(); }

bool SkyNode::init() {
    if (!Node::init()) return false;
    for (int i = 0; i < kParticleCount; ++i) {
        auto* block = new Block("particleTexture.png");
        genOneParticles(block);
        block->release();  // the field keeps it as a child
    }
    schedule([this](float dt) { updateParticles(dt); }, 0.0f, "SkyNode::updateParticles");
    return true;
}

void SkyNode::genOneParticles(Block* block) {
    const engine::Size win = winSize();
    // The draws happen in this order, so a seeded run is reproducible.
    const float x = (win.width + 50) * engine::randomUnit() - 50;
    // With a height of 960 this spans -50 to 960; a particle that starts below -10 jumps to the
    // top in the first moving update.
    const float y = (win.height + 50) * engine::randomUnit() - 50;
    block->setPosition(x, y);

    float depth;
    // About 40 percent are near, with depth 0.65 to 0.85, the rest far, with 0.4 to 0.6. Either
    // branch takes one draw, so later draws stay in step.
    if (engine::randomUnit() <= 0.4f)
        depth = 0.65f + 0.2f * engine::randomUnit();
    else
        depth = 0.4f + 0.2f * engine::randomUnit();
    block->setDepth(depth);

    const float a = 0.25f + 0.75f * engine::randomUnit();
    // The twinkle range is a plus or minus 0.4, cut to 0..1: a = 0.3 gives 0 to 0.7.
    block->setMinOpacity(std::max(a - 0.4f, 0.0f));
    block->setMaxOpacity(std::min(a + 0.4f, 1.0f));
    block->setOpacity(static_cast<uint8_t>(a * 255));
    block->setScale(depth * (0.5f + 0.5f * a));
    block->setBlendFunc(engine::BlendFunc::ADDITIVE);

    addChild(block, 0);
    particles_.push_back(block);
}

void SkyNode::updateParticles(float) {
    const float h = winSize().height;
    // Less motion: the particles twinkle where they are (the same draws either way).
    const bool still = engine::reducedMotion();
    for (Block* block : particles_) {
        float a = block->getOpacity() / 255.0f;
        // The step runs from -0.0235 to 0.0265, slightly upward on average; the cast to a byte
        // below drops up to 1/255 and pulls the other way.
        a += engine::randomUnit() * 0.05f - 0.0235f;
        if (a > block->getMaxOpacity()) a = block->getMaxOpacity();
        if (a < block->getMinOpacity()) a = block->getMinOpacity();
        block->setOpacity(static_cast<uint8_t>(a * 255));
        block->setScale(block->getDepth() * (0.5f + 0.5f * a));
        if (still) continue;

        float y = block->getPositionY() - 0.05f * block->getDepth();
        if (y < -10) y = h + 10;
        block->setPositionY(y);
    }
    if (engine::randomUnit() > 0.97f) genBigStar();
}

void SkyNode::genBigStar() {
    const engine::Size win = winSize();
    engine::Sprite* star = engine::Sprite::create("particleX.png");
    if (!star) return;
    const float x = win.width * engine::randomUnit();
    const float y = win.height * engine::randomUnit();
    star->setPosition(x, y);
    star->setScale(0);
    star->setRotation(360 * engine::randomUnit());
    star->setBlendFunc(engine::BlendFunc::ADDITIVE);
    addChild(star, 0);

    const float target = 0.6f + 0.3f * engine::randomUnit();
    // Less motion: the star is there at once, stays, and fades out without shrinking.
    engine::FiniteTimeAction* away =
        engine::reducedMotion()
            ? static_cast<engine::FiniteTimeAction*>(
                  engine::Sequence::create({engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f)}))
            : engine::Spawn::create({engine::FadeOut::create(0.5f), engine::ScaleTo::create(0.5f, 0.0f)});
    // With full motion the fade in, the longer of the two, sets the first second; away takes
    // another half. The cleanup must come last, as it removes the star.
    star->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::lessMotion(engine::EaseElasticOut::create(engine::FadeIn::create(1.0f), 1.0f)),
            engine::lessMotion(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, target), 0.5f)),
        }),
        away,
        engine::CallFuncN::create([this](engine::Node* node) { cleanBigStar(node); }),
    }));
    bigStars_.push_back(star);
}

void SkyNode::cleanBigStar(engine::Node* node) {
    if (node) {
        // We are inside the star's own action: keep it alive until the frame ends.
        node->retain();
        node->autorelease();
        removeChild(node, true);
    }
    // Finds stars by their missing parent, so it must follow removeChild; the pending autorelease
    // keeps the removed star readable here.
    bigStars_.erase(std::remove_if(bigStars_.begin(), bigStars_.end(),
                                   [](engine::Node* star) { return star->getParent() == nullptr; }),
                    bigStars_.end());
}

void SkyNode::moveParticles(float d) {
    if (engine::reducedMotion()) return;  // no parallax either
    const float h = winSize().height;
    for (Block* block : particles_) {
        float y = block->getPositionY() + d * (0.05f * block->getDepth());
        if (y < 0 || y > h) y = h - y;
        block->setPositionY(y);
    }
    // Big stars have no depth and do not wrap: for d = 100 they shift 5 units, a particle of depth
    // 0.8 shifts 4.
    for (engine::Node* star : bigStars_) star->setPositionY(star->getPositionY() + d * 0.05f);
}
