// The start entry and the application object on the headless shell.
#include "app/app_delegate.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/view.h"
#include "headless_runner.h"
#include "screen_fixture.h"

TEST(StartUp, LaunchSetsTheGeometryAndFoldersAndRunsTheHomePage) {
    struct Case {
        int frameWidth, frameHeight;
        float height;
    };
    for (const Case& c : {Case{640, 1136, 568}, Case{540, 960, 569}, Case{600, 800, 427}}) {
        SCOPED_TRACE(c.height);
        UserData::resetInstance();
        HomePage::resetFirstInit();
        {
            engine::HeadlessOptions options;
            options.frameWidth = c.frameWidth;
            options.frameHeight = c.frameHeight;
            engine::HeadlessRunner run(options);
            run.launch();
            EXPECT_NE(dynamic_cast<AppDelegate*>(engine::Application::getInstance()), nullptr);
            auto* director = engine::Director::getInstance();
            EXPECT_EQ(director->getWinSize(), engine::Size(320, c.height));
            EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
            EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
            EXPECT_FALSE(director->isDisplayStats());
            const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
            ASSERT_GE(paths.size(), 2u);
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
            EXPECT_EQ(home->getChildren()[1]->getPosition(),
                      engine::Vec2(160, static_cast<float>(static_cast<double>(h) * 0.7 - 42)));
            EXPECT_EQ(home->getLoadingLabel()->getPosition(), engine::Vec2(160, h / 4));
            EXPECT_EQ(home->getLoadingLabel()->getString(), "LOADING");
        }
        UserData::resetInstance();
        HomePage::resetFirstInit();
    }
}

TEST(StartUp, BackgroundStopsFramesAndMusicAndForegroundResumesThem) {
    UserData::resetInstance();
    HomePage::resetFirstInit();
    {
        engine::HeadlessRunner run;
        run.launch();
        run.step(1);
        auto* director = engine::Director::getInstance();
        const uint64_t frames = director->getTotalFrames();
        run.audio().clear();
        run.enterBackground();
        EXPECT_FALSE(director->isAnimating());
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
    UserData::resetInstance();
    HomePage::resetFirstInit();
}

TEST_F(ScreenTest, ExitWarningSitsAroundTheWindowCentre) {
    show(HomePage::createScene());
    auto* home = findIn<HomePage>(running());
    ASSERT_NE(home, nullptr);
    home->showExitWarn();
    engine::Layer* warn = home->getWarnLayer();
    ASSERT_EQ(warn->getChildrenCount(), 3u);
    const auto toWorld = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    auto* menu = warn->getChildren()[1];
    EXPECT_EQ(toWorld(menu->getChildren()[0]), engine::Vec2(270, 392));  // close
    EXPECT_EQ(toWorld(menu->getChildren()[1]), engine::Vec2(160, 224));  // confirm
    auto* text = dynamic_cast<engine::Label*>(warn->getChildren()[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are You Sure Exit?");
    EXPECT_EQ(toWorld(text), engine::Vec2(160, 324));
    home->removeWarnLayer();
    EXPECT_EQ(warn->getChildrenCount(), 0u);
}
