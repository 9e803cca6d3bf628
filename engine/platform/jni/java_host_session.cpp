#include "java_host_session.h"

#include <cstdio>
#include <utility>

#include "asset_location.h"
#include "desktop_shell.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "headless_runner.h"
#include "headless_shell.h"
#include "pointer_input.h"
#include "shell_options.h"

namespace engine {

namespace {
const char* const kTag = "JavaHost";
}  // namespace

struct JavaHostSession::Shell {
    ShellOptions options;
    // Headless only: the run the host steps, as the game's program runs it.
    std::unique_ptr<HeadlessSession> headless;
    // The host's touches are a finger on the screen, as a phone reports them.
    PointerInput finger{PointerInput::Space::DesignUnits};
    bool finished = false;  // the drivers, the frame count or the game ended the run
    bool backgrounded = false;
};

JavaHostSession& JavaHostSession::instance() {
    // Never destroyed: the host may call in until the process ends.
    static auto* session = new JavaHostSession();
    return *session;
}

JavaHostSession::JavaHostSession() = default;
JavaHostSession::~JavaHostSession() = default;

void JavaHostSession::setApp(AppDescription app) {
    app_ = std::move(app);
    if (state_ == State::Unloaded) state_ = State::Loaded;
}

int JavaHostSession::prepare(const std::vector<std::string>& args) {
    auto shell = std::make_unique<Shell>();
    std::string error;
    if (!parseShellOptions(args, app_, shell->options, error))
        return refuseOptions(shell->options, error, app_.name, app_);
    if (shell->options.answer != ShellOptions::Answer::None) {
        std::fputs(shellAnswer(shell->options, app_.name, app_).c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (app_.shipsFiles && app_.assetRoot.empty()) {
        // Found from the library's place, as the program finds them from its own.
        app_.assetRoot =
            findAssetRoot(libraryPath(reinterpret_cast<const void*>(&JavaHostSession::instance)), app_.name, error);
        if (app_.assetRoot.empty()) {
            ENGINE_LOGE(kTag, "%s", error.c_str());
            return 1;
        }
    }
    shell_ = std::move(shell);
    return -1;
}

int JavaHostSession::init(JNIEnv* env, jobject activity, const std::vector<std::string>& args) {
    State expected = State::Loaded;
    if (!state_.compare_exchange_strong(expected, State::Starting)) {
        // The start entry runs once per process, and the game's objects live until it ends.
        ENGINE_LOGE(kTag, expected == State::Unloaded ? "nativeInit before the library was loaded"
                                                      : "the game was started already; it runs once per process");
        return 1;
    }
    const int answered = prepare(args);
    if (answered >= 0) {
        state_ = State::Loaded;  // nothing started: the host may try again
        return answered;
    }
    thread_ = std::this_thread::get_id();
    state_ = State::Created;
    if (!shell_->options.headless) return -1;  // run() launches once the window exists

    ENGINE_LOGD(kTag, "start entry with the host's JNIEnv %p and activity %p", static_cast<void*>(env),
                static_cast<void*>(activity));
    shell_->headless = std::make_unique<HeadlessSession>(shell_->options);
    const int status = shell_->headless->start(app_, env, activity);
    if (status >= 0) {
        status_ = status;
        destroy();
    }
    return status;
}

bool JavaHostSession::onGameThread() const { return state_ == State::Created && thread_ == std::this_thread::get_id(); }

int JavaHostSession::run(JNIEnv* env, jobject activity) {
    if (!onGameThread() || !shell_ || shell_->options.headless) {
        ENGINE_LOGE(kTag, "nativeRun needs a window game made by nativeInit on this thread");
        return 1;
    }
    AppDescription app = app_;
    app.start = [start = app_.start, env, activity](void*, void*) {
        ENGINE_LOGD(kTag, "start entry with the host's JNIEnv %p and activity %p", static_cast<void*>(env),
                    static_cast<void*>(activity));
        if (start) start(env, activity);
    };
    status_ = runDesktop(app, shell_->options);
    state_ = State::Ended;
    return status_;
}

bool JavaHostSession::steppable(const char* what) {
    if (onGameThread() && shell_ && shell_->headless) return true;
    // The engine is not thread-safe: only the thread that made the game may drive it.
    ENGINE_LOGE(kTag, "%s needs a headless game made by nativeInit on this thread", what);
    return false;
}

int JavaHostSession::step(int frames) {
    if (state_ == State::Ended) return status_;
    if (!steppable("nativeStep")) return 1;
    Shell& s = *shell_;
    if (s.finished) return status_;
    for (int i = 0; i < frames; ++i) {
        const int status = s.headless->step();
        if (status >= 0) {
            s.finished = true;
            status_ = status;
            return status_;
        }
    }
    return -1;
}

void JavaHostSession::touch(TouchAction action, const Vec2& at) {
    if (!steppable("nativeTouch")) return;
    switch (action) {
        case TouchAction::Down: shell_->finger.down(at); break;
        case TouchAction::Move: shell_->finger.move(at); break;
        case TouchAction::Up: shell_->finger.up(at); break;
    }
}

void JavaHostSession::key(int keyCode) {
    if (steppable("nativeKey")) shell_->headless->runner().keyRelease(keyCode);
}

void JavaHostSession::pause() {
    if (!steppable("nativePause") || shell_->backgrounded) return;
    shell_->backgrounded = true;
    shell_->headless->runner().enterBackground();
}

void JavaHostSession::resume() {
    if (!steppable("nativeResume") || !shell_->backgrounded) return;
    shell_->backgrounded = false;
    shell_->headless->runner().enterForeground();
}

uint64_t JavaHostSession::framesDrawn() {
    return steppable("nativeFramesDrawn") ? Director::getInstance()->getTotalFrames() : 0;
}

bool JavaHostSession::musicPlaying() {
    return steppable("nativeMusicPlaying") && AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

int JavaHostSession::destroy() {
    const State state = state_;
    if (state == State::Unloaded || state == State::Loaded) {
        // Nothing was started: a later nativeInit may still start the game.
        ENGINE_LOGD(kTag, "nativeDestroy without a game: ignored");
        return 0;
    }
    if (state == State::Starting || (state == State::Created && !onGameThread())) {
        ENGINE_LOGE(kTag, "nativeDestroy needs the thread that made the game");
        return 1;
    }
    if (shell_) {
        // Drivers, then the engine with the last flush, then the data directory.
        if (shell_->headless) status_ = shell_->headless->finish(status_);
        shell_.reset();
    }
    state_ = State::Ended;
    int running = -1;
    status_.compare_exchange_strong(running, 0);  // ended by the host: later steps report a finished run
    return status_;
}

}  // namespace engine
