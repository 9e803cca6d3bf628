/*
 * Installs a shell's back ends into the engine's global instances, launches the game on them and
 * later undoes it all. The Director, the audio engine and the view maker get plain pointers to
 * objects that backEnds_ goes on owning, so teardown must end their use before it frees them. The
 * settings store, clipboard and QR encoder are instead moved into their own classes.
 */
#include "shell_skeleton.h"

#include "assets/image_prefetch.h"
#include "data_dir.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {
const char* kTag = "shell";
}  // namespace

ShellSkeleton::ShellSkeleton(ShellBackEnds backEnds) : backEnds_(std::move(backEnds)) {
    Director* director = Director::getInstance();
    // A plain pointer, also captured by the view maker below; backEnds_.view keeps the object
    // alive until tearDown.
    View* view = backEnds_.view.get();
    director->setOpenGLView(view);
    setViewMaker([view](const std::string& title) -> View* {
        view->setTitle(title);
        // Makers hand back an autoreleased view, as a freshly made one is.
        view->retain();
        view->autorelease();
        return view;
    });
    director->setGraphicsDevice(backEnds_.device.get());
    if (backEnds_.audio) AudioEngine::setInstance(backEnds_.audio.get());
    if (!backEnds_.writablePath.empty()) FileUtils::getInstance()->setWritablePath(backEnds_.writablePath);
    // After the move backEnds_.store is null, so tearDown reaches the store through getInstance.
    SettingsStore::setInstance(backEnds_.store ? std::move(backEnds_.store) : std::make_unique<MemorySettingsStore>());
    Clipboard::setInstance(backEnds_.clipboard ? std::move(backEnds_.clipboard) : std::make_unique<MemoryClipboard>());
    QrEncoder::setInstance(std::move(backEnds_.qrEncoder));
}

ShellSkeleton::~ShellSkeleton() { tearDown(); }

bool ShellSkeleton::launch(const AppDescription& app, void* env, void* thiz) {
    if (!app.assetRoot.empty()) FileUtils::setAssetRoot(app.assetRoot);
    if (app.start) app.start(env, thiz);
    Application* application = Application::getInstance();
    if (!application) {
        ENGINE_LOGE(kTag, "\"%s\" made no application object", app.title.c_str());
        return false;
    }
    if (!application->applicationDidFinishLaunching()) {
        ENGINE_LOGE(kTag, "\"%s\" could not start", app.title.c_str());
        return false;
    }
    return true;
}

int ShellSkeleton::tearDown() {
    // The destructor calls this again after an explicit teardown; the second call only returns the
    // stored status.
    if (tornDown_) return status_;
    tornDown_ = true;
    Director::destroyInstance();
    Application::destroyInstance();
    dropPrefetchedImages();
    FileUtils::destroyInstance();
    Clipboard::setInstance(nullptr);
    QrEncoder::setInstance(nullptr);

    SettingsStore* store = SettingsStore::getInstance();
    store->flush();
    // Read after the flush, which may still save values, and before the store is closed.
    const size_t lost = store->unsavedCount();
    // The store names the values and the cause itself as it closes.
    SettingsStore::setInstance(nullptr);
    if (lost > 0) {
        ENGINE_LOGE(kTag, "%zu setting value%s lost: the run fails", lost, lost == 1 ? " was" : "s were");
        status_ = 1;
    }

    if (backEnds_.stopAudio) backEnds_.stopAudio();
    if (backEnds_.audio) AudioEngine::setInstance(nullptr);
    backEnds_.audio.reset();
    backEnds_.device.reset();
    // The maker holds a plain pointer to the view, so it is cleared before the view is released.
    setViewMaker(nullptr);
    backEnds_.view.reset();
    backEnds_.lock.reset();
    return status_;
}

}  // namespace engine
