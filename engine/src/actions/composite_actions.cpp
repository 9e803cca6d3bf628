// Sequence, Spawn, Repeat and RepeatForever. Time left over when one step
// ends goes to the next in the same frame, so chained durations stay exact.
#include <algorithm>

#include "actions/action_time.h"
#include "engine/action.h"

namespace engine {
namespace {

// Null entries are dropped here, so the loops over the held actions need no check.
std::vector<RefPtr<FiniteTimeAction>> holdAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    for (FiniteTimeAction* a : actions) {
        if (a) held.emplace_back(a);
    }
    return held;
}

// Children carry their own target and progress, so a copy needs its own; two composites sharing
// one child would disturb each other.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return copies;
}

// Brings a composite to `progress` of its duration by stepping the missing
// time (used only when a composite sits inside an ease).
void catchUp(ActionInterval& action, float progress) {
    // At progress 0.5 of a 2 s composite with 0.6 s elapsed, 0.4 s is stepped. A progress that
    // falls back does nothing, since a composite cannot run backwards.
    const double wanted = progress * action.getDuration();
    const double missing = wanted - action.getElapsed();
    if (missing > 0) action.step(static_cast<float>(missing));
}

}  // namespace

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->actions_ = holdAll(actions);
    float total = 0;
    for (const auto& a : s->actions_) total += a->getDuration();
    s->initWithDuration(total);
    return autoreleased(s);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts now. Each later one starts when its predecessor ends, and so
    // finds the target as that one left it.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    if (done_) return;
    // Kept for a parent: advanceChild takes the time left over from it, and catchUp the time still
    // missing.
    elapsed_ += dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        // With children of 0.5 s and 1 s, a first step of 0.7 ends the first child with 0.2 left;
        // the second starts and gets that 0.2 in the same call. An instant child passes on all the
        // time it was given.
        const double left = advanceChild(a, remaining);
        // A child's step can run code that stops this sequence. Going on would start the next
        // child with a null target.
        if (!target_) return;  // stopped from inside the step
        if (left < 0) return;
        a->stop();
        ++current_;
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
        remaining = left;
    }
    // Reached when the children have run out, not when the summed duration is up, so rounding in
    // the sum cannot cut off the last child. An empty sequence is done on its first step.
    done_ = true;
}

bool Sequence::isDone() const { return done_; }

void Sequence::update(float progress) { catchUp(*this, progress); }

void Sequence::stop() {
    // After the last child current_ is past the end, and a child without a target is already
    // stopped; both are left alone.
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    ActionInterval::stop();
}

Action* Sequence::clone() const { return create(cloneAll(actions_)); }

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = holdAll(actions);
    float longest = 0;
    for (const auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    return autoreleased(s);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    bool allDone = true;
    for (auto& a : actions_) {
        // A shorter child ends and is stopped while the others go on. Skipping it leaves allDone
        // true, so the spawn is done in the step in which its last child ends.
        if (a->isDone()) continue;
        // Every running child gets the whole dt, as they run side by side; what a short one does
        // not use is dropped.
        a->step(dt);
        if (!target_) return;
        if (a->isDone()) {
            a->stop();
        } else {
            allDone = false;
        }
    }
    done_ = allDone;
}

bool Spawn::isDone() const { return done_; }

void Spawn::update(float progress) { catchUp(*this, progress); }

void Spawn::stop() {
    for (auto& a : actions_) {
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

Action* Spawn::clone() const { return create(cloneAll(actions_)); }

// --- Repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->inner_ = action;
    r->times_ = times;
    // Three times 0.5 s makes 1.5 s. Without an action the duration is 0, and step ends the repeat
    // at once.
    r->initWithDuration(action ? action->getDuration() * times : 0);
    return autoreleased(r);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return;
    }
    double remaining = dt;
    for (;;) {
        // With an inner action of 0.4 s, a first step of 1 s completes two rounds and leaves the
        // third 0.2 s in. An instant gives back all its time, so its rounds all run in one step.
        const double left = advanceChild(inner_.get(), remaining);
        if (!target_) return;
        if (left < 0) return;
        inner_->stop();
        // Counted before the restart, so the inner action is not started again after its last
        // round.
        if (++count_ >= times_) {
            done_ = true;
            return;
        }
        inner_->startWithTarget(target_);
        remaining = left;
    }
}

bool Repeat::isDone() const { return done_; }

void Repeat::update(float progress) { catchUp(*this, progress); }

void Repeat::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

Action* Repeat::clone() const {
    return create(inner_ ? static_cast<FiniteTimeAction*>(inner_->clone()) : nullptr, times_);
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = new RepeatForever();
    r->inner_ = action;
    return autoreleased(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    // A cycle that takes no time runs once per frame instead of spinning.
    const bool timeless = inner_->getDuration() <= kActionTimeSlack;
    double remaining = dt;
    for (;;) {
        const double left = advanceChild(inner_.get(), remaining);
        if (!target_) return;
        if (left < 0) return;
        inner_->stop();
        // Restarted as soon as a round ends, so the next step always finds a running inner action,
        // even when no time is left over.
        inner_->startWithTarget(target_);
        // An action without duration hands back all of its dt, so remaining would never shrink and
        // the loop would not end.
        if (timeless) return;
        remaining = left;
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

Action* RepeatForever::clone() const {
    return create(inner_ ? static_cast<FiniteTimeAction*>(inner_->clone()) : nullptr);
}

}  // namespace engine
