// "Move my progress", played as a player would on the headless runner: the
// scene shows the player's code, Copy puts it on the clipboard, a pasted or
// given link is confirmed in the player's words, "Bring it" merges and opens
// the map, "Not now" and a damaged code bring nothing, the back key leads home.
#include <gtest/gtest.h>

#include <string>

#include "data/progress_code.h"
#include "engine/clipboard.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "map/level_map.h"
#include "progress_move/progress_scene.h"
#include "progress_move/progress_words.h"
#include "skies/sky_game_fixture.h"

namespace {

using progress_move::ProgressLayer;

// The button of the running scene whose caption is `caption`, or null.
engine::MenuItem* button(engine::Node* node, const std::string& caption) {
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(node)) {
        for (engine::Node* child : item->getNormalImage()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == caption) return item;
    }
    for (engine::Node* child : node->getChildren())
        if (engine::MenuItem* found = button(child, caption)) return found;
    return nullptr;
}

// Another player's progress: spots 1-12 won at 3 stars, gate 11 open, spot 13 current, the answer of 9 bought.
std::string othersCode() {
    ProgressSnapshot p;
    p.lastLevel = 13;
    for (int spot = 1; spot <= 12; ++spot) p.stars[spot] = spot == 11 ? 0 : 3;
    p.answers[9] = true;
    return encodeProgressCode(p);
}

}  // namespace

class ProgressSceneTest : public SkyGameTest {
protected:
    ProgressLayer* screen() { return find<ProgressLayer>(); }

    void press(const std::string& caption) {
        engine::MenuItem* item = button(engine::Director::getInstance()->getRunningScene(), caption);
        ASSERT_NE(item, nullptr) << caption;
        ASSERT_TRUE(item->isVisible());
        run().tap(item->convertToWorldSpace(
            engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2)));
        run().step(1);
    }

    void settle() {
        for (int i = 0; i < 180 && engine::Director::getInstance()->isInTransition(); ++i) run().step(1);
        run().step(2);
    }
};

TEST_F(ProgressSceneTest, ShowsThePlayersCodeAndCopiesIt) {
    launch({"--progress"});
    ASSERT_NE(screen(), nullptr);
    const std::string code = encodeProgressCode(UserData::getInstance()->getProgressSnapshot());
    EXPECT_EQ(screen()->link(), code) << "no page address in this build: the bare code";
    press("Copy");
    auto* clipboard = dynamic_cast<engine::MemoryClipboard*>(engine::Clipboard::getInstance());
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->text(), code);
    EXPECT_EQ(screen()->statusText(), "Code copied: bring it in on your other device");
    EXPECT_EQ(button(engine::Director::getInstance()->getRunningScene(), "Share"), nullptr)
        << "no share sheet here: no Share button";
}

TEST_F(ProgressSceneTest, ALinkIsConfirmedThenBroughtInAndTheMapShowsIt) {
    // Here: spots 1-12 won at 1-3 stars (spot % 3 + 1), spot 14 current, 4 gems, the answer of 5 bought.
    launch({"--progress", "https://nolva.example/play/#progress=" + othersCode()});
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(screen()->confirming());
    // New 3-star spots: those at 1 or 2 here (all but 2, 5, 8), 12 stars in all; the answer of 9: 4 + 8 - 5 gems.
    EXPECT_EQ(
        screen()->confirmationText(),
        "This brings 12 new stars and 1 answer; you will have 7 gems. No level, star or answer you have is lost.");
    EXPECT_EQ(store().getStringForKey("levelStar1"), "2") << "nothing is written before Bring it";
    press("Bring it");
    settle();
    EXPECT_NE(find<LevelMap>(), nullptr) << "Bring it opens the map";
    EXPECT_EQ(store().getStringForKey("levelStar1"), "3");
    EXPECT_EQ(store().getStringForKey("GemsTip9"), "true");
    EXPECT_EQ(store().getStringForKey("GemsTip5"), "1") << "an answer bought here stays bought";
    EXPECT_EQ(store().getStringForKey("Prize"), "7");
    EXPECT_EQ(store().getStringForKey("LastLevel"), "14") << "the larger mark";
    EXPECT_EQ(UserData::getInstance()->getLevelMenuItemByLevel(1).star, 3) << "the spot table is read again";
}

TEST_F(ProgressSceneTest, NotNowADamagedCodeAndThePasteBringNothingUnasked) {
    const engine::SettingsStore::Values before = values();
    std::string code = othersCode();
    code[10] = code[10] == 'A' ? 'B' : 'A';
    launch({"--progress", code});
    ASSERT_TRUE(screen()->confirming());
    EXPECT_EQ(screen()->confirmationText(), progress_move::kDamagedProgressLink);
    EXPECT_EQ(button(engine::Director::getInstance()->getRunningScene(), "Bring it"), nullptr);
    press("OK");
    EXPECT_FALSE(screen()->confirming());

    // A link on the clipboard, pasted: the same confirmation; Not now leaves everything as it was.
    engine::Clipboard::getInstance()->copyText("  https://nolva.example/play/#progress=" + othersCode() + "\n");
    press("Paste a code");
    ASSERT_TRUE(screen()->confirming());
    press("Not now");
    EXPECT_FALSE(screen()->confirming());
    EXPECT_EQ(values(), before);

    engine::Clipboard::getInstance()->copyText("a shopping list");
    press("Paste a code");
    EXPECT_FALSE(screen()->confirming());
    EXPECT_EQ(screen()->statusText(), "No progress link on the clipboard: copy one first");

    run().keyRelease(engine::KEY_BACK);
    settle();
    EXPECT_NE(find<HomePage>(), nullptr) << "the back key leads to the home page";
    EXPECT_EQ(values(), before);
}
