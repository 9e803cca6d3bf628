// Scheduler: per-frame updates and timers, after the actions. Like the
// action manager it marks removals during a frame and sweeps afterwards.
#include "engine/scheduler.h"

#include <algorithm>

#include "actions/action_time.h"
#include "engine/node.h"

namespace engine {

// Entries sit behind unique_ptr so that a raw pointer to one stays valid when a callback schedules
// something and the vector reallocates.
struct Scheduler::Impl {
    struct UpdateEntry {
        Node* target;  // non-owning
        bool paused;
        bool removed = false;
    };
    struct Timer {
        Node* target;  // non-owning
        std::string key;
        std::function<void(float)> callback;
        double interval;
        bool once;
        bool paused;
        double elapsed = 0;
        bool removed = false;
    };
    std::vector<std::unique_ptr<UpdateEntry>> updates;
    std::vector<std::unique_ptr<Timer>> timers;
    // Above zero while update runs. Then sweep does nothing and removals are only marks, so the
    // indices used by the running loops stay put.
    int updating = 0;

    void sweep() {
        if (updating) return;
        std::erase_if(updates, [](const auto& e) { return e->removed; });
        std::erase_if(timers, [](const auto& t) { return t->removed; });
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    // Callbacks may own nodes whose destructors come back here.
    auto timers = std::move(impl_->timers);
    impl_->timers.clear();
    // The callbacks die with this local vector, so a node that unschedules itself from its
    // destructor walks an empty list and not the one being destroyed.
    timers.clear();
}

void Scheduler::update(float dt) {
    // Whatever is scheduled during this frame first runs in the next one.
    ++impl_->updating;
    const std::size_t updateCount = impl_->updates.size();
    // Both counts are taken before the actions run, so work that an action schedules waits for the
    // next frame as well.
    const std::size_t timerCount = impl_->timers.size();
    actions_.update(dt);

    for (std::size_t i = 0; i < updateCount; ++i) {
        Impl::UpdateEntry* e = impl_->updates[i].get();
        if (e->removed || e->paused) continue;
        // Keeps the node alive to the end of this turn, even if its update drops the last other
        // reference to it.
        RefPtr<Node> hold(e->target);
        e->target->update(dt);
    }

    for (std::size_t i = 0; i < timerCount; ++i) {
        Impl::Timer* t = impl_->timers[i].get();
        if (t->removed || t->paused) continue;
        t->elapsed += dt;
        // Interval 0 runs in each frame. Otherwise a timer fires at most once a frame: with
        // interval 0.5 and frames of 0.2 it fires in the third, passes 0.6 and keeps 0.1.
        if (t->interval > 0 && t->elapsed < t->interval - kActionTimeSlack) continue;
        const float passed = static_cast<float>(t->elapsed);
        if (t->once) {
            // Marked before the call, so the callback may schedule the same key again without its
            // new timer being lost.
            t->removed = true;
        } else {
            // Keep the overshoot so a timer stays on its period.
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0;
        }
        RefPtr<Node> hold(t->target);
        auto callback = t->callback;  // the call may replace or drop the timer
        callback(passed);
    }
    --impl_->updating;
    impl_->sweep();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    for (auto& e : impl_->updates) {
        // A second request changes nothing, not even the paused flag. An entry marked but not yet
        // swept does not count, so a node can unschedule and reschedule within one frame.
        if (!e->removed && e->target == target) return;
    }
    impl_->updates.push_back(std::make_unique<Impl::UpdateEntry>(Impl::UpdateEntry{target, paused}));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : impl_->updates) {
        if (e->target == target) e->removed = true;
    }
    impl_->sweep();
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, bool once, bool paused,
                         const std::string& key) {
    if (!target || !callback) return;
    // Target and key together name a timer. Scheduling the pair again drops the old timer and
    // starts the new one from zero elapsed time.
    for (auto& t : impl_->timers) {
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    }
    auto timer = std::make_unique<Impl::Timer>(
        Impl::Timer{target, key, std::move(callback), std::max(0.0, static_cast<double>(interval)), once, paused});
    impl_->timers.push_back(std::move(timer));
    impl_->sweep();
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : impl_->timers) {
        if (t->target == target && t->key == key) t->removed = true;
    }
    impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(impl_->timers.begin(), impl_->timers.end(),
                       [&](const auto& t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& e : impl_->updates) {
        if (e->target == target) e->removed = true;
    }
    for (auto& t : impl_->timers) {
        if (t->target == target) t->removed = true;
    }
    impl_->sweep();
}

// The pause is kept in the entries and not by target: one added later follows its own paused
// argument. A paused timer keeps its elapsed time and goes on from there.
void Scheduler::pauseTarget(Node* target) {
    for (auto& e : impl_->updates) {
        if (e->target == target) e->paused = true;
    }
    for (auto& t : impl_->timers) {
        if (t->target == target) t->paused = true;
    }
    actions_.pauseTarget(target);
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& e : impl_->updates) {
        if (e->target == target) e->paused = false;
    }
    for (auto& t : impl_->timers) {
        if (t->target == target) t->paused = false;
    }
    actions_.resumeTarget(target);
}

}  // namespace engine
