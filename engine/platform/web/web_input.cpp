#include "web_input.h"

#include <emscripten/html5.h>

#include "engine/director.h"
#include "engine/event.h"
#include "key_table.h"
#include "pointer_input.h"

namespace engine::web {
namespace {

const PixelRatio* gRatio = nullptr;
PointerInput gFinger;
bool gMouseDown = false;  // the mouse is the finger
long gTouchId = -1;       // the touch point that is the finger, -1 for none

// The canvas fills the page, so page CSS pixels scale to frame pixels.
Vec2 toFrame(double clientX, double clientY) {
    return Vec2(static_cast<float>(clientX * gRatio->x), static_cast<float>(clientY * gRatio->y));
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    const Vec2 at = toFrame(e->clientX, e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: gMouseDown = gFinger.down(at); return gMouseDown;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: return gMouseDown && gFinger.move(at);
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!gMouseDown) return EM_FALSE;
            gMouseDown = false;
            return gFinger.up(at);
        default: return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 at = toFrame(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (gFinger.down(at)) gTouchId = t.identifier;
        } else if (t.identifier == gTouchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                gFinger.move(at);
            } else {
                gTouchId = -1;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                    gFinger.up(at);
                else
                    gFinger.cancel(at);
            }
        }
    }
    // Taken by the game: no scrolling, zooming or emulated mouse events.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const int code = keyCodeForName(e->key, e->ctrlKey || e->metaKey);
    if (code == KEY_NONE) return EM_FALSE;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) events->dispatchKeyPressed(code);
    } else {
        events->dispatchKeyReleased(code);
    }
    return EM_TRUE;  // taken: Backspace does not leave the page, Ctrl+Z undoes nothing of the browser's
}

void setCallbacks(bool on) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Presses anywhere on the page (bars included, then dropped); moves and
    // releases on the window so a drag that leaves the view still ends.
    emscripten_set_mousedown_callback(window, nullptr, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_touchstart_callback(window, nullptr, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchmove_callback(window, nullptr, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchend_callback(window, nullptr, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(window, nullptr, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
}

}  // namespace

void installInput(const PixelRatio* ratio) {
    gRatio = ratio;
    setCallbacks(true);
}

void removeInput() { setCallbacks(false); }

}  // namespace engine::web
