// ScrollView: a vertical window onto a taller content container.
//
// Content goes into the moving inner container (addChildToContainer, or
// getInnerContainer()->addChild). Given a content size, the view shows the top of its content (container y = view
// height - content height). Dragging moves the container within its bounds
// (container y from view height - content height up to 0); releasing it
// keeps it moving and slows it down when inertia is on. scrollToBottom
// animates the container to y = 0 with deceleration. Every change of the
// container's position calls the event callback. Content shorter than the
// view stays pinned at the top. For a player who asks for less motion
// (engine/motion.h) both jump: no inertia, and scrollToBottom arrives at once.
#pragma once

#include <functional>

#include "engine/layer.h"

namespace engine {

class EventListenerTouchOneByOne;

class ScrollView : public Layer {
public:
    enum class Direction { Vertical };
    enum class EventType { Scrolling, ScrollToTop, ScrollToBottom, AutoscrollEnded };
    using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

    static ScrollView* create(const Size& viewSize);
    bool initWithSize(const Size& viewSize);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    /// Clip children to the view's rectangle (off by default). Only stored:
    /// drawing does not clip yet.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    /// The moving container that holds the content.
    Node* getInnerContainer() const { return container_; }
    /// Sets the content size; the container then shows the top of the content.
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    /// Moves the container to the bottom end (y = 0) over `seconds`; with
    /// `attenuated` the motion decelerates.
    void scrollToBottom(float seconds, bool attenuated);
    /// Moves the container to `y` (kept within the content) over `seconds`, as scrollToBottom does.
    void scrollTo(float y, float seconds, bool attenuated);
    bool isAutoScrolling() const { return autoScrolling_; }

    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    /// Adds to the inner container.
    void addChildToContainer(Node* child, int localZOrder = 0);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    ScrollView();
    ~ScrollView() override;

private:
    void moveContainerTo(float y);
    float minY() const;

    Node* container_ = nullptr;  // child
    Direction direction_ = Direction::Vertical;
    bool clipping_ = false, inertia_ = true;
    EventCallback callback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    bool dragging_ = false, autoScrolling_ = false;
    float velocity_ = 0;         // design units per second
    float dragSinceUpdate_ = 0;  // container movement by the finger since the last frame
    float autoFrom_ = 0, autoTo_ = 0, autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
};

}  // namespace engine
