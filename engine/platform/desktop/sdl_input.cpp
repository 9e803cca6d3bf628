#include "sdl_input.h"

#include <SDL.h>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/event.h"
#include "sdl_view.h"

namespace engine {

namespace {

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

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
        backgrounded_ = true;
        if (app) app->applicationDidEnterBackground();
    } else if ((event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_MAXIMIZED) && backgrounded_) {
        backgrounded_ = false;
        if (app) app->applicationWillEnterForeground();
    }
}

// A mouse is a finger on the screen: a press in the bars around the view
// touches nothing, and a finger that left the view is held at its edge.
void SdlInput::handle(const SDL_Event& e) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const float unit = view_.pixelsPerWindowUnit();
    auto pixels = [&](int x, int y) { return Vec2(x * unit, y * unit); };
    auto toDesign = [&](const Vec2& px) { return view_.convertToDesign(view_.clampToViewport(px)); };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window.event); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_ &&
                view_.isInViewport(pixels(e.button.x, e.button.y))) {
                fingerDown_ = true;
                events->dispatchTouchBegan(0, toDesign(pixels(e.button.x, e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) events->dispatchTouchMoved(0, toDesign(pixels(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                fingerDown_ = false;
                events->dispatchTouchEnded(0, toDesign(pixels(e.button.x, e.button.y)));
            }
            break;
        case SDL_KEYDOWN:
            if (isBackKey(e.key.keysym.sym) && !e.key.repeat) events->dispatchKeyPressed(KEY_BACK);
            break;
        case SDL_KEYUP:
            if (isBackKey(e.key.keysym.sym)) events->dispatchKeyReleased(KEY_BACK);
            break;
        default: break;
    }
}

}  // namespace engine
