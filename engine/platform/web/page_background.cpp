#include "page_background.h"

#include <emscripten.h>

namespace engine::web {
namespace {

void (*gChanged)(bool) = nullptr;

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_background_watch, (), {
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
    let last = null;
    const check = () => {
        const sideways = coarse.matches && window.innerWidth > window.innerHeight;
        turn.hidden = !sideways;
        const background = document.hidden || sideways;
        if (background === last) return;
        last = background;
        _engine_web_background(background ? 1 : 0);
    };
    document.addEventListener('visibilitychange', check);
    window.addEventListener('resize', check);
    if (coarse.addEventListener) coarse.addEventListener('change', check);
    check();
});
// clang-format on

}  // namespace

void watchBackground(void (*changed)(bool background)) {
    gChanged = changed;
    js_background_watch();
}

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_background(int background) {
    if (engine::web::gChanged) engine::web::gChanged(background != 0);
}
