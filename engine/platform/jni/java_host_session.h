// The one game a Java host runs in its process: the shell options given to
// the activity's nativeInit, and either a headless session that the host
// steps frame by frame or a desktop window that nativeRun runs.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app_description.h"
#include "engine/math.h"

namespace engine {

class JavaHostSession {
public:
    enum class TouchAction { Down = 0, Move = 1, Up = 2 };

    static JavaHostSession& instance();

    /// Keeps the game's description (from JNI_OnLoad).
    void setApp(AppDescription app);
    const AppDescription& app() const { return app_; }

    /// Parses the options and, headless, launches the game; the start entry
    /// gets `env` and `activity`. -1 when ready, else the status to exit with.
    int init(JNIEnv* env, jobject activity, const std::vector<std::string>& args);
    /// In a window: launches the game once the window exists (the start entry
    /// gets `env` and `activity`) and runs it to the end; the exit status.
    int run(JNIEnv* env, jobject activity);
    /// Headless: up to `frames` frames; -1 while the run goes on, else its exit status.
    int step(int frames);
    /// A touch in design units (origin bottom left), as a finger on the view.
    void touch(TouchAction action, const Vec2& at);
    /// Presses and releases the key `keyCode`.
    void key(int keyCode);
    void pause();
    void resume();
    /// Frames the director has drawn since the launch.
    uint64_t framesDrawn();
    bool musicPlaying();
    /// Ends the game; the process cannot start another. Returns the run's
    /// final exit status (1 when settings values were lost). A game never
    /// started is not ended: the call is ignored.
    int destroy();

private:
    JavaHostSession();
    ~JavaHostSession();
    JavaHostSession(const JavaHostSession&) = delete;
    JavaHostSession& operator=(const JavaHostSession&) = delete;

    /// True when the game was made on the calling thread.
    bool onGameThread() const;
    /// True when the game runs headless on the calling thread; otherwise logs
    /// that `what` was refused.
    bool steppable(const char* what);
    /// Answers --help or --version, or finds the game's files; -1 to go on, else the status.
    int prepare(const std::vector<std::string>& args);

    struct Shell;
    enum class State { Unloaded, Loaded, Starting, Created, Ended };

    AppDescription app_;
    // A host may call from any thread: the state says whether the game exists
    // and thread_ (set before the state turns Created) whose it is.
    std::atomic<State> state_{State::Unloaded};
    std::thread::id thread_;
    std::unique_ptr<Shell> shell_;  // touched only on the game's thread
    std::atomic<int> status_{-1};
};

}  // namespace engine
