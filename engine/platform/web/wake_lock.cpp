/*
 * Passes the engine's wish for a lit screen to the browser, keeping that wish in Module.wakeLock
 * apart from the lock held, because a request is answered later: 'asking' bars a second request
 * meanwhile, and a lock granted after the wish has ended is released at once.
 */
#include "wake_lock.h"

#include <emscripten.h>

#include "engine/screen_awake.h"

namespace engine::web {
namespace {

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_keep_awake, (int on), {
    const lock = Module.wakeLock || (Module.wakeLock = { wanted: false, held: null });
    lock.wanted = !!on;
    if (!('wakeLock' in navigator)) return;
    const ask = () => {
        if (!lock.wanted || lock.held || document.visibilityState !== 'visible') return;
        lock.held = 'asking';
        navigator.wakeLock.request('screen').then(sentinel => {
            lock.held = sentinel;
            sentinel.addEventListener('release', () => { if (lock.held === sentinel) lock.held = null; });
            if (!lock.wanted) sentinel.release();
        }, error => {
            lock.held = null;
            console.info('the screen may dim: ' + error.message);
        });
    };
    if (!lock.watching) {
        // Added once only; ask reads the shared object, so the first call's listener also serves
        // later wishes.
        lock.watching = true;
        document.addEventListener('visibilitychange', ask);
    }
    if (on) ask();
    else if (lock.held && lock.held !== 'asking') lock.held.release();
});
// clang-format on

}  // namespace

void installWakeLock() {
    setScreenKeeper([](bool on) { js_keep_awake(on ? 1 : 0); });
}

}  // namespace engine::web
