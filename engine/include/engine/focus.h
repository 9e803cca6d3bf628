// Focus and screen description: playing by keys, one facility for every
// screen.
//
// The focus order is the list of pressable things of the running scene,
// each with a role, a name in the player's words and a rectangle: first the
// things nodes give through a focus listener (the play field's rings in ring
// order, the map's spots along the path), in drawing order of their nodes,
// then the visible, enabled buttons of every visible menu in reading order
// (top to bottom, left to right). While a modal node runs (a dialog, the
// result screen), only the things inside the topmost one count. The same
// list, read by things(), is the screen's description.
//
// Tab and Shift+Tab move the focus; Enter and Space press the focused thing:
// a thing with a press of its own calls it, any other is tapped at its
// centre through the dispatcher's touch path, as a finger would. A press may
// hold its thing (a ring picked up): the arrows then move it, 4 units a
// press and 1 with Shift; Enter, Space or Tab put it down; the back key puts
// it down and then goes on to the listeners. A real touch puts a held thing
// down first.
//
// The focus ring is drawn over the scene only once a key other than the
// back key came since the last real touch; a real touch hides it. With no
// key pressed nothing is drawn and nothing changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"

namespace engine {

class Node;
class Renderer;

/// One pressable thing of the screen.
struct FocusThing {
    /// What it is, for a screen reader: "button", "ring", "spot".
    std::string role;
    /// Its name in the player's words: "Pause", "Ring 2 of 3", "Level 11, 2 stars".
    std::string name;
    /// Where it is drawn, design units in world space.
    Rect rect;
    /// Who it is, kept across frames to follow the focus (compared, never used).
    const Node* node = nullptr;
    /// The press; null taps the centre of `rect`.
    std::function<void()> press;
    /// Called when a key moves the focus onto it (the map scrolls the spot into view).
    std::function<void()> onFocus;
    /// Where the focus goes when the focused thing is gone (the map's next level).
    bool preferred = false;
};

/// Gives a node's pressable things to the focus order while the node runs;
/// registered with addEventListenerWithSceneGraphPriority like the others.
class EventListenerFocus : public EventListener {
public:
    static EventListenerFocus* create();
    /// The node's things in their own order; may be null for a modal node alone.
    std::function<std::vector<FocusThing>()> things;
    /// While the node runs, only things inside it count (the topmost modal node wins).
    bool modal = false;
};

/// While `node` runs (and is visible), the focus order holds only the things inside it: a dialog's.
void keepFocusInside(Node* node);

/// A thing picked up by a press: moved by the arrows until put down.
struct FocusHold {
    /// Moves the thing by `step` design units, as a finger's move.
    std::function<void(const Vec2& step)> move;
    /// Puts the thing down, as a lifted finger.
    std::function<void()> drop;
};

/// The design units an arrow moves a held thing: 4, and 1 with Shift.
inline constexpr float kFocusStep = 4.0f;
inline constexpr float kFocusFineStep = 1.0f;

class Focus {
public:
    /// The focus order of the running scene now (the screen's description).
    std::vector<FocusThing> things() const;
    /// The focused thing's node, or null.
    const Node* focused() const { return focused_; }
    /// Moves the focus `by` places along the order (wrapping), as Tab does; the first move after the focus
    /// landed on a new screen's first thing only shows it there.
    void move(int by);
    /// Focuses `node` if it is in the order.
    void focus(const Node* node);
    /// Presses the focused thing, as Enter does.
    void press();
    /// Whether the ring is shown (a key other than the back key since the last touch).
    bool isShown() const { return shown_; }

    /// Called by the focused thing's press: the arrows move it until it is put down.
    void hold(const Node* thing, FocusHold hold);
    bool isHolding() const { return holding_ != nullptr; }
    /// Puts a held thing down, as Enter would (nothing when none is held).
    void drop();

    // From the dispatcher.
    /// A key went down; true when the focus took it (the listeners then do not hear it).
    bool keyPressed(int keyCode);
    /// A real touch began: the ring hides, a held thing is put down.
    void touched();
    /// Queues the ring around the focused thing, when shown.
    void draw(Renderer& renderer);

private:
    std::vector<FocusThing> currentThings();
    const Node* focused_ = nullptr;  // compared only
    const Node* holding_ = nullptr;  // compared only
    const Node* scene_ = nullptr;    // the scene the state belongs to, compared only
    FocusHold hold_;
    bool shown_ = false;
    bool landed_ = false;  // the focus was just put on a screen's first (or preferred) thing
};

}  // namespace engine
