// One finger on the view, for real pointer devices: the desktop's mouse, the
// browser's mouse and touches, and the touches a Java host feeds. A touch
// that begins outside the view (on the bars around it) is dropped; the moves
// and the end of one begun inside are held at the view's edge; a press while
// a finger is down already is ignored. Touches reach the engine in design
// units. Scripts and tests inject their positions unchanged, without it.
#pragma once

#include "engine/math.h"

namespace engine {

class PointerInput {
public:
    /// How positions arrive: frame pixels of the director's view (origin top
    /// left, as windows report them), or design units (origin bottom left).
    enum class Space { FramePixels, DesignUnits };

    explicit PointerInput(Space space = Space::FramePixels) : space_(space) {}

    /// A press at `at`; false when it was dropped (outside the view, or a finger is down).
    bool down(const Vec2& at);
    /// False when no finger is down.
    bool move(const Vec2& at);
    /// The finger lifts; false when none was down.
    bool up(const Vec2& at);
    /// The system took the touch away (a browser's touchcancel); false when none was down.
    bool cancel(const Vec2& at);
    bool isDown() const { return down_; }

private:
    bool inside(const Vec2& at) const;
    /// `at` held at the view's edge, in design units.
    Vec2 toDesign(const Vec2& at) const;

    Space space_;
    bool down_ = false;
};

}  // namespace engine
