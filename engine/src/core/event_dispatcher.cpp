// Touch and key dispatch. The touch order is worked out at each touch start
// by walking the running scene in drawing order; callbacks may add or remove
// listeners freely because every pass runs over a retained copy.
#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, bool isStart) {
    id_ = id;
    if (isStart) {
        start_ = previous_ = location_ = location;
    } else {
        previous_ = location_;
        location_ = location;
    }
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

namespace {

// Drawing order of every node of the tree: negative-z children, the node,
// then the other children.
void collectDrawingOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) collectDrawingOrder(children[i], order, next);
}

bool listening(const EventListener& l) {
    // Registered first: the node of an unregistered listener may be gone.
    return l.isRegistered() && l.isEnabled() && l.getNode() && l.getNode()->isRunning();
}

bool inputBlocked() { return Director::getInstance()->isInTransition(); }

// Every running key listener hears the key, over a copy of the list.
void dispatchKey(const std::vector<RefPtr<EventListener>>& listeners, int keyCode,
                 std::function<void(int)> EventListenerKeyboard::*handler) {
    if (inputBlocked()) return;
    const auto copy = listeners;
    for (const auto& l : copy) {
        auto* keys = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!keys || !listening(*keys) || !(keys->*handler)) continue;
        auto fn = keys->*handler;
        fn(keyCode);
    }
}

}  // namespace

struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners;             // in order of adding
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimed;  // of the current touch, topmost first
    Touch touch;
    Focus focus;
    std::vector<int> keysTaken;  // pressed keys the focus took: their releases are its too
    bool tapping = false;        // the focus's own tap, not a player's touch

    // Takes matching listeners out; they are released only once the list is
    // consistent again (a release may destroy a node that comes back here).
    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<RefPtr<EventListener>> dropped;
        std::erase_if(listeners, [&](RefPtr<EventListener>& l) {
            if (!pred(*l)) return false;
            l->detach();
            dropped.push_back(l);
            return true;
        });
    }

    template <class Fn>
    void forClaimed(Fn fn) {
        const auto copy = claimed;
        for (const auto& l : copy) {
            if (listening(*l)) fn(*l);
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) return;
    listener->attach(node);
    impl_->listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    impl_->removeIf([&](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    impl_->removeIf([&](const EventListener& l) { return l.getNode() == node; });
    if (recursive && node) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(impl_->listeners);
    impl_->listeners.clear();
    impl_->claimed.clear();
    for (auto& l : all) l->detach();
}

std::size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // A touch that never ended (its end was lost or came during a
    // transition) is cancelled for whoever still holds it.
    if (!impl_->claimed.empty()) dispatchTouchCancelled(impl_->touch.getId(), impl_->touch.getLocation());
    if (inputBlocked()) return;
    if (!impl_->tapping) impl_->focus.touched();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;

    std::unordered_map<const Node*, int> order;
    int next = 0;
    collectDrawingOrder(scene, order, next);

    std::vector<std::pair<int, RefPtr<EventListenerTouchOneByOne>>> candidates;
    for (const auto& l : impl_->listeners) {
        auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touch || !listening(*touch)) continue;
        auto it = order.find(touch->getNode());
        if (it == order.end()) continue;
        candidates.emplace_back(it->second, RefPtr<EventListenerTouchOneByOne>(touch));
    }
    // Topmost first; listeners of the same node in order of adding.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    impl_->touch.setTouchInfo(id, location, true);
    for (auto& [rank, l] : candidates) {
        (void)rank;
        if (!listening(*l) || !l->onTouchBegan) continue;
        auto began = l->onTouchBegan;
        if (!began(&impl_->touch)) continue;
        impl_->claimed.push_back(l);
        if (l->isSwallowTouches()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    if (inputBlocked() || impl_->claimed.empty()) return;
    impl_->touch.setTouchInfo(id, location, false);
    impl_->forClaimed([&](EventListenerTouchOneByOne& l) {
        if (auto fn = l.onTouchMoved) fn(&impl_->touch);
    });
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    if (inputBlocked() || impl_->claimed.empty()) return;
    impl_->touch.setTouchInfo(id, location, false);
    impl_->forClaimed([&](EventListenerTouchOneByOne& l) {
        if (auto fn = l.onTouchEnded) fn(&impl_->touch);
    });
    impl_->claimed.clear();
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    if (impl_->claimed.empty()) return;
    impl_->touch.setTouchInfo(id, location, false);
    impl_->forClaimed([&](EventListenerTouchOneByOne& l) {
        if (auto fn = l.onTouchCancelled) fn(&impl_->touch);
    });
    impl_->claimed.clear();
}

void EventDispatcher::dispatchKeyPressed(int keyCode) {
    if (inputBlocked()) return;
    if (impl_->focus.keyPressed(keyCode)) {
        impl_->keysTaken.push_back(keyCode);
        return;
    }
    dispatchKey(impl_->listeners, keyCode, &EventListenerKeyboard::onKeyPressed);
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (auto it = std::find(impl_->keysTaken.begin(), impl_->keysTaken.end(), keyCode); it != impl_->keysTaken.end()) {
        // Every taken press of the key is released at once (a held arrow's repeats).
        std::erase(impl_->keysTaken, keyCode);
        return;
    }
    dispatchKey(impl_->listeners, keyCode, &EventListenerKeyboard::onKeyReleased);
}

void EventDispatcher::tapAt(const Vec2& location) {
    impl_->tapping = true;
    dispatchTouchBegan(0, location);
    dispatchTouchEnded(0, location);
    impl_->tapping = false;
}

Focus& EventDispatcher::getFocus() { return impl_->focus; }

std::vector<EventListenerFocus*> EventDispatcher::focusListeners() const {
    std::vector<EventListenerFocus*> found;
    for (const auto& l : impl_->listeners) {
        if (auto* focus = dynamic_cast<EventListenerFocus*>(l.get()); focus && listening(*focus))
            found.push_back(focus);
    }
    return found;
}

}  // namespace engine
