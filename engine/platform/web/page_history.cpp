/*
 * Turns the browser's back navigation into a key press by means of one pushed history entry. Two
 * flags in Module.backEntry steer both scripts: `pushed` says the entry is in place, and `ended`
 * stops further pushes and back keys.
 */
#include "page_history.h"

#include <emscripten.h>

#include "web_input.h"

namespace engine::web {
namespace {

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_history_keep, (), {
    const h = Module.backEntry = { pushed: false, ended: false };
    const push = () => {
        if (h.pushed || h.ended) return;
        history.pushState({ backEntry: true }, "");
        h.pushed = true;
    };
    const activated = () => {
        push();
        for (const type of ['pointerup', 'keydown']) window.removeEventListener(type, activated, true);
    };
    for (const type of ['pointerup', 'keydown']) window.addEventListener(type, activated, true);
    window.addEventListener('popstate', () => {
        if (h.ended || !h.pushed) return;
        h.pushed = false;
        push();
        _engine_web_back();
    });
});
// `ended` is set before history.back(), so the popstate it causes sends no back key. With no entry
// pushed, going back would leave the page, so that step is skipped.
EM_JS(void, js_history_drop, (), {
    const h = Module.backEntry;
    if (!h || h.ended) return;
    h.ended = true;
    if (h.pushed) history.back();
});
// clang-format on

}  // namespace

void keepBackEntry() { js_history_keep(); }

void dropBackEntry() { js_history_drop(); }

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_back() { engine::web::sendBackKey(); }
