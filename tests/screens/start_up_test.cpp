// The start entry and the application object on the headless shell.
#include "app/app_delegate.h"
#include "app/game_description.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/view.h"
#include "headless_runner.h"
#include "screen_fixture.h"
#include "support/game_process.h"

// Uses plain TEST because launch() does the start-up that ScreenTest leaves out, search folders
// included. The design width stays 320 and the height follows the frame's shape, to a whole unit:
// 960 * 320 / 540 = 568.9 gives 569, and 800 * 320 / 600 = 426.7 gives 427.
TEST(StartUp, LaunchSetsTheGeometryAndFoldersAndRunsTheHomePage) {
    struct Case {
        int frameWidth, frameHeight;
        float height;
    };
    for (const Case& c : {Case{640, 1136, 568}, Case{540, 960, 569}, Case{600, 800, 427}}) {
        SCOPED_TRACE(c.height);
        test_support::forgetGameProcess();
        {
            // The runner lives in this inner block so that it is destroyed before
            // forgetGameProcess() clears the process state after it.
            engine::HeadlessOptions options;
            options.frameWidth = c.frameWidth;
            options.frameHeight = c.frameHeight;
            engine::HeadlessRunner run(options);
            run.launch(gameDescription());
            EXPECT_NE(dynamic_cast<AppDelegate*>(engine::Application::getInstance()), nullptr);
            auto* director = engine::Director::getInstance();
            EXPECT_EQ(director->getWinSize(), engine::Size(320, c.height));
            EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
            EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
            EXPECT_FALSE(director->isDisplayStats());
            const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
            ASSERT_GE(paths.size(), 2u);
            // Counted from the end, since other search paths may come before the game's two.
            EXPECT_EQ(paths[paths.size() - 2], "gfx");
            EXPECT_EQ(paths.back(), "sfx");
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("game_bg.jpg"));

            run.step(1);
            engine::Scene* scene = director->getRunningScene();
            ASSERT_NE(scene, nullptr);
            auto* home = dynamic_cast<HomePage*>(scene->getChildren().front());
            ASSERT_NE(home, nullptr);
            // Logo and label by the window height, the label reading "LOADING".
            const float h = c.height;
            // The height is worked out in double and narrowed at the end because the positions are
            // compared exactly; for 568 the logo sits at 355.6.
            EXPECT_EQ(home->getChildren()[1]->getPosition(),
                      engine::Vec2(160, static_cast<float>(static_cast<double>(h) * 0.7 - 42)));
            EXPECT_EQ(home->getLoadingLabel()->getPosition(), engine::Vec2(160, h / 4));
            EXPECT_EQ(home->getLoadingLabel()->getString(), "LOADING");
        }
        test_support::forgetGameProcess();
    }
}

// Checks that the background holds back frames, and with them the loading, and that the music is
// paused and resumed once each.
TEST(StartUp, BackgroundStopsFramesAndMusicAndForegroundResumesThem) {
    test_support::forgetGameProcess();
    {
        engine::HeadlessRunner run;
        run.launch(gameDescription());
        run.step(1);
        auto* director = engine::Director::getInstance();
        const uint64_t frames = director->getTotalFrames();
        // Drops the calls made during launch, so that exactly the pause and the resume are left to
        // count.
        run.audio().clear();
        run.enterBackground();
        EXPECT_FALSE(director->isAnimating());
        // At 60 frames a second this is the same half second that finishes the loading further
        // down. If these steps counted as frames, the label would no longer read "LOADING" after
        // the return.
        run.step(30);
        EXPECT_EQ(director->getTotalFrames(), frames);
        run.enterForeground();
        EXPECT_TRUE(director->isAnimating());
        ASSERT_EQ(run.audio().calls().size(), 2u);
        EXPECT_EQ(run.audio().calls()[0].op, "pauseBackgroundMusic");
        EXPECT_EQ(run.audio().calls()[1].op, "resumeBackgroundMusic");
        // The loading waits for frames: still loading after the pause.
        auto* home = dynamic_cast<HomePage*>(director->getRunningScene()->getChildren().front());
        EXPECT_EQ(home->getLoadingLabel()->getString(), "LOADING");
        run.stepSeconds(0.5f);
        EXPECT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    }
    test_support::forgetGameProcess();
}

TEST_F(ScreenTest, ExitWarningSitsAroundTheWindowCentre) {
    show(HomePage::createScene());
    auto* home = findIn<HomePage>(running());
    ASSERT_NE(home, nullptr);
    home->showExitWarn();
    engine::Layer* warn = home->getWarnLayer();
    ASSERT_EQ(warn->getChildrenCount(), 3u);
    // getPosition() is relative to the parent, and the buttons sit inside a menu, so each point is
    // converted through its parent before it is compared with window coordinates.
    const auto toWorld = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    auto* menu = warn->getChildren()[1];
    EXPECT_EQ(toWorld(menu->getChildren()[0]), engine::Vec2(270, 392));  // close
    EXPECT_EQ(toWorld(menu->getChildren()[1]), engine::Vec2(160, 224));  // confirm
    auto* text = dynamic_cast<engine::Label*>(warn->getChildren()[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are You Sure Exit?");
    EXPECT_EQ(toWorld(text), engine::Vec2(160, 324));
    home->removeWarnLayer();
    // Removal empties the layer but leaves the layer object in place, so the pointer taken earlier
    // can still be read.
    EXPECT_EQ(warn->getChildrenCount(), 0u);
}

// Follows two visits within one process. The first reports the start and the account, then loads
// after a short wait; the second must find the work done, which HomePage::hasLoaded() tells.
TEST_F(ScreenTest, FirstVisitStartsTheServicesAndPreloadsOnceLaterVisitsWaitAtOnce) {
    // Compared as a whole list, so order and number of the preloads matter; the textures below are
    // checked just for being in the cache.
    const std::vector<std::string> effects{
        "sfx_win_star_1.mp3",        "sfx_win_star_2.mp3",        "sfx_win_star_3.mp3", "sfx_game_bule_light_1.mp3",
        "sfx_game_bule_light_2.mp3", "sfx_game_bule_light_3.mp3", "sfx_game_done.mp3",  "sfx_game_yellow_light.mp3",
        "sfx_map_unlock.mp3",        "sfx_map_warn.mp3",          "sfx_over_gem.mp3"};
    const char* const textures[] = {
        "game_bg.jpg",        "warn_bg_big.png",    "over_bg.jpg",      "over_perfect_bg.jpg", "over_title_1.png",
        "over_title_2.png",   "over_title_3.png",   "over_title_4.png", "over_btn_next.png",   "over_btn_quit.png",
        "over_btn_retry.png", "over_btn_share.png", "over_flower.png",  "over_gem_light.png",  "over_icon_gem.png",
        "over_star_off.png",  "over_star_on.png"};
    // Reads the calls recorded since the last clear(), so the same helper serves both visits.
    const auto preloaded = [this] {
        std::vector<std::string> files;
        for (const auto& call : run().audio().calls()) {
            if (call.op == "preloadEffect") files.push_back(call.file);
        }
        return files;
    };
    auto* cache = engine::Director::getInstance()->getTextureCache();

    show(HomePage::createScene());
    auto* home = findIn<HomePage>(running());
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(reports_.reports.size(), 2u);
    EXPECT_EQ(reports_.reports[0].kind, "start");
    EXPECT_EQ(reports_.reports[0].detail, "GooglePlay");
    EXPECT_EQ(reports_.reports[0].name.size(), 32u);
    EXPECT_EQ(reports_.reports[1].kind, "account");
    // The cache must lack this texture now, or finding it later would not show that the loading
    // step brought it in.
    EXPECT_EQ(cache->getTextureForKey("over_star_on.png"), nullptr);
    // The two waits bracket the loading: nothing by about 0.4 s, everything by about 0.6 s.
    run().stepSeconds(0.4f);
    EXPECT_TRUE(preloaded().empty());
    EXPECT_EQ(home->getLoadingLabel()->getString(), "LOADING");
    run().stepSeconds(0.2f);
    EXPECT_EQ(preloaded(), effects);
    for (const char* file : textures) EXPECT_NE(cache->getTextureForKey(file), nullptr) << file;
    EXPECT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    EXPECT_TRUE(HomePage::hasLoaded());

    // A later visit in the same process: waiting at once, nothing started or loaded again.
    run().audio().clear();
    reports_.reports.clear();
    // Replaces the scene without TearDown, so the process-wide state of the first visit carries
    // over to this one.
    engine::Director::getInstance()->replaceScene(HomePage::createScene());
    run().step(1);
    home = findIn<HomePage>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getLoadingLabel()->getString(), "TOUCH SKY");
    // A full second is longer than the first visit needed to load, so a repeated preload would
    // show up by now.
    run().stepSeconds(1.0f);
    EXPECT_TRUE(preloaded().empty());
    EXPECT_TRUE(reports_.reports.empty());
    // A tap near the corner, far from the label, is enough to leave the page.
    run().tap({10, 10});
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
}
