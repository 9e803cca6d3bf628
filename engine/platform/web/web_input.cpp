#include "web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/director.h"
#include "engine/event.h"
#include "key_table.h"
#include "pointer_input.h"

namespace engine::web {
namespace {

enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

const PixelRatio* gRatio = nullptr;
PointerInput gFinger;
Vec2 gLastAt;  // where the finger was last, for taking it away
bool gHeld = false;
HeldKeys gKeys;

// The listeners on the window; a press counts only on the canvas itself.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_input_listen, (int on), {
    const input = Module.pointerInput = Module.pointerInput || { finger: -1, handlers: null };
    if (input.handlers) {
        for (const listener of input.handlers) window.removeEventListener(listener[0], listener[1]);
        input.handlers = null;
        input.finger = -1;
    }
    if (!on) return;
    const send = (kind, e) => _engine_web_pointer(kind, e.clientX, e.clientY);
    input.handlers = [
        ['pointerdown', e => {
            if (input.finger !== -1 || e.target !== Module.canvas || (e.pointerType === 'mouse' && e.button !== 0)) return;
            Module.playerActive = true;
            if (send(0, e)) input.finger = e.pointerId;
        }],
        ['pointermove', e => { if (e.pointerId === input.finger) send(1, e); }],
        ['pointerup', e => { if (e.pointerId === input.finger) { input.finger = -1; send(2, e); } }],
        ['pointercancel', e => { if (e.pointerId === input.finger) { input.finger = -1; send(3, e); } }],
    ];
    for (const listener of input.handlers) window.addEventListener(listener[0], listener[1]);
});
EM_JS(void, js_input_forget_finger, (), { if (Module.pointerInput) Module.pointerInput.finger = -1; });
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_input_player_active, (), { Module.playerActive = true; });
// clang-format on

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool command = e->ctrlKey || e->metaKey;
    const int code = type == EMSCRIPTEN_EVENT_KEYDOWN ? gKeys.pressed(e->key, command, e->shiftKey)
                                                      : gKeys.released(e->key, command, e->shiftKey);
    if (code == KEY_NONE) return EM_FALSE;
    js_input_player_active();
    if (gHeld) return EM_TRUE;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat || keyRepeats(code)) events->dispatchKeyPressed(code);
    } else {
        events->dispatchKeyReleased(code);
    }
    return EM_TRUE;  // taken: Backspace does not leave the page, Ctrl+Z undoes nothing of the browser's
}

void setKeyCallbacks(bool on) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
}

}  // namespace

void installInput(const PixelRatio* ratio) {
    gRatio = ratio;
    js_input_listen(1);
    setKeyCallbacks(true);
}

void removeInput() {
    js_input_listen(0);
    setKeyCallbacks(false);
    if (gFinger.isDown()) gFinger.cancel(gLastAt);
}

void holdInput(bool held) {
    gHeld = held;
    if (held && gFinger.isDown()) {
        gFinger.cancel(gLastAt);
        js_input_forget_finger();
    }
}

void sendBackKey() {
    if (gHeld) return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->dispatchKeyPressed(KEY_BACK);
    events->dispatchKeyReleased(KEY_BACK);
}

}  // namespace engine::web

// A pointer event of the page in CSS pixels (the canvas fills the page);
// for a press, whether the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int engine_web_pointer(int kind, double clientX, double clientY) {
    using namespace engine::web;
    const engine::Vec2 at(static_cast<float>(clientX * gRatio->x), static_cast<float>(clientY * gRatio->y));
    gLastAt = at;
    switch (kind) {
        case kDown: return !gHeld && gFinger.down(at);
        case kMove: return gFinger.move(at);
        case kUp: return gFinger.up(at);
        default: return gFinger.cancel(at);
    }
}
