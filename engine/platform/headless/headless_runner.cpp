// Headless shell: fixed frame steps on the recording back ends.
#include "headless_runner.h"

#include <cmath>

#include "app_launch.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/settings.h"
#include "engine/view.h"

namespace engine {
namespace {
// The log level before a runner asked for debug lines, restored when it goes.
LogPriority g_levelBeforeDebug = LogPriority::Info;
}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options)
    : options_(std::move(options)),
      graphics_(std::make_unique<RecordingGraphicsDevice>()),
      audio_(std::make_unique<RecordingAudioEngine>()) {
    if (options_.debugLog) {
        g_levelBeforeDebug = getLogLevel();
        setLogLevel(LogPriority::Debug);
    }
    seedRandom(options_.seed);

    Director* director = Director::getInstance();
    auto* view = new View();
    view->setFrameSize(static_cast<float>(options_.frameWidth), static_cast<float>(options_.frameHeight));
    view->setTitle("headless");
    director->setOpenGLView(view);
    view->release();
    director->setGraphicsDevice(graphics_.get());

    AudioEngine::setInstance(audio_.get());
    if (options_.dataDir.empty()) {
        SettingsStore::setInstance(std::make_unique<MemorySettingsStore>());
    } else {
        SettingsStore::setInstance(openSqliteSettingsStore(options_.dataDir));
    }
    FileUtils* files = FileUtils::getInstance();
    if (!options_.dataDir.empty()) files->setWritablePath(options_.dataDir);
}

bool HeadlessRunner::launch(const AppDescription& app) {
    launched_ = true;  // the start entry may have made the application even if launching failed
    return launchApp(app);
}

HeadlessRunner::~HeadlessRunner() {
    Director::destroyInstance();
    // The start entry made the application object; the next run makes its own.
    if (launched_) delete Application::getInstance();
    FileUtils::destroyInstance();
    AudioEngine::setInstance(nullptr);
    SettingsStore::setInstance(nullptr);
    AutoreleasePool::instance().drain();
    if (options_.debugLog) setLogLevel(g_levelBeforeDebug);
}

void HeadlessRunner::initEngineOnly() {
    Director* director = Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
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
    step(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

void HeadlessRunner::touchDown(const Vec2& p) {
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
    const int n = frames > 0 ? frames : 1;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        touchMove(from + (to - from) * t);
        step(1);
    }
    touchUp(to);
    step(1);
}

void HeadlessRunner::keyRelease(int keyCode) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchKeyPressed(keyCode);
    d->dispatchKeyReleased(keyCode);
}

void HeadlessRunner::enterBackground() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace engine
