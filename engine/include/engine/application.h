// Application: the game's one application object and its lifecycle hooks.
// The shell calls them in this order: the start entry (which creates the
// object), applicationDidFinishLaunching, then pairs of
// applicationDidEnterBackground / applicationWillEnterForeground.
#pragma once

namespace engine {

class Application {
public:
    /// Registers this object as the process's application.
    Application();
    virtual ~Application();
    static Application* getInstance();

    /// The window and graphics context exist; set up and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

/// The game's start entry, called once by the shell before launching.
/// `env` is the host's JNIEnv* (null without a Java host); `thiz` is ignored.
/// Visible: the library a Java host loads exports it (everything else is hidden).
extern "C" __attribute__((visibility("default"))) void engine_start_entry(void* env, void* thiz);
