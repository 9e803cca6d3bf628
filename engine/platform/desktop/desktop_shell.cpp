#include "desktop_shell.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/view.h"
#include "frame_plan.h"
#include "png_writer.h"
#include "render/gles/gles_graphics_device.h"
#include "sdl_mixer_audio.h"
#include "sdl_view.h"

namespace engine {

namespace {

// Taken while the program's statics are set up, just before main: the
// start-up time logged with the first frame counts from here.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

const char* kTag = "desktop";

void forceOpaque(std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

void installSettings(const std::string& dataDir) {
    FileUtils::getInstance()->setWritablePath(dataDir);
    SettingsStore::setInstance(openSqliteSettingsStore(dataDir));
}

// Unseeded desktop runs differ from run to run; tests and scripts pass --seed.
void seedFromOptions(const ShellOptions& options) {
    seedRandom(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));
}

bool isHeadlessVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

// The default window is a phone's height; on a smaller screen it shrinks,
// keeping its shape, so the whole game is visible.
void fitDefaultWindow(ShellOptions& options) {
    SDL_Rect usable{};
    if (options.windowGiven || isHeadlessVideoDriver() || SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const int room = usable.h - 48;  // title bar and a margin
    if (room <= 0 || options.windowHeight <= room) return;
    const float scale = static_cast<float>(room) / options.windowHeight;
    options.windowWidth = static_cast<int>(options.windowWidth * scale);
    options.windowHeight = room;
}

}  // namespace

int runDesktop(ShellOptions& options, const LaunchFunction& launch) {
    seedFromOptions(options);
    // Prefer EGL with the GLES library, which is also what the offscreen driver has.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOGE(kTag, "SDL does not start: %s", SDL_GetError());
        return 1;
    }
    fitDefaultWindow(options);
    RefPtr<SdlView> view(SdlView::create(options.demo ? "Nolva engine demo" : "Nolva Game", options.windowWidth,
                                         options.windowHeight));
    if (!view) {
        SDL_Quit();
        return 1;
    }
    view->release();  // create() handed over the first reference; the RefPtr keeps one
    Director* director = Director::getInstance();
    director->setOpenGLView(view.get());
    SdlView* viewPtr = view.get();
    setViewMaker([viewPtr](const std::string& title) -> View* {
        SDL_SetWindowTitle(viewPtr->window(), title.c_str());
        viewPtr->setTitle(title);
        // Makers hand back an autoreleased view, like a freshly made one.
        viewPtr->retain();
        viewPtr->autorelease();
        return viewPtr;
    });

    auto device = std::make_unique<GlesGraphicsDevice>();
    if (!device->init()) {
        director->setOpenGLView(nullptr);
        view.reset();
        SDL_Quit();
        return 1;
    }
    director->setGraphicsDevice(device.get());

    std::unique_ptr<AudioEngine> audio = createSdlMixerAudio();
    // Without a device the recording engine stays; the audio back end logged why.
    if (audio) AudioEngine::setInstance(audio.get());
    installSettings(options.dataDir);

    launch();
    FramePlan plan(options);
    plan.startDrivers();

    const bool paced = !isHeadlessVideoDriver();
    const float dt = static_cast<float>(director->getAnimationInterval());
    const uint64_t ticksPerSecond = SDL_GetPerformanceFrequency();

    std::vector<std::string> shots;
    std::vector<uint8_t> lastFrame;
    int lastW = 0, lastH = 0;
    const bool keepLastFrame = !options.screenshot.empty() && options.frames <= 0;
    uint64_t currentFrame = 0;
    view->setBeforeSwap([&] {
        bool lastWanted = keepLastFrame || (!options.screenshot.empty() && plan.isLastFrame(currentFrame));
        if (shots.empty() && !lastWanted) return;
        Size px = view->getFrameSize();
        std::vector<uint8_t> rgba;
        int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
        if (!device->readPixels(w, h, rgba)) {
            ENGINE_LOGE(kTag, "the frame cannot be read back");
            shots.clear();
            return;
        }
        forceOpaque(rgba);
        for (const auto& f : shots)
            if (writePng(f, w, h, rgba)) ENGINE_LOGI(kTag, "screenshot saved to %s", f.c_str());
        shots.clear();
        if (lastWanted) {
            lastFrame = std::move(rgba);
            lastW = w;
            lastH = h;
        }
    });

    int status = 0;
    bool quit = false, mouseDown = false, backgrounded = false;
    Application* app = Application::getInstance();
    for (uint64_t frame = 0; !quit; ++frame) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        EventDispatcher* events = director->getEventDispatcher();
        const float unit = view->pixelsPerWindowUnit();
        auto toDesign = [&](int x, int y) { return director->convertToDesign(Vec2(x * unit, y * unit)); };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                    else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !backgrounded) {
                        backgrounded = true;
                        if (app) app->applicationDidEnterBackground();
                    } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                               backgrounded) {
                        backgrounded = false;
                        if (app) app->applicationWillEnterForeground();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                        mouseDown = true;
                        events->dispatchTouchBegan(0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) events->dispatchTouchMoved(0, toDesign(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        events->dispatchTouchEnded(0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                        events->dispatchKeyPressed(KEY_BACK);
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        events->dispatchKeyReleased(KEY_BACK);
                    break;
                default: break;
            }
        }
        if (quit) break;

        currentFrame = frame;
        for (auto& f : plan.takeLate()) shots.push_back(f);
        for (auto& f : plan.beforeFrame(frame)) shots.push_back(f);
        uint64_t framesBefore = director->getTotalFrames();
        uint64_t presentsBefore = view->presentCount();
        director->mainLoop(dt);
        // Present here unless the director did; a stopped director drew nothing to show.
        if (director->getTotalFrames() != framesBefore && view->presentCount() == presentsBefore) view->present();
        if (frame == 0) {
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - kProgramStart;
            ENGINE_LOGI(kTag, "first frame shown %.1f ms after start", spent.count());
        }
        if (!shots.empty()) {
            ENGINE_LOGW(kTag, "frame %llu was not drawn; screenshot moved to the next one",
                        static_cast<unsigned long long>(frame));
        }
        if (plan.doneAfter(frame, status)) break;

        if (paced) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
            double left = dt - spent;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    if (!options.screenshot.empty()) {
        if (!lastFrame.empty() && writePng(options.screenshot, lastW, lastH, lastFrame))
            ENGINE_LOGI(kTag, "screenshot saved to %s", options.screenshot.c_str());
        else ENGINE_LOGE(kTag, "no frame was drawn for \"%s\"", options.screenshot.c_str());
    }

    // Scenes and textures go while the context is current; then the back ends.
    options.drivers.clear();
    view->setBeforeSwap(nullptr);
    setViewMaker(nullptr);
    Director::destroyInstance();
    SettingsStore::getInstance()->flush();
    AudioEngine::setInstance(nullptr);
    audio.reset();
    device.reset();
    view.reset();
    SDL_Quit();
    return status;
}

}  // namespace engine
