#include "desktop_shell.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <string>

#include "assets/image_prefetch.h"
#include "data_dir.h"
#include "desktop_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frame_capture.h"
#include "frame_plan.h"
#include "qrencode_encoder.h"
#include "render/gles/gles_graphics_device.h"
#include "sdl_clipboard.h"
#include "sdl_input.h"
#include "sdl_view.h"
#include "shell_skeleton.h"
#include "start_failure.h"
#include "window_icon.h"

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

// The window with its context and device, or false (logged); the store, once
// it is open and checked.
bool openWindow(const AppDescription& app, const ShellOptions& options,
                std::future<std::unique_ptr<SettingsStore>>& store, ShellBackEnds& backEnds) {
    SdlView* view = SdlView::create(app.title, options.windowWidth, options.windowHeight);
    if (!view) return false;
    setWindowIcon(view->window(), app.name);
    backEnds.view = RefPtr<View>(view);
    view->release();  // create() handed over the first reference; the RefPtr keeps one
    auto device = std::make_unique<GlesGraphicsDevice>();
    if (!device->init()) return false;
    backEnds.device = std::move(device);
    // Sound starts once the first frame is up; until then a recording engine keeps the calls.
    backEnds.audio = std::make_unique<RecordingAudioEngine>();
    backEnds.stopAudio = stopDesktopAudio;
    backEnds.writablePath = options.dataDir;
    backEnds.store = store.get();
    backEnds.clipboard = std::make_unique<SdlClipboard>();
    backEnds.qrEncoder = std::make_unique<QrencodeEncoder>();
    return true;
}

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

int runFrames(ShellSkeleton& skeleton, ShellOptions& options) {
    Director* director = Director::getInstance();
    auto& view = static_cast<SdlView&>(skeleton.view());
    FramePlan plan(options);
    plan.startDrivers();
    FrameCapture capture(view, static_cast<GlesGraphicsDevice&>(skeleton.device()), options.screenshot,
                         options.frames <= 0);
    SdlInput input(view);
    const bool paced = !isHeadlessVideoDriver();
    const float dt = static_cast<float>(director->getAnimationInterval());
    int status = 0;
    for (uint64_t frame = 0;; ++frame) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        if (!input.pump()) {
            status = plan.endedFromOutside(frame);
            break;
        }
        capture.want(plan.takeLate());
        capture.want(plan.beforeFrame(frame));
        if (plan.isLastFrame(frame)) capture.wantLast();
        runFrame(director, view, dt);
        if (frame == 0) {
            logFirstFrame();
            startDesktopAudio();
        }
        if (capture.pending())
            ENGINE_LOGW(kTag, "frame %llu was not drawn; screenshot moved to the next one",
                        static_cast<unsigned long long>(frame));
        if (capture.takeFailed()) plan.screenshotFailed();
        if (plan.doneAfter(frame, status)) break;
        if (paced) pace(frameStart, dt);
    }
    if (!capture.writeLast() && status == 0) status = 1;
    options.drivers.clear();
    return status;
}

}  // namespace

int runDesktop(const AppDescription& app, ShellOptions& options) {
    // Before anything else: a second copy touches nothing.
    auto lock = std::make_unique<DataDirLock>(options.dataDir);
    if (!lock->held()) {
        ENGINE_LOGE(kTag, "%s", lock->error().c_str());
        showStartFailure(options, app.title, app.title + " is not started: " + lock->error() + ".");
        return lock->exitStatus();
    }
    seedFromOptions(options);
    // Prefer EGL with the GLES library, which is also what the offscreen driver has.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Signals are the shell's (stop_request.h): SDL would turn them into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOGE(kTag, "SDL does not start: %s", SDL_GetError());
        showStartFailure(options, app.title, app.title + " cannot start: " + SDL_GetError());
        return 1;
    }
    fitDefaultWindow(options);
    // The first screen's images decode, and the store opens and checks its
    // file, while the window and context are made. The store is taken before
    // the game launches: the game always finds it open and checked.
    if (!app.assetRoot.empty()) FileUtils::setAssetRoot(app.assetRoot);
    prefetchImages(app.firstImages);
    auto store = std::async(std::launch::async, openSqliteSettingsStore, options.dataDir);
    int status = 1;
    ShellBackEnds backEnds;
    backEnds.lock = std::move(lock);
    if (openWindow(app, options, store, backEnds)) {
        ShellSkeleton skeleton(std::move(backEnds));
        if (skeleton.launch(app))
            status = runFrames(skeleton, options);
        else
            showStartFailure(options, app.title, app.title + " did not start: the game could not be set up.");
        const int lost = skeleton.tearDown();
        if (status == 0) status = lost;
    } else {
        showStartFailure(options, app.title, app.title + " cannot open its window: " + SDL_GetError());
        // The store closes before the lock goes with backEnds: no second copy meets it open.
        if (store.valid()) store.get().reset();
        dropPrefetchedImages();
    }
    // Not SDL_Quit: sound stays open until the process ends (see desktop_audio.h).
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

}  // namespace engine
