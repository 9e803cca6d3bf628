#include "desktop_shell.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "app_launch.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/view.h"
#include "frame_capture.h"
#include "frame_plan.h"
#include "render/gles/gles_graphics_device.h"
#include "sdl_input.h"
#include "sdl_mixer_audio.h"
#include "sdl_view.h"

namespace engine {

namespace {

// Taken while the program's statics are set up, just before main: the
// start-up time logged with the first frame counts from here.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

const char* kTag = "desktop";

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

// The window and its GL context, made the director's view; a later
// createView (the game asking for its own view) gets this one, retitled.
RefPtr<SdlView> openView(const std::string& title, const ShellOptions& options) {
    RefPtr<SdlView> view(SdlView::create(title, options.windowWidth, options.windowHeight));
    if (!view) return view;
    view->release();  // create() handed over the first reference; the RefPtr keeps one
    Director::getInstance()->setOpenGLView(view.get());
    SdlView* viewPtr = view.get();
    setViewMaker([viewPtr](const std::string& title) -> View* {
        SDL_SetWindowTitle(viewPtr->window(), title.c_str());
        viewPtr->setTitle(title);
        // Makers hand back an autoreleased view, like a freshly made one.
        viewPtr->retain();
        viewPtr->autorelease();
        return viewPtr;
    });
    return view;
}

// Everything the window loop owns, torn down in the order the back ends need.
struct DesktopBackEnds {
    RefPtr<SdlView> view;
    std::unique_ptr<GlesGraphicsDevice> device;
    std::unique_ptr<AudioEngine> audio;

    bool install(const AppDescription& app, const ShellOptions& options) {
        view = openView(app.title, options);
        if (!view) return false;
        device = std::make_unique<GlesGraphicsDevice>();
        if (!device->init()) return false;
        Director::getInstance()->setGraphicsDevice(device.get());
        audio = createSdlMixerAudio();
        // Without a device the recording engine stays; the audio back end logged why.
        if (audio) AudioEngine::setInstance(audio.get());
        FileUtils::getInstance()->setWritablePath(options.dataDir);
        SettingsStore::setInstance(openSqliteSettingsStore(options.dataDir));
        return true;
    }

    // Scenes and textures go while the context is current; then the
    // application the start entry made, then the back ends.
    ~DesktopBackEnds() {
        setViewMaker(nullptr);
        Director::destroyInstance();
        delete Application::getInstance();
        if (SettingsStore* store = SettingsStore::getInstance()) store->flush();
        AudioEngine::setInstance(nullptr);
        audio.reset();
        device.reset();
        view.reset();
        SDL_Quit();
    }
};

void logFirstFrame() {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - kProgramStart;
    ENGINE_LOGI(kTag, "first frame shown %.1f ms after start", spent.count());
}

// Runs one frame; presents it unless the director did (a stopped director drew nothing to show).
void runFrame(Director* director, SdlView& view, float dt) {
    const uint64_t framesBefore = director->getTotalFrames();
    const uint64_t presentsBefore = view.presentCount();
    director->mainLoop(dt);
    if (director->getTotalFrames() != framesBefore && view.presentCount() == presentsBefore) view.present();
}

// Sleeps what is left of the frame where a display shows it.
void pace(uint64_t frameStart, float dt) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
    const double left = dt - spent;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000));
}

int runFrames(DesktopBackEnds& backEnds, ShellOptions& options) {
    Director* director = Director::getInstance();
    SdlView& view = *backEnds.view;
    FramePlan plan(options);
    plan.startDrivers();
    FrameCapture capture(view, *backEnds.device, options.screenshot, options.frames <= 0);
    SdlInput input(view);
    const bool paced = !isHeadlessVideoDriver();
    const float dt = static_cast<float>(director->getAnimationInterval());
    int status = 0;
    for (uint64_t frame = 0;; ++frame) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        if (!input.pump()) break;
        capture.want(plan.takeLate());
        capture.want(plan.beforeFrame(frame));
        if (plan.isLastFrame(frame)) capture.wantLast();
        runFrame(director, view, dt);
        if (frame == 0) logFirstFrame();
        if (capture.pending())
            ENGINE_LOGW(kTag, "frame %llu was not drawn; screenshot moved to the next one",
                        static_cast<unsigned long long>(frame));
        if (plan.doneAfter(frame, status)) break;
        if (paced) pace(frameStart, dt);
    }
    if (!capture.writeLast() && status == 0) status = 1;
    options.drivers.clear();
    return status;
}

}  // namespace

int runDesktop(const AppDescription& app, ShellOptions& options) {
    seedFromOptions(options);
    // Prefer EGL with the GLES library, which is also what the offscreen driver has.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOGE(kTag, "SDL does not start: %s", SDL_GetError());
        return 1;
    }
    fitDefaultWindow(options);
    DesktopBackEnds backEnds;
    if (!backEnds.install(app, options)) return 1;
    if (!launchApp(app)) return 1;
    return runFrames(backEnds, options);
}

}  // namespace engine
