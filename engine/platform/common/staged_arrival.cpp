/*
 * Tracks which stages of files have arrived and queues callbacks until their stage and all earlier
 * ones are there. Requests that are already satisfied run at once; the others wait for arrived to
 * mark stages and runArrived to release them. Holds are counted so that onHold hears when the last
 * one ends.
 */
#include "staged_arrival.h"

#include <utility>

#include "engine/log.h"

namespace engine {

StagedArrival::StagedArrival(std::vector<Stage> stages) : stages_(std::move(stages)) {
    for (const Stage& stage : stages_)
        if (!stage.there) coming_.insert(stage.files.begin(), stage.files.end());
}

void StagedArrival::arrived(size_t index) {
    if (index >= stages_.size() || stages_[index].there) return;
    stages_[index].there = true;
    for (const std::string& file : stages_[index].files) coming_.erase(file);
}

void StagedArrival::runArrived() {
    // Ready work leaves the queue before any of it runs, since a callback may add to waiting_ and
    // invalidate the iterators.
    std::vector<Waiting> ready;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (thereUpTo(it->stage)) {
            ready.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    size_t released = 0;
    for (const Waiting& w : ready) released += w.holds ? 1 : 0;
    holds_ -= released;
    // The end of holding is announced before the callbacks run, so a new hold started by one of
    // them is reported after it.
    if (released > 0 && holds_ == 0 && onHold) onHold("");
    // Work may ask for more; that waits for a later call.
    for (Waiting& w : ready) {
        // The reference keeps the owner alive while waiting; if it is no longer running, its work
        // is dropped, not postponed.
        if (w.owner && !w.owner->isRunning()) continue;
        if (w.then) w.then();
    }
}

bool StagedArrival::isComing(const std::string& path) const { return coming_.count(path) > 0; }

void StagedArrival::whenThere(const std::string& stage, Node* owner, std::function<void()> then) {
    wait(stage, owner, std::move(then), false);
}

void StagedArrival::holdUntilThere(const std::string& stage, std::function<void()> then) {
    wait(stage, nullptr, std::move(then), true);
}

size_t StagedArrival::indexOf(const std::string& name) {
    for (size_t i = 0; i < stages_.size(); ++i)
        if (stages_[i].name == name) return i;
    if (unknownReported_.insert(name).second)
        ENGINE_LOGE("files", "no stage of files is named \"%s\"; taken as there", name.c_str());
    return stages_.size();
}

// Needs a valid index, so wait rules out stages_.size() first. If stage 2 arrives before stage 1,
// work for stage 2 still waits.
bool StagedArrival::thereUpTo(size_t index) const {
    for (size_t i = 0; i <= index; ++i)
        if (!stages_[i].there) return false;
    return true;
}

void StagedArrival::wait(const std::string& stage, Node* owner, std::function<void()> then, bool holds) {
    const size_t index = indexOf(stage);
    if (index == stages_.size() || thereUpTo(index)) {
        if (then) then();
        return;
    }
    waiting_.push_back(Waiting{index, RefPtr<Node>(owner), std::move(then), holds});
    if (!holds) return;
    ++holds_;
    if (onHold) onHold(stage);
}

}  // namespace engine
