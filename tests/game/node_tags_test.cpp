// Every tag the game looks a child up by must be worn by one child at most
// among the children of the node it is looked up in: a second one would be
// found in its place, or hide it. The real screens are walked in the states
// where most of them exist at once. Stars and hidden stars share the tags 0
// and 1 (their lit state) by design; no one looks those up in the play layer.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/game_over.h"
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "engine/settings.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "map/level_menu_item.h"
#include "map/unlock_layer.h"
#include "play_fixture.h"
#include "scenes/node_tags.h"
#include "support/game_process.h"
#include "support/scene_find.h"

namespace {

// A node whose children the game searches by tag, and the tags it searches for.
struct LookupSite {
    std::string where;
    engine::Node* parent;
    std::vector<int> tags;
};

void addSitesOf(engine::Node* node, std::vector<LookupSite>& sites) {
    if (auto* game = dynamic_cast<GameScene*>(node)) {
        sites.push_back(
            {"game scene", game, {kGameLayerTag, kPauseDialogTag, kAnswerDialogTag, kButtonMenuTag, kAnswerGlowTag}});
        if (engine::Node* menu = game->getChildByTag(kButtonMenuTag))
            sites.push_back({"game scene's buttons", menu, {kAnswerButtonTag}});
    }
    if (auto* field = dynamic_cast<GameLayer*>(node)) {
        sites.push_back({"play field", field, {kDoneLightTag, kAnswerLabelTag}});
        // Rings by their ids, the answer hands by theirs plus the offset.
        std::vector<int> ids;
        for (const SBallMove& ring : field->getRings()) ids.push_back(ring.id);
        for (const SBallMove& ring : field->getAnswerRings()) ids.push_back(ring.id + kAnswerHandOffset);
        sites.push_back({"play layer", field->getPlayLayer(), ids});
        for (const auto& ring : field->getRingSprites()) sites.push_back({"ring", ring.get(), {kRingGlowTag}});
        for (const auto* stars : {&field->getStarSprites(), &field->getHiddenStarSprites()})
            for (const auto& star : *stars) sites.push_back({"star", star.get(), {kLitTag, kGlowTag}});
    }
    if (auto* pause = dynamic_cast<GamePause*>(node))
        sites.push_back({"pause dialog", pause, {kDimmerTag, kSoundOffTag, kMusicOffTag}});
    if (auto* answer = dynamic_cast<GameShare*>(node))
        sites.push_back({"answer dialog", answer, {kDimmerTag, kPanelTag}});
    if (auto* map = dynamic_cast<LevelMap*>(node)) {
        sites.push_back({"map", map, {kUnlockDialogTag}});
        std::vector<int> spots;
        for (const auto& [spot, item] : UserData::getInstance()->getLevelMenuMap())
            if (item.level != 0) spots.push_back(item.level);
        sites.push_back({"map's spots", map->getContentLayer(), spots});
    }
    if (auto* spot = dynamic_cast<LevelMenuItem*>(node)) {
        sites.push_back({"spot", spot, {kSpotStarsTag}});
        if (engine::Node* stars = spot->getChildByTag(kSpotStarsTag))
            sites.push_back({"spot's stars", stars, {0, 1, 2}});
    }
    if (auto* gate = dynamic_cast<UnlockLayer*>(node)) sites.push_back({"gate dialog", gate, {kDimmerTag, kPanelTag}});
    // The result's full stars are found by their slot.
    if (auto* result = dynamic_cast<GameOver*>(node); result && result->getChildrenCount() > 1)
        sites.push_back({"result's star row", result->getChildren()[1], {0, 1, 2}});
    for (engine::Node* child : node->getChildren()) addSitesOf(child, sites);
}

std::vector<LookupSite> lookupSites(engine::Node* root) {
    std::vector<LookupSite> sites;
    addSitesOf(root, sites);
    return sites;
}

// One line per looked-up tag worn by more than one child of its site.
std::vector<std::string> clashes(const std::vector<LookupSite>& sites) {
    std::vector<std::string> found;
    for (const LookupSite& site : sites) {
        std::map<int, int> worn;
        for (engine::Node* child : site.parent->getChildren()) ++worn[child->getTag()];
        for (int tag : site.tags)
            if (worn[tag] > 1)
                found.push_back(site.where + ": " + std::to_string(worn[tag]) + " children tagged " +
                                std::to_string(tag));
    }
    return found;
}

std::set<std::string> names(const std::vector<LookupSite>& sites) {
    std::set<std::string> out;
    for (const LookupSite& site : sites) out.insert(site.where);
    return out;
}

class NodeTagsTest : public PlayTest {
protected:
    void TearDown() override {
        PlayTest::TearDown();
        test_support::forgetGameProcess();
    }

    /// Saved progress, before UserData reads it: spots 1..10 at 3 stars, the gate at 11 current.
    static void seedUpToTheFirstGate() {
        auto* store = engine::SettingsStore::getInstance();
        store->setIntegerForKey("LastLevel", 11);
        for (int spot = 1; spot <= 10; ++spot) store->setIntegerForKey("levelStar" + std::to_string(spot), 3);
    }

    /// Walks the running scene; returns the names of the sites it met.
    std::set<std::string> expectNoClash(const char* screen) {
        SCOPED_TRACE(screen);
        const std::vector<LookupSite> sites = lookupSites(engine::Director::getInstance()->getRunningScene());
        for (const std::string& clash : clashes(sites)) ADD_FAILURE() << clash;
        return names(sites);
    }

    /// The game scene of spot 1, solved (the done button and its light shown), with both dialogs open.
    void showGameWithDialogs() {
        playScene(1);
        solve();
        run().stepSeconds(0.5f);
        ASSERT_TRUE(field()->isDoneShown());
        scene_->gamePause();
        scene_->gameShare();
        run().step(2);
    }
};

TEST_F(NodeTagsTest, LookedUpTagsAreUniqueAmongSiblingsOnEveryScreen) {
    seedUpToTheFirstGate();
    std::set<std::string> met;

    start(HomePage::createScene());
    run().stepSeconds(0.6f);
    run().keyRelease(engine::KEY_BACK);  // the exit warning
    run().step(1);
    ASSERT_GT(test_support::findInRunningScene<HomePage>()->getWarnLayer()->getChildrenCount(), 0u);
    met.merge(expectNoClash("home page"));

    start(LevelMap::createScene());
    auto* map = test_support::findInRunningScene<LevelMap>();
    ASSERT_NE(map, nullptr);
    map->goToGameScene(11);
    run().step(2);
    ASSERT_NE(map->getChildByTag(kUnlockDialogTag), nullptr);
    met.merge(expectNoClash("map with the gate dialog"));

    showGameWithDialogs();
    met.merge(expectNoClash("game with both dialogs"));

    data()->setStar(3);
    data()->setLevelStar(12);
    data()->setLevel(13);
    ASSERT_TRUE(data()->getDiamondShow());
    start(GameOver::createScene());
    run().stepSeconds(2.0f);
    met.merge(expectNoClash("result with the gem"));

    for (const char* site :
         {"game scene", "game scene's buttons", "play field", "play layer", "ring", "star", "pause dialog",
          "answer dialog", "map", "map's spots", "spot", "spot's stars", "gate dialog", "result's star row"})
        EXPECT_TRUE(met.contains(site)) << "the walk never met the " << site;
}

TEST_F(NodeTagsTest, ASecondChildWithALookedUpTagIsCaught) {
    showGameWithDialogs();
    engine::Node* root = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(clashes(lookupSites(root)).empty());

    // Another panel in the answer dialog, and a second play field.
    auto* answer = dynamic_cast<GameShare*>(scene_->getChildByTag(kAnswerDialogTag));
    ASSERT_NE(answer, nullptr);
    auto* panel = engine::Node::create();
    panel->setTag(kPanelTag);
    answer->addChild(panel);
    auto* field = engine::Node::create();
    field->setTag(kGameLayerTag);
    scene_->addChild(field);

    const std::vector<std::string> found = clashes(lookupSites(root));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "game scene: 2 children tagged 1000");
    EXPECT_EQ(found[1], "answer dialog: 2 children tagged 20");
}

}  // namespace
