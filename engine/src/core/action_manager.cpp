// ActionManager: the running actions, in the order they were started.
// Entries are only marked while a frame steps them and swept afterwards, so
// callbacks may start, stop or free anything meanwhile.
#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

struct ActionManager::Impl {
    struct Entry {
        Node* target;  // non-owning; a dying node removes its actions first
        RefPtr<Action> action;
        bool paused;
        bool started = false;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Entry>> entries;
    int updating = 0;

    void sweep() {
        if (updating) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    void remove(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        // Also when it never stepped: runAction bound the target already, and
        // a kept action must not point at a node that may be gone.
        if (e.action->getTarget()) e.action->stop();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const auto& e : impl_->entries) {
        if (!e->removed && e->action.get() == action) return;  // already running
    }
    auto entry = std::make_unique<Impl::Entry>(Impl::Entry{target, RefPtr<Action>(action), paused});
    // The target is bound now; start values are read on the first step, so a
    // fade begins from the opacity the node has when it actually starts.
    action->Action::startWithTarget(target);
    impl_->entries.push_back(std::move(entry));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : impl_->entries) {
        if (e->target == target) impl_->remove(*e);
    }
    impl_->sweep();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : impl_->entries) {
        if (!e->removed && e->action.get() == action) impl_->remove(*e);
    }
    impl_->sweep();
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    for (auto& e : impl_->entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) impl_->remove(*e);
    }
    impl_->sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : impl_->entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) return e->action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return std::count_if(impl_->entries.begin(), impl_->entries.end(),
                         [&](const auto& e) { return !e->removed && e->target == target; });
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& e : impl_->entries) {
        if (e->target == target) e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& e : impl_->entries) {
        if (e->target == target) e->paused = false;
    }
}

void ActionManager::update(float dt) {
    ++impl_->updating;
    // Actions started during this pass wait for the next frame.
    const std::size_t count = impl_->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Impl::Entry* e = impl_->entries[i].get();
        if (e->removed || e->paused) continue;
        // Both stay alive through the step even if a callback drops them.
        RefPtr<Node> holdTarget(e->target);
        RefPtr<Action> holdAction(e->action);
        if (!e->started) {
            e->started = true;
            e->action->startWithTarget(e->target);
        }
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) impl_->remove(*e);
    }
    --impl_->updating;
    impl_->sweep();
}

}  // namespace engine
