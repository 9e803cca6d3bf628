// Director: owns the running scene, the frame loop and the engine services.
//
// Design resolution with the fixed-width policy: the window is 320 design
// units wide on every device and ceil(frameH * 320 / frameW) high. One frame
// (mainLoop): scheduler tick (actions, updates, timers), scene switch if one
// is pending, render, autorelease pool drain. While the animation is stopped
// mainLoop does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GraphicsDevice;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

enum class ResolutionPolicy { FixedWidth };

class Director {
public:
    /// The director, made on first use (and again after destroyInstance).
    static Director* getInstance();
    /// Exits the scenes, frees the services and the director itself; the next
    /// getInstance makes a fresh one. Pointers kept across it are stale.
    static void destroyInstance();

    // --- view and geometry ------------------------------------------------
    /// The platform's window view; null until the application or the shell sets one.
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);
    /// Window size in design units (W x H).
    Size getWinSize() const;
    /// Window size in pixels.
    Size getWinSizeInPixels() const;
    /// Pixels per design unit for images: an image of w pixels is w / factor units wide.
    void setContentScaleFactor(float factor) { contentScale_ = factor; }
    float getContentScaleFactor() const { return contentScale_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    /// Seconds per frame (default 1/60).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Converts a point in pixels (origin top left, as windows report them) to design units.
    Vec2 convertToDesign(const Vec2& pixelTopLeft) const;

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Switches to `scene` at the start of the next frame (pass a
    /// TransitionFade to fade through black).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    /// True while a transition scene runs; input is ignored meanwhile.
    bool isInTransition() const;
    /// Asks the shell to end its loop; the running scene exits at the next frame.
    void end();
    bool isEnded() const { return ended_; }

    // --- frame loop --------------------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Runs one frame of `dt` seconds (the shell passes the animation interval).
    void mainLoop(float dt);
    /// Frames run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }

    // --- services ------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    TextureCache* getTextureCache() const { return textures_.get(); }
    /// The device frames are drawn with; the shell sets it (GLES2 or recording).
    void setGraphicsDevice(GraphicsDevice* device) { device_ = device; }
    GraphicsDevice* getGraphicsDevice() const { return device_; }

    Director();
    ~Director();

private:
    void setNextScene();
    void purge();

    RefPtr<View> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    GraphicsDevice* device_ = nullptr;  // owned by the shell
    float contentScale_ = 1.0f;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
};

}  // namespace engine
