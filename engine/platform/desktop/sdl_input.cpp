/*
 * Drains SDL's event queue and turns the events into finger, key and application calls. pump hands
 * each event to handle, which leaves window events to handleWindowEvent. Nothing here clears the
 * quit flag, so once it is set every later pump returns false too.
 */
#include "sdl_input.h"

#include <SDL.h>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/event.h"
#include "key_table.h"
#include "sdl_view.h"

namespace engine {

namespace {

bool commandHeld(const SDL_KeyboardEvent& key) { return (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0; }
bool shiftHeld(const SDL_KeyboardEvent& key) { return (key.keysym.mod & KMOD_SHIFT) != 0; }

}  // namespace

bool SdlInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !quit_;
}

void SdlInput::handleWindowEvent(uint8_t event) {
    Application* app = Application::getInstance();
    if (event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
    } else if (event == SDL_WINDOWEVENT_MINIMIZED && !backgrounded_) {
        // The flag lets one minimise through until the window is back, and it changes even when
        // there is no Application to tell.
        backgrounded_ = true;
        if (app) app->applicationDidEnterBackground();
    } else if ((event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_MAXIMIZED) && backgrounded_) {
        // Maximising counts as coming back too, but only after a minimise.
        backgrounded_ = false;
        if (app) app->applicationWillEnterForeground();
    }
}

void SdlInput::handle(const SDL_Event& e) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Mouse events come in window coordinates; the view counts drawable pixels.
    const float unit = view_.pixelsPerWindowUnit();
    // At 2 pixels per window unit, a click at (100, 50) becomes (200, 100).
    auto pixels = [&](int x, int y) { return Vec2(x * unit, y * unit); };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window.event); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) finger_.down(pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION: finger_.move(pixels(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) finger_.up(pixels(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
            // The held keys hear of auto-repeats as well; the repeat test comes after and only
            // decides whether the press is dispatched.
            if (const int code = keys_.pressed(SDL_GetKeyName(e.key.keysym.sym), commandHeld(e.key), shiftHeld(e.key));
                code != KEY_NONE && (!e.key.repeat || keyRepeats(code)))
                events->dispatchKeyPressed(code);
            break;
        case SDL_KEYUP:
            if (const int code = keys_.released(SDL_GetKeyName(e.key.keysym.sym), commandHeld(e.key), shiftHeld(e.key));
                code != KEY_NONE)
                events->dispatchKeyReleased(code);
            break;
        default: break;
    }
}

}  // namespace engine
