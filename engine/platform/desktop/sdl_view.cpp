/*
 * Opens an SDL window with an OpenGL ES 2.0 context and presents it to the engine as a View.
 * create() builds the window and the context first and constructs the object only when both exist,
 * so the other methods use window_ without a check. The setters hand the value to View before they
 * change the window. Sizes come in two units: window units in SDL's window calls and pixels in the
 * drawable ones.
 */
#include "sdl_view.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/log.h"

namespace engine {

namespace {

// Keeps the GL driver's libraries mapped until exit. The driver never frees
// some start-up memory; once it is unloaded the leak checker can no longer
// tell those blocks from ours.
void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD matches only libraries that are already mapped, and RTLD_NODELETE marks
            // those to stay; entries with an empty name, such as the main program, are skipped.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

SdlView* SdlView::create(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOGE("desktop", "SDL video does not start: %s", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        ENGINE_LOGE("desktop", "no window of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        ENGINE_LOGE("desktop", "no OpenGL ES 2.0 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Has to follow context creation, since the driver's libraries are mapped by then.
    pinLoadedLibraries();
    // Vsync where there is a display; the loop paces itself anyway.
    SDL_GL_SetSwapInterval(1);

    auto* view = new SdlView();
    view->window_ = window;
    view->context_ = context;
    // The View:: calls bypass the overrides: the window already has this title, and the overriding
    // setFrameSize would resize it to a pixel count.
    view->View::setTitle(title);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    view->View::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return view;
}

SdlView::~SdlView() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

Size SdlView::getFrameSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlView::setFrameSize(float width, float height) {
    View::setFrameSize(width, height);
    SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
}

void SdlView::setTitle(const std::string& title) {
    View::setTitle(title);
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlView::present() {
    if (beforeSwap_) beforeSwap_();
    SDL_GL_SwapWindow(window_);
    ++presents_;
}

float SdlView::pixelsPerWindowUnit() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window 400 units wide with an 800 pixel drawable gives 2.0; a width of 0 gives 1.0 instead
    // of a division by zero.
    return ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

}  // namespace engine
