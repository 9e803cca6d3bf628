// Application: the game's one application object and its lifecycle hooks.
// The shell calls them in this order: the start entry (which creates the
// object), applicationDidFinishLaunching, then pairs of
// applicationDidEnterBackground / applicationWillEnterForeground.
//
// The start entry makes the object with new and keeps no pointer to it: the
// base registers it when it is constructed and holds it until a shell's
// teardown ends it with destroyInstance().
#pragma once

namespace engine {

class Application {
public:
    /// Registers this object as the process's application (held by the base from now on).
    Application();
    virtual ~Application();
    /// The registered application, or null before the start entry and after destroyInstance.
    static Application* getInstance();
    /// Deletes the registered application, if any (every shell's teardown calls it).
    static void destroyInstance();

    /// The window and graphics context exist; set up and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace engine

/// The game's start entry, called once by the shell before launching.
/// `env` is the host's JNIEnv* (null without a Java host); `thiz` is ignored.
/// Visible: the library a Java host loads exports it (everything else is hidden).
extern "C" __attribute__((visibility("default"))) void engine_start_entry(void* env, void* thiz);
