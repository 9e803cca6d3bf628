#include "app/app_delegate.h"

#include <utility>

#include "app/motion_option.h"
#include "data/tap_to_move.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/view.h"

AppDelegate::AppDelegate(std::shared_ptr<start::Request> start)
    : start_(start ? std::move(start) : std::make_shared<start::Request>()) {}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view) {
        // A host that made its own view keeps it; otherwise the title is ours.
        view = engine::createView("Nolva Game");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2.0f);
    engine::FileUtils::getInstance()->addSearchPath("gfx");
    engine::FileUtils::getInstance()->addSearchPath("sfx");
    // Before any scene: the first one already shows less motion.
    applyMotionChoice(*start_);
    if (start_->tapToMove) setTapToMove(true);
    // The place asked for, or a failed start: never another place in its stead.
    engine::Scene* start = start::firstScene(*start_);
    if (!start) return false;
    director->runWithScene(start);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

// The reverse pair of applicationDidEnterBackground: what one stops, the other must start again.
void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
