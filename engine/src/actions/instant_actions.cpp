// Instant actions: they act on their first step.
#include "actions/action_time.h"
#include "engine/action.h"
#include "engine/node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}

void CallFunc::execute() {
    // A copy: the call may stop and free this action.
    if (auto fn = fn_) fn();
}

// The clone gets a copy of the callable; whatever it captured by pointer or reference is shared by
// both.
Action* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}

void CallFuncN::execute() {
    // The local copy keeps the callable alive during the call, as in CallFunc. The callback gets
    // target_ as it stands, null included.
    if (auto fn = fn_) fn(target_);
}

Action* CallFuncN::clone() const { return create(fn_); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::execute() {
    // Read target_ before the call only: removing the node may end this action too, so nothing
    // here touches a member afterwards.
    if (target_) target_->removeFromParent(true);
}

Action* RemoveSelf::clone() const { return create(); }

Show* Show::create() { return autoreleased(new Show()); }

void Show::execute() {
    // Sets the state outright rather than toggling it, so a repeated run leaves the node visible.
    if (target_) target_->setVisible(true);
}

Action* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

Action* Hide::clone() const { return create(); }

}  // namespace engine
