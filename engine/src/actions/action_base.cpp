// The stepping rules every action shares: elapsed time in double, done a
// hair before the exact duration so float frame steps do not cost a frame.
#include "actions/action_time.h"
#include "engine/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void ActionInterval::initWithDuration(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float progress = 1;
    // With a duration of 1 s, 0.9999995 s elapsed already counts as done, and progress keeps the 1
    // set above, so the last update gets the exact end. A zero duration finishes here on its first
    // step.
    if (elapsed_ >= duration_ - kActionTimeSlack) {
        done_ = true;
    } else if (duration_ > 0) {
        progress = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(progress);
}

bool ActionInterval::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set before execute, so a step made from inside it cannot run the action twice.
    done_ = true;
    execute();
}

double advanceChild(FiniteTimeAction* action, double dt) {
    if (auto* interval = dynamic_cast<ActionInterval*>(action)) {
        interval->step(static_cast<float>(dt));
        if (!interval->isDone()) return -1;
        // An interval at 0.9 s of 1 s, stepped by 0.3, leaves 0.2. One that ends within the slack
        // would give a negative rest, which callers read as still running.
        return std::max(0.0, interval->getElapsed() - interval->getDuration());
    }
    action->step(static_cast<float>(dt));
    return action->isDone() ? dt : -1;
}

}  // namespace engine
