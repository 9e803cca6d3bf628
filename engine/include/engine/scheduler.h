// Scheduler and action manager: what runs every frame. Game code reaches them
// through Node (scheduleUpdate, schedule, runAction ...); the director ticks
// them once per frame, actions first, then per-frame updates, then timers.
// Targets that are not running are paused: nothing of theirs advances.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    /// Retains `action` and starts it on `target`; `paused` holds it until resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Steps every running action by dt; finished ones are stopped and released.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    /// One frame: actions, then update(dt) of every scheduled node, then timers.
    void update(float dt);

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    /// Calls `callback(dt)` every `interval` seconds (0 = every frame). With
    /// `once` it fires one time, `interval` seconds from now. A key already
    /// in use for the target is replaced.
    void schedule(std::function<void(float)> callback, Node* target, float interval, bool once, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    ActionManager& getActionManager() { return actions_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ActionManager actions_;
};

}  // namespace engine
