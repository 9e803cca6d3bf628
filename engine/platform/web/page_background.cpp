/*
 * Reports when the page enters or leaves the background, and holds a start back until a touch
 * device is upright. Both entry points first set up the overlay state they share on Module, then
 * store one C callback and run their script. Browser events reach that callback through the
 * exported functions at the bottom. A later call replaces the callback stored before.
 */
#include "page_background.h"

#include <emscripten.h>

namespace engine::web {
namespace {

void (*gChanged)(bool) = nullptr;
void (*gUpright)() = nullptr;

// The page's "#turn" overlay (made when the page has none) and whether a
// touch device is held sideways; shared by the two watchers below.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_background_init, (), {
    if (Module.pageBackground) return;
    let turn = document.getElementById('turn');
    if (!turn) {
        turn = document.createElement('div');
        turn.id = 'turn';
        turn.hidden = true;
        const phone = document.createElement('div');
        const line = document.createElement('p');
        line.textContent = 'Turn your phone upright to play.';
        turn.append(phone, line);
        document.body.appendChild(turn);
    }
    const coarse = window.matchMedia('(pointer: coarse)');
    Module.pageBackground = {
        coarse: coarse,
        sideways: () => {
            const sideways = coarse.matches && window.innerWidth > window.innerHeight;
            turn.hidden = !sideways;
            return sideways;
        },
    };
});
// Because `last` starts as null, the first check reports whatever the state is; after that only
// changes are reported. Hiding a page that is already sideways leaves the value true, so no second
// call is made.
EM_JS(void, js_background_watch, (), {
    const b = Module.pageBackground;
    let last = null;
    const check = () => {
        const background = b.sideways() || document.hidden;
        if (background === last) return;
        last = background;
        _engine_web_background(background ? 1 : 0);
    };
    document.addEventListener('visibilitychange', check);
    window.addEventListener('resize', check);
    if (b.coarse.addEventListener) b.coarse.addEventListener('change', check);
    check();
});
// The listener removes itself before calling back, so it reports once: for instance when a touch
// device's window goes from 800x400 to 400x800.
EM_JS(int, js_background_when_upright, (), {
    const b = Module.pageBackground;
    if (!b.sideways()) return 1;
    const check = () => {
        if (b.sideways()) return;
        window.removeEventListener('resize', check);
        _engine_web_upright();
    };
    window.addEventListener('resize', check);
    return 0;
});
// clang-format on

}  // namespace

void whenUpright(void (*then)()) {
    js_background_init();
    gUpright = then;
    if (js_background_when_upright()) then();
}

void watchBackground(void (*changed)(bool background)) {
    js_background_init();
    gChanged = changed;
    // The callback has to be stored by now, since the watcher reports the current state before it
    // returns.
    js_background_watch();
}

}  // namespace engine::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_background(int background) {
    if (engine::web::gChanged) engine::web::gChanged(background != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_web_upright() {
    if (engine::web::gUpright) engine::web::gUpright();
}
}
