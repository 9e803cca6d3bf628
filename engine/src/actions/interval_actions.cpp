// Fades, scales, rotations, moves and delays.
#include <algorithm>
#include <cmath>

#include "actions/action_time.h"
#include "engine/action.h"
#include "engine/node.h"

namespace engine {
namespace {

// t is not limited to 0..1: an overshooting ease extrapolates past b. At t = 1 rounding can miss b
// slightly, which is why several updates below treat 1 apart.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// --- fades ------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here, not in create(), so the fade sets out from the opacity the node has
    // when its turn comes.
    from_ = target ? target->getOpacity() : 0;
}

void FadeTo::update(float progress) {
    if (!target_) return;
    const float v = lerp(from_, to_, progress);
    // Clamped before the cast because an overshooting ease can leave the byte range: from 200 to
    // 250 at progress 1.35 gives 267.5, which becomes 255. Rounding avoids the downward bias of a
    // plain cast.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

// Only the duration and goal are passed on; the copy reads its own from_ when it starts.
Action* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return autoreleased(a);
}

// The goal needs no passing on, as create() sets it to 255 again.
Action* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}

Action* FadeOut::clone() const { return create(duration_); }

// --- scale ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->toX_ = scaleX;
    a->toY_ = scaleY;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target the start values stay as they were; update() returns early in that case and
    // does not use them.
    if (target) {
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    // The final step writes the goal itself, so no rounding error from lerp remains on the node.
    target_->setScaleX(progress == 1 ? toX_ : lerp(fromX_, toX_, progress));
    target_->setScaleY(progress == 1 ? toY_ : lerp(fromY_, toY_, progress));
}

Action* ScaleTo::clone() const { return create(duration_, toX_, toY_); }

// --- rotate -----------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->to_ = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod drops whole turns and keeps the sign: 730 becomes 10, and -450 becomes -90.
    from_ = target ? std::fmod(target->getRotation(), 360.0f) : 0;
    float target360 = std::fmod(to_, 360.0f);
    delta_ = target360 - from_;
    // The short way round; a half turn keeps the sign of the plain difference.
    if (delta_ > 180) delta_ -= 360;
    // From 350 to 10 the plain difference is -340, which becomes 20, so the node turns on through
    // 360 instead of back. From 10 to 350 it is 340, which becomes -20.
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float progress) {
    if (!target_) return;
    // On the way the value may pass 360 (350 + 20 = 370); the last step writes to_ as it was
    // given, whole turns included. With a goal of 370 from 0, the node turns 10 degrees and then
    // ends at 370.
    target_->setRotation(progress == 1 ? to_ : from_ + delta_ * progress);
}

Action* RotateTo::clone() const { return create(duration_, to_); }

// --- move -------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->to_ = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is fixed once, so update() sets absolute positions and overrides any other move
    // made while this runs.
    if (target) from_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (!target_) return;
    // Lands on to_ exactly, whatever the rounding of the steps before.
    if (progress == 1) {
        target_->setPosition(to_);
    } else {
        target_->setPosition(Vec2(lerp(from_.x, to_.x, progress), lerp(from_.y, to_.y, progress)));
    }
}

Action* MoveTo::clone() const { return create(duration_, to_); }

// --- delay ------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

// A delay has no goal or start value, so the duration is all a copy needs.
Action* DelayTime::clone() const { return create(duration_); }

}  // namespace engine
