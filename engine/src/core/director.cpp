// Director: the frame loop, the scene switch and the engine's services.
#include "engine/director.h"

#include <cmath>
#include <utility>

#include "core/director_access.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "engine/view.h"

namespace engine {
namespace {

Director* g_director = nullptr;

// Takes a scene off for good. One that is not running skips the exit calls but is still cleaned
// up.
void leave(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

}  // namespace

Director* existingDirector() { return g_director; }
Scheduler* existingScheduler() {
    Director* d = existingDirector();
    return d ? d->getScheduler() : nullptr;
}
ActionManager* existingActionManager() {
    Director* d = existingDirector();
    return d ? d->getActionManager() : nullptr;
}
EventDispatcher* existingDispatcher() {
    Director* d = existingDirector();
    return d ? d->getEventDispatcher() : nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    // g_director still points here during the purge, so an exit handler calling getInstance gets
    // this director, not a new one.
    g_director->purge();
    // Freed, not reused: a pointer kept across the teardown is stale, and the
    // sanitizer says so. Nodes that die with it find no director.
    Director* old = std::exchange(g_director, nullptr);
    delete old;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<Renderer>()),
      textures_(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

void Director::purge() {
    RefPtr<Scene> running = std::move(runningScene_);
    runningScene_.reset();
    nextScene_.reset();
    leave(running.get());
    running.reset();
    // Frees what the exit handlers autoreleased while the dispatcher and the scheduler still
    // exist.
    AutoreleasePool::instance().drain();
    // Listeners and timers may hold the last references to nodes; those
    // nodes find the services gone and skip unregistering.
    dispatcher_.reset();
    scheduler_.reset();
    AutoreleasePool::instance().drain();
    if (renderer_) renderer_->clearCommands();
    if (textures_) textures_->removeAllTextures();
    AutoreleasePool::instance().drain();
}

void Director::setOpenGLView(View* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : kDefaultDesignSize; }

Size Director::getWinSizeInPixels() const {
    if (view_) return view_->getFrameSize();
    return Size(kDefaultDesignSize.width * contentScale_, kDefaultDesignSize.height * contentScale_);
}

// Pixels count down from the top, design units up from the bottom. Without a view and with a
// contentScale_ of 2, pixel (100, 50) becomes (50, win.height - 25). An empty frame falls back to
// a factor of 1, avoiding a division by zero.
Vec2 Director::convertToDesign(const Vec2& pixelTopLeft) const {
    if (view_) return view_->convertToDesign(pixelTopLeft);
    const Size win = getWinSize();
    const Size frame = getWinSizeInPixels();
    const float sx = frame.width > 0 ? win.width / frame.width : 1;
    const float sy = frame.height > 0 ? win.height / frame.height : 1;
    return {pixelTopLeft.x * sx, win.height - pixelTopLeft.y * sy};
}

ActionManager* Director::getActionManager() const { return scheduler_ ? &scheduler_->getActionManager() : nullptr; }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // Enters at once so the first frame already advances its actions.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Only noted here; mainLoop makes the switch, so the caller's scene stays alive until then. A
    // second call before that replaces the waiting scene, which then never enters.
    nextScene_ = scene;
}

// A fade still waiting in nextScene_ counts too, so the dispatcher blocks input from the moment
// the fade is requested.
bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(runningScene_.get()) != nullptr ||
           dynamic_cast<TransitionFade*>(nextScene_.get()) != nullptr;
}

// Leaves the scenes alone: the next mainLoop call that is animating takes them down.
void Director::end() { ended_ = true; }

void Director::setNextScene() {
    // Emptied before any handler runs, so a scene requested from onEnter or onExit waits for the
    // next frame instead of being lost.
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    RefPtr<Scene> old = runningScene_;
    if (auto* fade = dynamic_cast<TransitionFade*>(next.get())) {
        // A transition cut short by another one takes its scenes along.
        if (dynamic_cast<TransitionFade*>(old.get())) {
            leave(old.get());
            old.reset();
        }
        // The old scene is not left here but handed to the fade as its outgoing one; after a fade
        // was cut short this is null.
        fade->setOutScene(old.get());
        runningScene_ = next;
        fade->onEnter();
        return;
    }
    leave(old.get());
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // The scenes are left once; later calls only drain the pool, with no update, drawing or frame
    // count.
    if (ended_) {
        if (runningScene_ || nextScene_) {
            RefPtr<Scene> running = std::move(runningScene_);
            runningScene_.reset();
            nextScene_.reset();
            leave(running.get());
        }
        AutoreleasePool::instance().drain();
        return;
    }

    // Timers and actions run before the switch, so a scene they ask for is entered and drawn in
    // this same frame.
    scheduler_->update(dt);

    if (nextScene_) setNextScene();
    if (auto* fade = dynamic_cast<TransitionFade*>(runningScene_.get())) {
        // A fade entered just above already advances by this frame's dt.
        if (fade->advance(dt)) {
            // hold keeps the fade alive once runningScene_ lets go of it. The incoming scene is
            // made the running one before the fade's exit handlers run, and gets just its
            // finishing call here, not onEnter.
            RefPtr<Scene> hold(runningScene_);
            RefPtr<Scene> in(fade->getInScene());
            runningScene_ = in;
            fade->onExit();
            fade->cleanup();
            if (in) in->onEnterTransitionDidFinish();
        }
    }

    const Size win = getWinSize();
    // The projection spans design units with the origin at the bottom left, so node positions do
    // not depend on the frame's pixel size.
    renderer_->setProjection(Mat4::ortho(0, win.width, 0, win.height, -1024, 1024));
    if (runningScene_) runningScene_->visit(*renderer_, Mat4::identity(), 0);
    dispatcher_->getFocus().draw(*renderer_);
    if (device_) {
        const Size px = getWinSizeInPixels();
        if (view_) {
            const Rect v = view_->getViewportRect();
            device_->setViewport(static_cast<int>(v.origin.x), static_cast<int>(v.origin.y),
                                 static_cast<int>(v.size.width), static_cast<int>(v.size.height));
        }
        renderer_->render(*device_, static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height)));
        if (view_) view_->present();
    } else {
        // The visit has queued commands even with no device to draw them; kept, they would pile up
        // frame after frame.
        renderer_->clearCommands();
    }

    // Drained last, so that objects autoreleased by this frame's callbacks outlive its drawing.
    AutoreleasePool::instance().drain();
    ++totalFrames_;
}

}  // namespace engine
