// Ease-outs: reshape the progress handed to the wrapped action.
#include <cmath>

#include "engine/action.h"

namespace engine {

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) {
    // At exactly 1 the curve is bypassed, so the inner action gets its full end value whatever
    // ease() would return there.
    if (inner_) inner_->update(progress == 1 ? 1.0f : ease(progress));
}

// A null inner action is refused, and the factories then delete the wrapper and return null.
bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    initWithDuration(inner->getDuration());
    return true;
}

EaseQuinticOut* EaseQuinticOut::create(ActionInterval* action) {
    auto* e = new EaseQuinticOut();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

float EaseQuinticOut::ease(float t) const {
    const float u = 1 - t;
    // Fast at first, then slowing: t = 0.5 already gives 1 - 0.5^5 = 0.96875.
    return 1 - u * u * u * u * u;
}

Action* EaseQuinticOut::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticOut();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    // ease() divides by the period, so zero or a negative one becomes 0.3.
    e->period_ = period > 0 ? period : 0.3f;
    e->autorelease();
    return e;
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const double s = period_ / 4.0;
    // Overshoots and settles: with period 0.3, s is 0.075, and t = 0.15 gives 2^-1.5 * sin(pi/2) +
    // 1, about 1.35.
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2 * M_PI / period_) + 1.0);
}

Action* EaseElasticOut::clone() const { return create(static_cast<ActionInterval*>(inner_->clone()), period_); }

AtOnce* AtOnce::create(ActionInterval* action) {
    auto* e = new AtOnce();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    // Must follow initWithAction, which sets the inner action's duration here.
    e->duration_ = 0;
    e->autorelease();
    return e;
}

Action* AtOnce::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

}  // namespace engine
