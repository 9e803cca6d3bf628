// Timed actions run on nodes (Node::runAction).
//
// Durations are exact: every frame an action advances by the frame's dt, and
// time left over at the end of one step of a sequence (or one cycle of a
// repeat) goes to the next. An action started before a frame ends after
// ceil(duration / dt) frames; a 0.4 s action at 60 fps ends on frame 24.
// A fade starts from the opacity the node has when the fade starts; a
// scale, rotate or move starts from the node's value at that moment.
//
// Every factory returns an autoreleased action. An action is started on one
// node; to run "the same" action on several nodes, create one per node or
// clone() it.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    /// Binds the action to `target` and reads its start values.
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action is stopped or finished; unbinds the target.
    virtual void stop();
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // non-owning
    int tag_ = -1;
};

/// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

/// An action that runs over time: step() accumulates elapsed time and calls
/// update(progress) with progress in [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// progress in [0, 1]; 1 is the end state.
    virtual void update(float progress) = 0;
    double getElapsed() const { return elapsed_; }

protected:
    void initWithDuration(float duration);
    double elapsed_ = 0;
    bool done_ = false;
};

/// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

// --- interval actions --------------------------------------------------------

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

protected:
    uint8_t from_ = 0, to_ = 0;
};

/// Fades to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
};

/// Fades to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

/// Turns the shortest way to the target angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    float from_ = 0, to_ = 0, delta_ = 0;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;

private:
    Vec2 from_, to_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override;
};

/// Runs its actions one after the other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
};

/// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

/// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, count_ = 0;
};

/// Runs its action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
};

/// Wraps an interval action and reshapes its progress.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    virtual float ease(float progress) const = 0;

protected:
    bool initWithAction(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

/// progress -> 1 - (1 - progress)^5.
class EaseQuinticOut : public ActionEase {
public:
    static EaseQuinticOut* create(ActionInterval* action);
    float ease(float progress) const override;
    Action* clone() const override;
};

/// Elastic ease-out with the given period (overshoots, then settles).
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float progress) const override;
    Action* clone() const override;

private:
    float period_ = 0.3f;
};

/// Its action's end state on the first step: no time passes (duration 0).
class AtOnce : public ActionEase {
public:
    static AtOnce* create(ActionInterval* action);
    float ease(float) const override { return 1.0f; }
    Action* clone() const override;
};

// --- instant actions -----------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;
    Action* clone() const override;

private:
    std::function<void()> fn_;
};

/// Calls its function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void execute() override;
    Action* clone() const override;

private:
    std::function<void(Node*)> fn_;
};

/// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void execute() override;
    Action* clone() const override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    Action* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    Action* clone() const override;
};

}  // namespace engine
