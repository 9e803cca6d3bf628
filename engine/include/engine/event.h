// Touch and key input.
//
// One touch at a time. Listeners registered with scene-graph priority are
// asked topmost first: in the reverse of the drawing order of their nodes.
// A listener that claims a touch (onTouchBegan returns true) receives its
// moves and its end; a claiming listener that swallows hides the touch from
// the listeners after it. Listeners of nodes that are not running are
// skipped. While the director runs a scene transition, input is ignored.
//
// Locations are in design units, origin bottom left.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Focus;
class EventListenerFocus;
class Node;

/// Key codes delivered to key listeners. The back key (Escape on the
/// desktop and in the browser, Back on the phone) is 6. Key events carry no
/// modifiers, with two exceptions: the undo chord (Ctrl+Z, Cmd+Z on a Mac)
/// has a code of its own, and Tab and the arrows carry Shift as KEY_SHIFT
/// or'ed into their code (Shift+Tab goes back, a shifted arrow takes a small
/// step). The arrows repeat while held: each repeat is one more press.
enum KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_BACKSPACE = 7,
    KEY_DELETE = 23,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_TAB = 60,
    KEY_LEFT = 61,
    KEY_RIGHT = 62,
    KEY_UP = 63,
    KEY_DOWN = 64,
    KEY_T = 143,
    KEY_U = 144,
    KEY_UNDO = 200,
    KEY_SHIFT = 0x1000,  // a flag, never a code alone
};

/// The code without KEY_SHIFT.
inline int keyWithoutShift(int keyCode) { return keyCode & ~KEY_SHIFT; }

class Touch {
public:
    int getId() const { return id_; }
    /// Where the touch is now, in design units.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Set by the dispatcher.
    void setTouchInfo(int id, const Vec2& location, bool isStart);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class EventListener : public Ref {
public:
    Node* getNode() const { return node_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }

    // Set by the dispatcher.
    void attach(Node* node) {
        node_ = node;
        registered_ = node != nullptr;
    }
    void detach() { registered_ = false; }

private:
    Node* node_ = nullptr;  // non-owning; the node removes its listeners
    bool enabled_ = true;
    bool registered_ = false;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    /// Claims the touch by returning true.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Retains `listener`; it hears events while `node` is running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    /// Removes every listener registered for `node` (not its children).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    // Input from the platform shell (design units). Ignored while the
    // director is in a transition.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    /// A key goes first to the focus (engine/focus.h); one it takes, press and release, no listener hears.
    void dispatchKeyPressed(int keyCode);
    void dispatchKeyReleased(int keyCode);

    /// A tap (began, then ended) at `location`, as a finger's, that leaves the focus ring shown: the focus's press.
    void tapAt(const Vec2& location);
    /// The keyboard's focus over the running scene.
    Focus& getFocus();
    /// The registered focus listeners, in order of adding.
    std::vector<EventListenerFocus*> focusListeners() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
