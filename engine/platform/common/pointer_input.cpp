/*
 * Turns one pointer's presses, moves and releases into touch events with the fixed id 0. down
 * opens a touch, and move, up and cancel do nothing without one, so a begin goes out before any
 * move or end. down_ is changed before the event is dispatched, so a handler that calls back in
 * sees the new state.
 */
#include "pointer_input.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/view.h"

namespace engine {

namespace {

EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

bool PointerInput::inside(const Vec2& at) const {
    Director* director = Director::getInstance();
    if (space_ == Space::DesignUnits) {
        const Size win = director->getWinSize();
        return at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height;
    }
    const View* view = director->getOpenGLView();
    return !view || view->isInViewport(at);
}

Vec2 PointerInput::toDesign(const Vec2& at) const {
    Director* director = Director::getInstance();
    if (space_ == Space::DesignUnits) {
        const Size win = director->getWinSize();
        // With a window 400 wide, a drag to x = 450 is reported at 400, while a press there is
        // dropped by inside.
        return {std::clamp(at.x, 0.0f, win.width), std::clamp(at.y, 0.0f, win.height)};
    }
    const View* view = director->getOpenGLView();
    // Without a view nothing is clamped here, and the director converts the position.
    return view ? view->convertToDesign(view->clampToViewport(at)) : director->convertToDesign(at);
}

bool PointerInput::down(const Vec2& at) {
    if (down_ || !inside(at)) return false;
    down_ = true;
    events()->dispatchTouchBegan(0, toDesign(at));
    return true;
}

bool PointerInput::move(const Vec2& at) {
    if (!down_) return false;
    events()->dispatchTouchMoved(0, toDesign(at));
    return true;
}

bool PointerInput::up(const Vec2& at) {
    if (!down_) return false;
    down_ = false;
    events()->dispatchTouchEnded(0, toDesign(at));
    return true;
}

bool PointerInput::cancel(const Vec2& at) {
    if (!down_) return false;
    down_ = false;
    events()->dispatchTouchCancelled(0, toDesign(at));
    return true;
}

}  // namespace engine
