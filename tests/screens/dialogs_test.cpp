// The unlock, pause and answer dialogs on their own: variants, fades,
// switches and the presses of a dialog that is already closing.
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "map/unlock_layer.h"
#include "screen_fixture.h"

namespace {

// Stars saved on spots 1..10 adding up to `total` (at most 30), unlock mark at gate 11.
void seedGateProgress(int total) {
    std::vector<std::pair<std::string, int>> keys{{"LastLevel", 11}};
    for (int spot = 1; spot <= 10; ++spot) {
        // Stars are dealt in threes from spot 1 until the total runs out: 25 gives spots 1 to 8
        // three each, spot 9 one and spot 10 zero. The zeros are stored too, and anything above 30
        // would be dropped without notice.
        const int stars = std::min(3, total);
        total -= stars;
        keys.emplace_back("levelStar" + std::to_string(spot), stars);
    }
    ScreenTest::seed(keys);
}

// Collects the labels among the children of the panel tagged 20, in child order, which callers
// rely on when they index the result. The dialog must have that panel, since the lookup is not
// checked for null.
std::vector<engine::Label*> panelLabels(engine::Node* dialog) {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : dialog->getChildByTag(20)->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    }
    return labels;
}

}  // namespace

TEST_F(ScreenTest, UnlockDialogVariantFollowsTheStarTotal) {
    struct Case {
        int total;
        const char* title;
        const char* message;
    };
    // The gate needs 26 stars, so the cases sit one below, exactly on and above that number. The
    // strings are compared to the last space: the refusal has four spaces before "unlock", the
    // approval five.
    for (const Case& c : {Case{25, "SORRY", "You need 1 more stars to\n\n    unlock new levels!"},
                          Case{26, "GREAT", "You have enough stars to\n\n     unlock new levels!"},
                          Case{30, "GREAT", "You have enough stars to\n\n     unlock new levels!"}}) {
        SCOPED_TRACE(c.total);
        // GoogleTest runs the fixture once around the whole test, so the loop renews it by hand to
        // keep one case's saved stars out of the next. Tearing down before setting up keeps the
        // calls paired with the outer ones.
        TearDown();
        SetUp();
        seedGateProgress(c.total);
        UserData::getInstance()->setLevel(11);
        auto* dialog = UnlockLayer::create();
        ASSERT_NE(dialog, nullptr);
        const auto labels = panelLabels(dialog);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->getString(), c.title);
        EXPECT_EQ(labels[1]->getString(), c.message);
        EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(0, 80));
        EXPECT_EQ(labels[1]->getPosition(), engine::Vec2(0, 20));
    }
}

TEST_F(ScreenTest, UnlockDialogOpensTheGateOnceAndCloseOpensNothing) {
    seedGateProgress(30);
    // A starting count of 5 tells setting from adding: the gate's need of 26 must replace it,
    // where a sum would give 31.
    seed({{"CostStar", 5}});
    UserData* data = UserData::getInstance();
    data->setLevel(11);
    auto* scene = engine::Scene::create();
    auto* dialog = UnlockLayer::create();
    scene->addChild(dialog, 1000, 100);
    show(scene);
    run().stepSeconds(0.35f);
    EXPECT_EQ(dialog->getChildByTag(10)->getOpacity(), 128);

    dialog->closeUnlockLayer();
    EXPECT_EQ(data->getLastUnlockLevel(), 11);
    // The dialog is closing now: OK does nothing.
    dialog->comfirmUnlock();
    EXPECT_EQ(data->getLastUnlockLevel(), 11);
    EXPECT_TRUE(run().audio().effectsPlayed().empty());
    // Long enough for the closing dialog to leave the scene, which frees tag 100 for the second
    // one. The old pointer is not used again before it is reassigned.
    run().stepSeconds(1.0f);
    EXPECT_EQ(scene->getChildByTag(100), nullptr);

    dialog = UnlockLayer::create();
    scene->addChild(dialog, 1000, 100);
    run().step(1);
    // The first press opens gate 12 and starts the closing, so the second must change nothing. A
    // second unlock would show as a further level or as another entry in the list of played
    // effects.
    dialog->comfirmUnlock();
    dialog->comfirmUnlock();
    EXPECT_EQ(data->getLastUnlockLevel(), 12);
    EXPECT_EQ(data->getLevel(), 12);
    // The spent count ends at the gate's need, once.
    EXPECT_EQ(data->getCostStar(), 26);
    EXPECT_EQ(run().audio().effectsPlayed(), std::vector<std::string>{"sfx_map_unlock.mp3"});
    expectPlainEffects();
    // The fades start with the frame after the press.
    run().stepSeconds(0.55f);
    // The panel is read at 0.55 s, when its children have faded but the dialog is still attached;
    // half a second later it is gone from the scene.
    for (engine::Node* child : dialog->getChildByTag(20)->getChildren()) EXPECT_EQ(child->getOpacity(), 0);
    run().stepSeconds(0.5f);
    EXPECT_EQ(scene->getChildByTag(100), nullptr);
}

TEST_F(ScreenTest, UnlockDialogWarnsSilentlyWithSoundOff) {
    seedGateProgress(20);
    // The saved "Sound" flag is inverted: 1 means sound is off. With 20 stars, six short of the
    // gate, the warning must close the dialog without a sound and leave the unlock mark at 11.
    seed({{"Sound", 1}});
    UserData::getInstance()->setLevel(11);
    auto* scene = engine::Scene::create();
    auto* dialog = UnlockLayer::create();
    scene->addChild(dialog);
    show(scene);
    dialog->starNotEnough();
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_TRUE(run().audio().effectsPlayed().empty());
    EXPECT_EQ(UserData::getInstance()->getLastUnlockLevel(), 11);
}

TEST_F(ScreenTest, PauseMarksShowTheSwitchesAndPressesToggleAndSave) {
    seed({{"Sound", 1}});
    auto* scene = engine::Scene::create();
    auto* pause = GamePause::create();
    scene->addChild(pause);
    show(scene);
    // Mark 100 is visible while sound is off, which is how the seeded 1 reads. Nothing is seeded
    // for music, so mark 200 starts hidden.
    EXPECT_TRUE(pause->getChildByTag(100)->isVisible());
    EXPECT_FALSE(pause->getChildByTag(200)->isVisible());
    run().stepSeconds(0.7f);
    EXPECT_EQ(pause->getChildByTag(10)->getOpacity(), 160);
    EXPECT_EQ(pause->getChildByTag(100)->getOpacity(), 255);

    auto* store = engine::SettingsStore::getInstance();
    UserData* data = UserData::getInstance();
    // Each press is checked in UserData and in the store, whose flag must hold the opposite value.
    // Two presses bring sound back to off, so both directions are covered.
    pause->onSound();
    EXPECT_TRUE(data->getSound());
    EXPECT_FALSE(store->getBoolForKey("Sound"));
    EXPECT_FALSE(pause->getChildByTag(100)->isVisible());
    pause->onSound();
    EXPECT_FALSE(data->getSound());
    EXPECT_TRUE(store->getBoolForKey("Sound"));
    EXPECT_TRUE(pause->getChildByTag(100)->isVisible());

    pause->onMusic();
    EXPECT_FALSE(data->getMusic());
    EXPECT_TRUE(store->getBoolForKey("Music"));

    // Resuming starts the closing. Music is off by now, so a press that still got through would
    // turn it on again and fail the next check.
    pause->onResume();
    pause->onMusic();  // closing: ignored
    EXPECT_FALSE(data->getMusic());
    run().stepSeconds(0.55f);
    for (engine::Node* child : pause->getChildren()) EXPECT_EQ(child->getOpacity(), 0);
    run().stepSeconds(0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ScreenTest, AnswerDialogShowsTheGemsAndPriceFixedAtOpening) {
    seed({{"Prize", 7}});
    auto* scene = engine::Scene::create();
    auto* answer = GameShare::create();
    scene->addChild(answer);
    show(scene);
    engine::Node* panel = answer->getChildByTag(20);
    std::vector<std::string> texts;
    for (engine::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    // Drawn order: z 0 (title, "or", caption), z 1 (gem count), z 100 (price).
    EXPECT_EQ(texts, (std::vector<std::string>{"SHOW THE ANSWER", "or", "ask for help", "7", "5"}));
    run().stepSeconds(0.7f);
    EXPECT_EQ(answer->getChildByTag(10)->getOpacity(), 128);

    // Ask for help: hidden at once, removed 0.1 s later, nothing spent.
    answer->askForHelp();
    run().step(1);
    EXPECT_FALSE(panel->isVisible());
    answer->buyTips(5);  // closing: ignored
    run().stepSeconds(0.2f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The gems still number 7 and no tips are recorded for level 1, so neither the request for
    // help nor the late buyTips(5) had an effect.
    EXPECT_EQ(UserData::getInstance()->getPrize(), 7);
    EXPECT_FALSE(UserData::getInstance()->getTipsByLevel(1));
}
