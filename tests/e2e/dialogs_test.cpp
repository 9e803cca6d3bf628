// The dialogs as a player meets them: pause with its switches, the answer
// bought with gems, and the gate opened with stars.
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "e2e_fixture.h"
#include "map/level_menu_item.h"
#include "map/unlock_layer.h"
#include "support/game_process.h"

namespace {

// The window size is read on each call, so the point follows the corner whatever the window's
// height.
engine::Vec2 pauseButton() { return {30, engine::Director::getInstance()->getWinSize().height - 30}; }
engine::Vec2 answerButton() {
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    return {w.width - 30, w.height - 30};
}
// Offsets count from the middle of the window with y upwards: in a window of 320 by 480,
// centre(-45, -15) is (115, 225).
engine::Vec2 centre(float dx, float dy) {
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    return {w.width / 2 + dx, w.height / 2 + dy};
}

}  // namespace

// Follows the two switches from the tap through the game's data to the saved store, then through a
// restart to the next dialog. In between, the same ring drag is tried with the dialog open and
// with it gone.
TEST_F(E2eTest, PauseSwitchesAreSavedAndTheDialogSwallowsTouches) {
    GameLayer* field = playSpot(toMap(), 1);
    ASSERT_NE(field, nullptr);
    auto* game = find<GameScene>();

    run().tap(pauseButton());
    auto* pause = dynamic_cast<GamePause*>(game->getChildByTag(1010));
    ASSERT_NE(pause, nullptr);
    // Gives the dialog time to finish opening before its buttons are tapped.
    run().stepSeconds(0.7f);
    // Children 100 and 200 are the marks for sound off and music off, hidden while both are on.
    EXPECT_FALSE(pause->getChildByTag(100)->isVisible());
    EXPECT_FALSE(pause->getChildByTag(200)->isVisible());

    run().tap(centre(-45, -15));  // sound
    run().tap(centre(45, -15));   // music
    UserData* data = UserData::getInstance();
    EXPECT_FALSE(data->getSound());
    EXPECT_FALSE(data->getMusic());
    EXPECT_TRUE(pause->getChildByTag(100)->isVisible());
    EXPECT_TRUE(pause->getChildByTag(200)->isVisible());
    auto* store = engine::SettingsStore::getInstance();
    // The store holds the off switch, the opposite of getSound and getMusic: true here means
    // silent.
    EXPECT_TRUE(store->getBoolForKey("Sound"));
    EXPECT_TRUE(store->getBoolForKey("Music"));

    // A drag on a ring under the dialog moves nothing.
    const engine::Vec2 ring = field->getRingSprites()[0]->getPosition();
    run().drag(ring, ring + engine::Vec2(40, 40), 5);
    EXPECT_EQ(field->getRingSprites()[0]->getPosition(), ring);

    run().tap(centre(0, 60));  // resume
    EXPECT_TRUE(pause->isClosing());
    // While it fades, its buttons do nothing.
    run().tap(centre(-45, -15));
    // Had the tap counted, it would have switched the sound back on and this would be true.
    EXPECT_FALSE(data->getSound());
    run().stepSeconds(1.0f);
    EXPECT_EQ(game->getChildByTag(1010), nullptr);
    // The same drag as before now moves the ring, which proves that the dialog stopped the first
    // one and not a missed grip.
    run().drag(ring, ring + engine::Vec2(40, 40), 5);
    EXPECT_NE(field->getRingSprites()[0]->getPosition(), ring);

    // The switches come back after a restart and show on the next pause.
    restart();
    // Read after the restart, so the values must have come from what was saved.
    EXPECT_FALSE(UserData::getInstance()->getSound());
    EXPECT_FALSE(UserData::getInstance()->getMusic());
    run().stepSeconds(0.6f);
    run().tap({160, 100});
    settle();
    run().stepSeconds(0.6f);
    ASSERT_NE(playSpot(find<LevelMap>(), 1), nullptr);
    run().tap(pauseButton());
    pause = dynamic_cast<GamePause*>(find<GameScene>()->getChildByTag(1010));
    ASSERT_NE(pause, nullptr);
    // No switch was tapped on this dialog: it has to take the marks from the saved values when it
    // is built.
    EXPECT_TRUE(pause->getChildByTag(100)->isVisible());
    EXPECT_TRUE(pause->getChildByTag(200)->isVisible());

    // Quit leaves for the map and records nothing.
    run().stepSeconds(0.7f);
    run().tap(centre(0, -75));
    settle();
    EXPECT_NE(find<LevelMap>(), nullptr);
    // Leaving through the dialog is not a win, so the spot still has no stars.
    EXPECT_EQ(UserData::getInstance()->getLevelStar(1), 0);
}

TEST_F(E2eTest, AnswerIsRefusedWithFourGemsAndBoughtWithFive) {
    // One gem below the price of 5 and exactly the price, the two sides of the limit.
    for (int gems : {4, 5}) {
        SCOPED_TRACE(gems);
        if (gems == 5) {
            // The second round needs a fresh game. The old runner goes first, before the process
            // state is forgotten and the folder it was built on is emptied; the new runner then
            // starts without progress from the first round. The reports are cleared so that their
            // counts start again too.
            runner_.reset();
            test_support::forgetGameProcess();
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directory(dir_);
            reports_.reports.clear();
            runner_ = std::make_unique<engine::HeadlessRunner>(engine::HeadlessOptions{.dataDir = dir_});
        }
        // Written before toMap, so the gems are there when play begins.
        seed({{"Prize", gems}});
        GameLayer* field = playSpot(toMap(), 1);
        ASSERT_NE(field, nullptr);
        auto* game = find<GameScene>();

        run().tap(answerButton());
        auto* answer = dynamic_cast<GameShare*>(game->getChildByTag(1030));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->getPrice(), 5);
        run().stepSeconds(0.7f);

        run().tap(centre(0, 70));  // buy
        UserData* data = UserData::getInstance();
        if (gems == 4) {
            // A refusal leaves the dialog open, which is why this round closes it with its own
            // button.
            EXPECT_FALSE(answer->isClosing());
            EXPECT_EQ(data->getPrize(), 4);
            EXPECT_FALSE(data->getTipsByLevel(1));
            EXPECT_FALSE(field->isShowAnswer());
            // Keeps the loop below from passing merely because nothing was reported.
            EXPECT_TRUE(reports_.reports.size() >= 2);
            for (const auto& r : reports_.reports) EXPECT_NE(r.kind, "itemPurchase");
            run().tap(centre(130, 170));  // close
            run().stepSeconds(1.0f);
            EXPECT_EQ(game->getChildByTag(1030), nullptr);
            // Closing without buying must not leave the tip highlighted.
            EXPECT_FALSE(game->isTipHighlighted());
            continue;
        }

        // 5 gems less the price of 5.
        EXPECT_EQ(data->getPrize(), 0);
        EXPECT_TRUE(data->getTipsByLevel(1));
        EXPECT_TRUE(field->isShowAnswer());
        // The store already holds the new count, so the payment does not wait for the level to
        // end.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("Prize"), 0);
        // The purchase and the use are the last two reports, in that order. The size is unsigned,
        // so without this check a list of one would make size() - 2 wrap to a huge index.
        ASSERT_GE(reports_.reports.size(), 2u);
        const auto& purchase = reports_.reports[reports_.reports.size() - 2];
        const auto& use = reports_.reports.back();
        EXPECT_EQ(purchase.kind, "itemPurchase");
        EXPECT_EQ(purchase.name, "Tip");
        EXPECT_EQ(purchase.count, 1);
        EXPECT_DOUBLE_EQ(purchase.price, 0.33);
        EXPECT_EQ(use.kind, "itemUse");
        EXPECT_EQ(use.name, "Tip");
        EXPECT_EQ(use.count, 1);
        // A second press while it fades buys nothing more.
        const std::size_t reported = reports_.reports.size();
        run().tap(centre(0, 70));
        // The number of reports is the measure here: a second purchase would add to it.
        EXPECT_EQ(reports_.reports.size(), reported);
        run().stepSeconds(1.0f);
        EXPECT_EQ(game->getChildByTag(1030), nullptr);

        // Opened again on the same spot: free, and buying reports nothing.
        run().tap(answerButton());
        answer = dynamic_cast<GameShare*>(game->getChildByTag(1030));
        ASSERT_NE(answer, nullptr);
        // The answer to this spot is already owned, as getTipsByLevel showed above, so the price
        // falls from 5 to 0.
        EXPECT_EQ(answer->getPrice(), 0);
        engine::Node* panel = answer->getChildByTag(20);
        engine::Label* price = nullptr;
        for (engine::Node* child : panel->getChildren()) {
            // The price label is picked out by its drawing order of 100. If no child has that
            // order, or the last one that does is not a label, price is null and the check below
            // stops the test.
            if (child->getLocalZOrder() == 100) price = dynamic_cast<engine::Label*>(child);
        }
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), "Free");
        EXPECT_EQ(price->getPosition(), centre(15, 70));
        run().stepSeconds(0.7f);
        run().tap(centre(0, 70));
        // Still 0: a second charge of 5 would have shown as a change.
        EXPECT_EQ(data->getPrize(), 0);
        EXPECT_EQ(reports_.reports.size(), reported);
    }
}

TEST_F(E2eTest, GateRefusedWithTooFewStarsAndOpenedWithEnough) {
    struct Case {
        int starsEach;  // on each of the spots 1..10
        bool opens;
        const char* title;
    };
    // Ten spots with 2 stars make 20, short of the 26 the gate costs; with 3 they make 30, which
    // is enough.
    for (const Case& c : {Case{2, false, "SORRY"}, Case{3, true, "GREAT"}}) {
        SCOPED_TRACE(c.title);
        // The folder is kept between the cases, so the seeding below has to overwrite everything
        // that matters: the progress, the stars and the stars already spent.
        runner_.reset();
        test_support::forgetGameProcess();
        runner_ = std::make_unique<engine::HeadlessRunner>(engine::HeadlessOptions{.dataDir = dir_});
        seedProgress(11, c.starsEach);
        // Nothing spent yet, so the whole total of 20 or 30 counts towards the gate.
        seed({{"CostStar", 0}});
        LevelMap* map = toMap();
        ASSERT_NE(map, nullptr);
        // The gate may lie outside the window, so the map is moved first and the tap goes to the
        // point returned.
        run().tap(bringIntoView(map, 11));
        auto* dialog = dynamic_cast<UnlockLayer*>(map->getChildByTag(100));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), 1000);
        engine::Node* panel = dialog->getChildByTag(20);
        // Collected in child order, which the checks below rely on: the title is the first label
        // and the message the second.
        std::vector<engine::Label*> labels;
        std::vector<engine::Menu*> menus;
        for (engine::Node* child : panel->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child)) labels.push_back(l);
            if (auto* m = dynamic_cast<engine::Menu*>(child)) menus.push_back(m);
        }
        ASSERT_EQ(labels.size(), 2u);
        ASSERT_EQ(menus.size(), 2u);
        EXPECT_EQ(labels[0]->getString(), c.title);
        if (!c.opens) {
            // 26 asked less 20 held leaves 6.
            EXPECT_EQ(labels[1]->getString(), "You need 6 more stars to\n\n    unlock new levels!");
        }

        // A second tap on the gate opens no second dialog.
        run().tap(bringIntoView(map, 11));
        int dialogs = 0;
        // Each comparison adds 1 for a gate dialog and 0 for any other child.
        for (engine::Node* child : map->getChildren()) dialogs += dynamic_cast<UnlockLayer*>(child) != nullptr;
        EXPECT_EQ(dialogs, 1);

        run().stepSeconds(0.4f);
        const engine::Vec2 ok = centre(0, -70);
        run().tap(ok);
        run().tap(ok);  // the second press lands while the dialog closes
        UserData* data = UserData::getInstance();
        auto* store = engine::SettingsStore::getInstance();
        if (c.opens) {
            EXPECT_EQ(data->getLastUnlockLevel(), 12);
            EXPECT_EQ(data->getLevel(), 12);
            // Two presses but one payment: a second would give 52.
            EXPECT_EQ(data->getCostStar(), 26);
            // The opened spot and the stars spent must both be in the store, not only in memory.
            EXPECT_EQ(store->getIntegerForKey("LastLevel"), 12);
            EXPECT_EQ(store->getIntegerForKey("CostStar"), 26);
        } else {
            EXPECT_EQ(data->getLastUnlockLevel(), 11);
            EXPECT_EQ(data->getCostStar(), 0);
            const auto effects = run().audio().effectsPlayed();
            // The refusal sounds once, although the button was pressed twice.
            EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx_map_warn.mp3"), 1);
        }
        run().stepSeconds(1.0f);
        EXPECT_EQ(map->getChildByTag(100), nullptr);
        // Checked only after the dialog has gone: the map's marker moves on to 12 when the gate
        // opened and stays at 11 when it did not.
        EXPECT_EQ(map->getShownCurrentSpot(), c.opens ? 12 : 11);
        if (c.opens) {
            auto* gate = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(11));
            auto* next = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(12));
            EXPECT_EQ(gate->getMenuItem().itemID, 6);
            // The ring marks the current spot, so it has to leave the gate and appear on spot 12.
            EXPECT_FALSE(gate->getRingSprite()->isVisible());
            EXPECT_TRUE(next->getRingSprite()->isVisible());
            // And the spot after the gate plays.
            ASSERT_NE(playSpot(map, 12), nullptr);
            EXPECT_EQ(UserData::getInstance()->getLevel(), 12);
        }
    }
}
