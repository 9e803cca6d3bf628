// ScrollView: a vertical window onto a taller container, moved by the finger,
// by inertia after release, and by an animated scroll to the bottom.
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/motion.h"

namespace engine {

namespace {
// Inertia: the speed falls by this factor every second (e^-4), and motion
// stops below the threshold.
constexpr float kInertiaDecayPerSecond = 4.0f;
constexpr float kStopSpeed = 5.0f;  // design units per second
// Float frame steps may fall a hair short of the scroll's duration.
constexpr float kTimeEpsilon = 1e-4f;

float outCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The node's own teardown removes the listener from the dispatcher.
    if (listener_) listener_->release();
}

ScrollView* ScrollView::create(const Size& viewSize) {
    auto* view = new ScrollView();
    if (view->initWithSize(viewSize)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::initWithSize(const Size& viewSize) {
    if (!Layer::init()) return false;
    setContentSize(viewSize);
    container_ = Node::create();
    if (!container_) return false;
    container_->setContentSize(viewSize);
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
    scheduleUpdate();
    return true;
}

float ScrollView::minY() const { return getContentSize().height - container_->getContentSize().height; }

void ScrollView::setInnerContainerSize(const Size& size) {
    container_->setContentSize(size);
    moveContainerTo(minY());
}

Size ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    container_->setPositionX(position.x);
    moveContainerTo(position.y);
}

Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

void ScrollView::addChildToContainer(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }

void ScrollView::moveContainerTo(float y) {
    // Content shorter than the view has one place: pinned at the top.
    float low = minY();
    float high = std::max(0.0f, low);
    y = std::clamp(y, low, high);
    float before = container_->getPositionY();
    if (y == before) return;
    container_->setPositionY(y);
    if (!callback_) return;
    // The callback may drop the last other reference to this view.
    retain();
    callback_(this, EventType::Scrolling);
    if (y == low && low != high) callback_(this, EventType::ScrollToTop);
    if (y == high && low != high) callback_(this, EventType::ScrollToBottom);
    release();
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollTo(std::max(0.0f, minY()), seconds, attenuated);
}

void ScrollView::scrollTo(float y, float seconds, bool attenuated) {
    velocity_ = 0;
    autoFrom_ = container_->getPositionY();
    autoTo_ = std::clamp(y, minY(), std::max(0.0f, minY()));
    autoTime_ = reducedMotion() ? 0.0f : seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
    if (autoTime_ <= 0) update(0);
}

void ScrollView::update(float dt) {
    if (autoScrolling_) {
        autoElapsed_ += dt;
        bool done = autoElapsed_ >= autoTime_ - kTimeEpsilon;
        float t = done ? 1.0f : autoElapsed_ / autoTime_;
        float eased = autoAttenuated_ ? outCubic(t) : t;
        moveContainerTo(done ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * eased);
        if (done) {
            autoScrolling_ = false;
            if (callback_) {
                retain();
                callback_(this, EventType::AutoscrollEnded);
                release();
            }
        }
        return;
    }
    if (dragging_) {
        // The speed of the last frame is what a release carries on.
        if (dt > 0) velocity_ = dragSinceUpdate_ / dt;
        dragSinceUpdate_ = 0;
        return;
    }
    if (velocity_ == 0 || dt <= 0) return;
    float before = container_->getPositionY();
    float target = before + velocity_ * dt;
    moveContainerTo(target);
    if (container_->getPositionY() != target) velocity_ = 0;  // hit an end
    velocity_ *= std::exp(-kInertiaDecayPerSecond * dt);
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
}

void ScrollView::onEnter() {
    Layer::onEnter();
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(false);
        listener_->onTouchBegan = [this](Touch* touch) {
            for (const Node* node = this; node; node = node->getParent())
                if (!node->isVisible()) return false;
            Vec2 p = convertToNodeSpace(touch->getLocation());
            const Size& size = getContentSize();
            if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return false;
            // The finger takes over from any running motion.
            dragging_ = true;
            autoScrolling_ = false;
            velocity_ = 0;
            dragSinceUpdate_ = 0;
            return true;
        };
        listener_->onTouchMoved = [this](Touch* touch) {
            float dy = convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
            float before = container_->getPositionY();
            moveContainerTo(before + dy);
            dragSinceUpdate_ += container_->getPositionY() - before;
        };
        auto release = [this](Touch*) {
            dragging_ = false;
            // Moves since the last frame came within about one frame.
            if (dragSinceUpdate_ != 0)
                velocity_ = dragSinceUpdate_ / static_cast<float>(Director::getInstance()->getAnimationInterval());
            dragSinceUpdate_ = 0;
            if (!inertia_ || reducedMotion() || std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
        };
        listener_->onTouchEnded = release;
        listener_->onTouchCancelled = release;
    }
    if (!listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ScrollView::onExit() {
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    dragging_ = false;
    dragSinceUpdate_ = 0;
    Layer::onExit();
}

}  // namespace engine
