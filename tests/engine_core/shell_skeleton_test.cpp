// The shells' one set-up and teardown: what goes, in which order, and the
// exit status that says whether progress was lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_dir.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "shell_skeleton.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

// What the watched objects report, in order. It is global because most entries come from
// destructors, when the objects themselves can no longer be asked.
std::vector<std::string> g_events;

// Reports a fixed number of unsaved values, whatever is stored, so a test can choose the outcome
// that tearDown() turns into an exit status.
struct WatchedStore : MemorySettingsStore {
    explicit WatchedStore(size_t unsaved) : unsaved(unsaved) {}
    ~WatchedStore() override { g_events.push_back("store"); }
    void flush() override { g_events.push_back("flush"); }
    size_t unsavedCount() const override { return unsaved; }
    size_t unsaved;
};

struct WatchedDevice : RecordingGraphicsDevice {
    ~WatchedDevice() override { g_events.push_back("device"); }
};

struct WatchedView : View {
    ~WatchedView() override { g_events.push_back("view"); }
};

struct WatchedScene : Scene {
    ~WatchedScene() override { g_events.push_back("scene"); }
};

struct WatchedApp : Application {
    ~WatchedApp() override { g_events.push_back("application"); }
    bool applicationDidFinishLaunching() override {
        // Built by hand so that the watched destructor runs; that also leaves init() and
        // autorelease() to be called here.
        auto* scene = new WatchedScene();
        scene->init();
        scene->autorelease();
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class ShellSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }

    // Takes the lock on the folder at once, so a second set for the same folder can hold it only
    // after the first has let go.
    ShellBackEnds backEnds(size_t unsaved) {
        ShellBackEnds b;
        b.lock = std::make_unique<DataDirLock>(dir);
        b.view = RefPtr<View>(new WatchedView());
        // The RefPtr took a reference of its own; giving back the one from new leaves it the sole
        // owner, so the view dies when the skeleton drops it.
        b.view->release();
        b.device = std::make_unique<WatchedDevice>();
        b.stopAudio = [] { g_events.push_back("audio"); };
        b.writablePath = dir;
        b.store = std::make_unique<WatchedStore>(unsaved);
        return b;
    }
    static AppDescription app() {
        AppDescription a;
        a.title = "watched";
        // Nobody keeps the pointer here; the application is destroyed by tearDown(), as the
        // recorded events show.
        a.start = [](void*, void*) { new WatchedApp(); };
        return a;
    }
    test_support::TempFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // reads it.
    std::string dir = folder.path();
};

TEST_F(ShellSkeletonTest, TearsDownInOneOrderAndLetsTheLockGoLast) {
    ShellSkeleton skeleton(backEnds(0));
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), &skeleton.view());
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir);
    // A game asking for a view of its own gets the shell's, retitled.
    EXPECT_EQ(createView("the game's"), &skeleton.view());
    EXPECT_EQ(skeleton.view().getTitle(), "the game's");
    ASSERT_TRUE(skeleton.launch(app()));
    Director::getInstance()->mainLoop(1.0f / 60);
    // A second lock on the same folder is refused while the skeleton has the first. The temporary
    // is gone by the end of the statement.
    EXPECT_FALSE(DataDirLock(dir).held()) << "held while the game runs";

    EXPECT_EQ(skeleton.tearDown(), 0);
    // The game's objects go first, while everything they might use still exists; the store is
    // flushed before it is destroyed, and the view outlasts the device.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"scene", "application", "flush", "store", "audio", "device", "view"}));
    EXPECT_EQ(Application::getInstance(), nullptr);
    // The lock reports no event of its own, so being able to take it again is the proof that it
    // was let go.
    EXPECT_TRUE(DataDirLock(dir).held()) << "let go at the end";
    // A repeated call gives the same status and adds no events.
    EXPECT_EQ(skeleton.tearDown(), 0);
    EXPECT_EQ(g_events.size(), 7u) << "torn down once";
}

TEST_F(ShellSkeletonTest, ValuesTheStoreCouldNotSaveFailTheRun) {
    // The status is a plain yes or no: 113 unsaved values give 1, just as a single one does.
    for (size_t unsaved : {0u, 1u, 113u}) {
        SCOPED_TRACE(unsaved);
        // Every pass uses the same folder, so the skeleton is torn down before the next one asks
        // for the lock.
        ShellSkeleton skeleton(backEnds(unsaved));
        ASSERT_TRUE(skeleton.launch(app()));
        EXPECT_EQ(skeleton.tearDown(), unsaved > 0 ? 1 : 0);
    }
}

TEST_F(ShellSkeletonTest, AnEntryThatMakesNoApplicationDoesNotLaunch) {
    ShellSkeleton skeleton(backEnds(0));
    AppDescription none = app();
    none.start = nullptr;
    EXPECT_FALSE(skeleton.launch(none));
    // Tearing down still works after a failed launch, and with nothing unsaved the status is 0.
    EXPECT_EQ(skeleton.tearDown(), 0);
}

}  // namespace
