/*
 * Runs the engine without a window by handing recording back ends to a ShellSkeleton and then
 * calling the director's main loop by hand. The constructor assembles the back ends; launch()
 * starts a game on them, while initEngineOnly() only configures the director's view. Time moves
 * only in step(), so input helpers that need the engine to see separate moments step frames
 * between their events. finish() takes everything down and is also run by the destructor.
 */
#include "headless_runner.h"

#include <cmath>

#include "data_dir.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/settings.h"
#include "shell_skeleton.h"

namespace engine {
namespace {
// The log level before a runner asked for debug lines, restored when it goes.
LogPriority gLevelBeforeDebug = LogPriority::Info;
}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : HeadlessRunner(std::move(options), nullptr) {}

HeadlessRunner::HeadlessRunner(HeadlessOptions options, std::unique_ptr<DataDirLock> lock)
    : options_(std::move(options)) {
    if (options_.debugLog) {
        gLevelBeforeDebug = getLogLevel();
        setLogLevel(LogPriority::Debug);
    }
    // Seeded before any game code runs, so the start entry already draws from the chosen sequence.
    seedRandom(options_.seed);

    ShellBackEnds backEnds;
    backEnds.lock = std::move(lock);
    backEnds.view = RefPtr<View>(new View());
    backEnds.view->release();  // the RefPtr keeps the one reference
    backEnds.view->setFrameSize(static_cast<float>(options_.frameWidth), static_cast<float>(options_.frameHeight));
    backEnds.view->setTitle("headless");
    auto graphics = std::make_unique<RecordingGraphicsDevice>();
    // The raw pointer is taken before ownership moves to the skeleton; graphics() and audio()
    // depend on the skeleton keeping these objects alive.
    graphics_ = graphics.get();
    backEnds.device = std::move(graphics);
    auto audio = std::make_unique<RecordingAudioEngine>();
    audio_ = audio.get();
    backEnds.audio = std::move(audio);
    backEnds.writablePath = options_.dataDir;
    if (!options_.dataDir.empty()) backEnds.store = openSqliteSettingsStore(options_.dataDir);
    skeleton_ = std::make_unique<ShellSkeleton>(std::move(backEnds));
}

HeadlessRunner::~HeadlessRunner() {
    finish();
    if (options_.debugLog) setLogLevel(gLevelBeforeDebug);
}

// The status is taken first and the pool drained afterwards, so objects autoreleased during the
// teardown go too. After an explicit call the destructor runs this a second time.
int HeadlessRunner::finish() {
    const int status = skeleton_->tearDown();
    AutoreleasePool::instance().drain();
    return status;
}

bool HeadlessRunner::launch(const AppDescription& app, void* env, void* thiz) {
    return skeleton_->launch(app, env, thiz);
}

void HeadlessRunner::initEngineOnly() {
    Director* director = Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(kDefaultDesignSize.width, kDefaultDesignSize.height,
                                                       ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2.0f);
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director* director = Director::getInstance();
        director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    }
}

void HeadlessRunner::stepSeconds(float seconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    if (seconds <= 0 || interval <= 0) return;
    // The small subtraction absorbs rounding noise: 0.1f seconds at 1/60 s comes to about
    // 6.0000001 frames, which would round up to 7 without it and gives 6 with it. A real remainder
    // still costs a whole frame.
    step(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

void HeadlessRunner::touchDown(const Vec2& p) {
    // Touch id 0 is used for down, move and up alike, so the runner plays a single finger.
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(0, p);
}

void HeadlessRunner::touchMove(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(0, p);
}

void HeadlessRunner::touchUp(const Vec2& p) { Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(0, p); }

void HeadlessRunner::tap(const Vec2& p) {
    touchDown(p);
    step(1);
    touchUp(p);
    step(1);
}

void HeadlessRunner::drag(const Vec2& from, const Vec2& to, int frames) {
    touchDown(from);
    step(1);
    // A count of zero or less becomes 1, which keeps the division below valid. With 4 frames from
    // x = 0 to x = 100 the moves land on 25, 50, 75 and 100, so the release happens where the last
    // move ended; the whole drag takes 6 frames.
    const int n = frames > 0 ? frames : 1;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        touchMove(from + (to - from) * t);
        step(1);
    }
    touchUp(to);
    step(1);
}

// Press and release are dispatched back to back with no frame between them; the caller steps to
// let the game react.
void HeadlessRunner::keyRelease(int keyCode) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchKeyPressed(keyCode);
    d->dispatchKeyReleased(keyCode);
}

void HeadlessRunner::enterBackground() {
    // Without an application, as after initEngineOnly(), this does nothing.
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace engine
