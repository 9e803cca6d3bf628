#include "web_input.h"

#include <emscripten/html5.h>

#include <string_view>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/view.h"

namespace engine::web {
namespace {

const PixelRatio* gRatio = nullptr;
bool gMouseDown = false;
long gTouchId = -1;  // the finger that is the touch, -1 for none

// The canvas fills the page, so page CSS pixels scale to frame pixels.
Vec2 toFrame(double clientX, double clientY) {
    return Vec2(static_cast<float>(clientX * gRatio->x), static_cast<float>(clientY * gRatio->y));
}

View* view() { return Director::getInstance()->getOpenGLView(); }

bool inside(double clientX, double clientY) { return view() && view()->isInViewport(toFrame(clientX, clientY)); }

// Page CSS pixels to design units, held at the view's edge.
Vec2 toDesign(double clientX, double clientY) {
    const Vec2 frame = view() ? view()->clampToViewport(toFrame(clientX, clientY)) : toFrame(clientX, clientY);
    return Director::getInstance()->convertToDesign(frame);
}

EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (gMouseDown || gTouchId >= 0 || !inside(e->clientX, e->clientY)) return EM_FALSE;
            gMouseDown = true;
            events()->dispatchTouchBegan(0, toDesign(e->clientX, e->clientY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!gMouseDown) return EM_FALSE;
            events()->dispatchTouchMoved(0, toDesign(e->clientX, e->clientY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!gMouseDown) return EM_FALSE;
            gMouseDown = false;
            events()->dispatchTouchEnded(0, toDesign(e->clientX, e->clientY));
            return EM_TRUE;
        default: return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (gTouchId >= 0 || gMouseDown || !inside(t.clientX, t.clientY)) continue;
            gTouchId = t.identifier;
            events()->dispatchTouchBegan(0, toDesign(t.clientX, t.clientY));
        } else if (t.identifier == gTouchId) {
            const Vec2 at = toDesign(t.clientX, t.clientY);
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                events()->dispatchTouchMoved(0, at);
            } else {
                gTouchId = -1;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                    events()->dispatchTouchEnded(0, at);
                else
                    events()->dispatchTouchCancelled(0, at);
            }
        }
    }
    // Taken by the game: no scrolling, zooming or emulated mouse events.
    return EM_TRUE;
}

bool isBackKey(const EmscriptenKeyboardEvent* e) {
    const std::string_view key = e->key;
    return key == "Escape" || key == "Backspace";
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!isBackKey(e)) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) events()->dispatchKeyPressed(KEY_BACK);
    } else {
        events()->dispatchKeyReleased(KEY_BACK);
    }
    return EM_TRUE;  // Backspace does not leave the page
}

}  // namespace

void installInput(const PixelRatio* ratio) {
    gRatio = ratio;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Presses anywhere on the page (bars included, then dropped); moves and
    // releases on the window so a drag that leaves the view still ends.
    emscripten_set_mousedown_callback(window, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(window, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(window, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(window, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(window, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, onKey);
}

}  // namespace engine::web
