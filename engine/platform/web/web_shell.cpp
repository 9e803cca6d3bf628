#include "web_shell.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/motion.h"
#include "engine/random.h"
#include "engine/running_page.h"
#include "engine/screen_awake.h"
#include "engine/settings.h"
#include "engine/view.h"
#include "frame_plan.h"
#include "local_storage_settings.h"
#include "page_address.h"
#include "page_background.h"
#include "page_files.h"
#include "page_history.h"
#include "page_motion.h"
#include "page_notice.h"
#include "render/gles/gles_graphics_device.h"
#include "shell_options.h"
#include "shell_skeleton.h"
#include "staged_arrival.h"
#include "wake_lock.h"
#include "web_audio.h"
#include "web_clipboard.h"
#include "web_input.h"

namespace engine::web {
namespace {

const char* kTag = "web";
const char* kCanvas = "#canvas";

struct Shell {
    AppDescription app;
    ShellOptions options;            // the game's options from the page's address
    std::string refused;             // why the address's options were left out, for the console
    std::string refusedWords;        // the same for the player
    StagedArrival* files = nullptr;  // the page's stages; null: every file there
    std::unique_ptr<ShellSkeleton> skeleton;
    std::unique_ptr<FramePlan> plan;
    View* view = nullptr;  // the skeleton's, while the game runs
    PixelRatio ratio;
    bool background = false;
    bool firstFrameShown = false;
    double busyMs = 0;  // spent in the game's frames (update and GL calls), for measurements
};

Shell& shell() {
    static Shell s;
    return s;
}

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_set_title, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

// The page's console in place of stderr, at the line's own priority.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_log, (int priority, const char* tag, const char* line), {
    const text = "VDIWE"[Math.min(Math.max(priority - 2, 0), 4)] + "/" + UTF8ToString(tag) + ": " + UTF8ToString(line);
    if (priority >= 6) console.error(text);
    else if (priority === 5) console.warn(text);
    else if (priority === 4) console.info(text);
    else console.debug(text);
});
// clang-format on

// "?log=debug" (or verbose, warn, error) plays the part of ENGINE_LOG on the desktop.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_query_log_level, (), {
    const level = new URLSearchParams(location.search).get("log");
    return { verbose: 2, debug: 3, info: 4, warn: 5, error: 6 }[level] || 0;
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(double, js_window_width, (), { return window.innerWidth; });
// clang-format on
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(double, js_window_height, (), { return window.innerHeight; });
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_place_canvas, (double x, double y, double w, double h), {
    const s = Module.canvas.style;
    s.position = 'absolute';
    s.left = x + 'px';
    s.top = y + 'px';
    s.width = w + 'px';
    s.height = h + 'px';
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_export_frame, (double frames, int first, double busyMs), {
    Module.frames = frames;
    Module.busyMs = busyMs;
    if (first) Module.firstFrameMs = performance.now();
    if (first || frames % 60 === 0) Module.heapBytes = HEAP8.length;
    if (first && Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, js_hide_canvas, (), { Module.canvas.hidden = true; });
// clang-format on

// Asks for the lock `name`; calls engine_web_lock_granted once it is held.
// Without Web Locks (an old browser, or no secure context) the game starts at once.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_request_lock, (const char* nameText), {
    const name = UTF8ToString(nameText);
    const hold = lock => { _engine_web_lock_granted(); return new Promise(() => {}); };
    if (!navigator.locks) {
        // Expected where the page is no secure context (served over a network address).
        if (window.isSecureContext) console.warn('no Web Locks in this browser: two tabs could both save progress');
        else console.info('no Web Locks in a page that is no secure context: two tabs could both save progress');
        _engine_web_lock_granted();
        return;
    }
    navigator.locks.request(name, { ifAvailable: true }, lock => {
        if (lock) return hold(lock);
        Module.lockBusy = true;
        _engine_web_show_busy();
        navigator.locks.request(name, lock => { Module.lockBusy = false; return hold(lock); });
    });
});
// clang-format on

// The view's place on the page in CSS pixels and the design size, for tests.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_export_view, (double x, double y, double w, double h, double designW, double designH), {
    Module.viewRect = { x: x, y: y, width: w, height: h };
    Module.designSize = { width: designW, height: designH };
});
// clang-format on

// The canvas fills the window at the device's pixel ratio; the view places
// the game in it (between 3:4 and 9:21, bars outside) and rescales it on a resize.
void layOut() {
    Shell& s = shell();
    const double w = js_window_width(), h = js_window_height();
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    js_place_canvas(0, 0, w, h);
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    s.ratio.x = w > 0 ? pw / w : 1;
    s.ratio.y = h > 0 ? ph / h : 1;
    if (!s.view) return;
    s.view->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    const Rect v = s.view->getViewportRect();
    const Size design = s.view->getDesignResolutionSize();
    js_export_view(v.origin.x / s.ratio.x, v.origin.y / s.ratio.y, v.size.width / s.ratio.x, v.size.height / s.ratio.y,
                   design.width, design.height);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    layOut();
    return EM_FALSE;
}

void onBackground(bool background) {
    Shell& s = shell();
    Application* app = Application::getInstance();
    if (background == s.background) return;
    s.background = background;
    if (!app) return;
    if (background)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

EM_BOOL onContextLost(int, const void*, void*) {
    showNotice("The graphics context was lost. Your progress is kept.", NoticeButton::Reload, "Reload", true);
    emscripten_cancel_main_loop();
    return EM_TRUE;
}

// The game has ended (the player left it): the same teardown as every shell's.
void end() {
    Shell& s = shell();
    emscripten_cancel_main_loop();
    removeInput();
    keepScreenOn(false);
    s.plan.reset();
    s.options.drivers.clear();
    s.view = nullptr;
    const int status = s.skeleton ? s.skeleton->tearDown() : 0;
    s.skeleton.reset();
    // One clean screen in the game's place, and the back button leaves the page again.
    dropBackEntry();
    js_hide_canvas();
    const std::string text =
        status == 0 ? s.app.title + " has closed." : s.app.title + " has closed, and progress could not be saved.";
    showNotice(text, NoticeButton::Reload, "Play again", true);
}

void frame() {
    Shell& s = shell();
    Director* director = Director::getInstance();
    if (director->isEnded()) return end();
    const uint64_t before = director->getTotalFrames();
    const double start = emscripten_get_now();
    if (s.files) s.files->runArrived();
    for (const std::string& file : s.plan->beforeFrame(before))
        ENGINE_LOGW(kTag, "no screenshot \"%s\" in a page", file.c_str());
    director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    if (director->getTotalFrames() == before) return;  // stopped: nothing was drawn
    s.busyMs += emscripten_get_now() - start;
    const bool first = !s.firstFrameShown;
    s.firstFrameShown = true;
    js_export_frame(static_cast<double>(director->getTotalFrames()), first ? 1 : 0, s.busyMs);
    if (first) ENGINE_LOGI(kTag, "first frame drawn %.0f ms after the page started loading", emscripten_get_now());
}

bool createContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) return false;
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    return true;
}

// The page's view: its title is the document's.
class PageView : public View {
public:
    void setTitle(const std::string& title) override {
        View::setTitle(title);
        js_set_title(title.c_str());
    }
};

// The back ends of a page, or false (the notice says why).
bool makeBackEnds(ShellBackEnds& backEnds) {
    Shell& s = shell();
    if (!createContext()) {
        showNotice("This browser cannot draw the game: WebGL is switched off or missing.", NoticeButton::None, "",
                   true);
        ENGINE_LOGE(kTag, "no WebGL context");
        return false;
    }
    auto device = std::make_unique<GlesGraphicsDevice>();
    if (!device->init()) {
        showNotice("This browser cannot draw the game.", NoticeButton::None, "", true);
        return false;
    }
    // The browser queues frames itself; a GL error check every five seconds.
    device->setFrameChecks(false, 300);
    backEnds.device = std::move(device);
    backEnds.view = RefPtr<View>(new PageView());
    backEnds.view->release();  // the RefPtr keeps the one reference
    backEnds.view->setTitle(s.app.title);
    backEnds.audio = createWebAudio();
    // Files the game writes besides its settings live for this visit only.
    backEnds.writablePath = "/" + s.app.dataFolderName;
    mkdir(backEnds.writablePath.c_str(), 0700);
    backEnds.store = openLocalStorageSettings(s.app.dataFolderName);
    backEnds.clipboard = std::make_unique<WebClipboard>();
    return true;
}

// The start in tasks of their own (the back ends, the game's launch): on a
// slow phone each takes a long moment, and the page answers in between.
void launchGame(void*);

void launch() {
    Shell& s = shell();
    seedRandom(static_cast<long>(std::time(nullptr)));
    if (pageAsksLessMotion()) setReducedMotion(true);
    layOut();
    ShellBackEnds backEnds;
    if (!makeBackEnds(backEnds)) return;
    s.skeleton = std::make_unique<ShellSkeleton>(std::move(backEnds));
    s.view = &s.skeleton->view();
    whenFirstStageThere([] { emscripten_async_call(launchGame, nullptr, 0); });
}

void launchGame(void*) {
    Shell& s = shell();
    layOut();
    if (!s.skeleton->launch(s.app)) {
        showNotice(s.app.title + " could not start.", NoticeButton::Reload, "Try again", true);
        return;
    }
    layOut();  // the design size is fixed now
    s.plan = std::make_unique<FramePlan>(s.options);
    s.plan->startDrivers();

    installInput(&s.ratio);
    installWakeLock();
    keepBackEntry();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    // A page opened in a background tab, or on a phone held sideways, starts in the background.
    watchBackground(onBackground);
    if (!s.refusedWords.empty()) showNotice(s.refusedWords, NoticeButton::Close, "Play");
    emscripten_set_main_loop(frame, 0, EM_FALSE);
}

}  // namespace

void runWebShell(const AppDescription& app) {
    setLogSink([](LogPriority priority, const std::string& tag, const std::string& line) {
        js_log(static_cast<int>(priority), tag.c_str(), line.c_str());
    });
    if (const int level = js_query_log_level()) setLogLevel(static_cast<LogPriority>(level));
    Shell& s = shell();
    s.app = app;
    s.options = readPageAddress(app, s.refused, s.refusedWords);
    setRunningPageAddress(pageAddressWithoutFragment());
    if (!s.refused.empty()) ENGINE_LOGE(kTag, "the page's address is left out: %s", s.refused.c_str());
    s.files = installPageFiles(webAudioFilesArrived);
    js_set_title(app.title.c_str());
    js_request_lock(app.dataFolderName.c_str());
}

}  // namespace engine::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_lock_granted() {
    engine::web::hideNotice();
    // After the code's own start, in a task of its own.
    emscripten_async_call([](void*) { engine::web::whenUpright(engine::web::launch); }, nullptr, 0);
}

EMSCRIPTEN_KEEPALIVE void engine_web_show_busy() {
    engine::web::showNotice(engine::web::shell().app.title +
                                " is already open in another tab. Close it to play here; your progress is kept.",
                            engine::web::NoticeButton::None, "", true);
}
}
