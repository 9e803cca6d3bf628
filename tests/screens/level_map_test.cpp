// The map scene: tap versus scroll, the hit radius, locked spots, the
// first scroll, and which paths are drawn with which texture.
#include <algorithm>
#include <cmath>

#include "data/user_data.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "game/game_scene.h"
#include "map/level_map.h"
#include "map/level_menu_item.h"
#include "map/unlock_layer.h"
#include "screen_fixture.h"
#include "star_field/sky_node.h"

namespace {

// Drives the map scene through a headless run: a test sends touches or keys, or changes the
// player's data, then checks the next scene, the saved level, node state or recorded graphics
// calls. Where a test seeds stored progress, it does so before the scene is created, because the
// scene is built from it. openMap steps past the opening scroll, so that spotAt gives window
// coordinates on a settled map, which press can then touch. Tests that loop over independent
// starts call TearDown and SetUp themselves, so no case inherits the scene or progress of the one
// before.
class MapTest : public ScreenTest {
protected:
    // The 0.6 seconds let the content come to rest at offset 0. A spot's window position taken
    // earlier would still be moving. Callers assert that the result is not null before they use
    // it.
    LevelMap* openMap() {
        show(LevelMap::createScene());
        run().stepSeconds(0.6f);  // the first scroll to the bottom
        return findIn<LevelMap>(running());
    }

    // Touch down at `from`, up at `to`, with no move between.
    void press(const engine::Vec2& from, const engine::Vec2& to) {
        // A frame passes between down and up, but none after up, so a caller that looks for a node
        // the tap creates must step once more itself.
        run().touchDown(from);
        run().step(1);
        run().touchUp(to);
    }

    // Turns a spot's place in the content into window coordinates. The result holds only for the
    // current scroll offset, so ask again after the content has moved.
    static engine::Vec2 spotAt(LevelMap* map, int spot) {
        return map->getContentLayer()->convertToWorldSpace(
            UserData::getInstance()->getLevelMenuItemByLevel(spot).position);
    }
};

}  // namespace

// The cases sit on both sides of two limits: a move of exactly 8 units still plays while 8.5 does
// not, and 24.9 units from the centre is a hit while 25 is not. The last case moves 4.5 units and
// ends 24.5 from the centre, inside both limits.
TEST_F(MapTest, TapWithinEightUnitsAndInsideTheSpotPlaysIt) {
    struct Case {
        engine::Vec2 down, up;  // relative to spot 1's centre
        bool plays;
    };
    for (const Case& c :
         {Case{{0, 0}, {8, 0}, true}, Case{{0, 0}, {8.5f, 0}, false}, Case{{24.9f, 0}, {24.9f, 0}, true},
          Case{{25, 0}, {25, 0}, false}, Case{{0, 20}, {0, 24.5f}, true}}) {
        // The sum is only a label for failures; it differs for each case: 8, 8.5, 24.9, 25 and
        // 24.5.
        SCOPED_TRACE(c.up.x + c.up.y);
        TearDown();
        SetUp();
        LevelMap* map = openMap();
        ASSERT_NE(map, nullptr);
        const engine::Vec2 centre = spotAt(map, 1);
        EXPECT_NEAR(centre.y, 88, 0.01);  // the content's bottom at the window's bottom
        // A level other than the tapped one makes both outcomes visible: a tap that plays changes
        // it to 1, an ignored one leaves 7.
        UserData::getInstance()->setLevel(7);
        press(centre + c.down, centre + c.up);
        engine::Scene* next = nextScene();
        EXPECT_EQ(next != nullptr, c.plays);
        EXPECT_EQ(UserData::getInstance()->getLevel(), c.plays ? 1 : 7);
        if (next) {
            EXPECT_NE(findIn<GameScene>(next), nullptr);
        }
    }
}

TEST_F(MapTest, LockedSpotsIgnoreTapsAndTheCurrentGateOpensOneDialog) {
    seed({{"LastLevel", 11}});
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // Spot 12 is beyond the unlock mark.
    const float shift = 400;
    // Offset 0 shows the bottom of the content, so -400 brings higher spots down into the window:
    // one at content height 500 lands at 100. The spot positions below must be read after this.
    map->getScrollView()->setInnerContainerPosition(engine::Vec2(0, -shift));
    const engine::Vec2 locked = spotAt(map, 12);
    press(locked, locked);
    EXPECT_EQ(nextScene(), nullptr);

    const engine::Vec2 gate = spotAt(map, 11);
    press(gate, gate);
    run().step(1);
    EXPECT_NE(dynamic_cast<UnlockLayer*>(map->getChildByTag(100)), nullptr);
    // The same touch again, now with the dialog open, must not stack a second one.
    press(gate, gate);
    run().step(1);
    int dialogs = 0;
    // Counts through the children because a lookup by tag yields one node and would not reveal a
    // duplicate. Each match adds 1.
    for (engine::Node* child : map->getChildren()) dialogs += dynamic_cast<UnlockLayer*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    // A finished spot still plays, but not while the dialog is open.
    const engine::Vec2 five = spotAt(map, 5);
    press(five, five);
    EXPECT_EQ(nextScene(), nullptr);
}

TEST_F(MapTest, ContentStartsRaisedAboveSpotSixThenScrollsToTheBottom) {
    // 6 is the last spot that gives no raise; 40 gives one equal to its height above spot 6.
    for (int last : {6, 40}) {
        SCOPED_TRACE(last);
        TearDown();
        SetUp();
        seed({{"LastLevel", last}});
        engine::Scene* scene = LevelMap::createScene();
        LevelMap* map = findIn<LevelMap>(scene);
        ASSERT_NE(map, nullptr);
        UserData* data = UserData::getInstance();
        const float h = engine::Director::getInstance()->getWinSize().height;
        // The offset at which the top edge of the content, 61 * 120 = 7320 units high, meets the
        // top of the window. In a window 480 high that is -6840.
        const float top = h - 61.0f * 120;
        const float raise =
            last > 6 ? data->getLevelMenuItemByLevel(last).position.y - data->getLevelMenuItemByLevel(6).position.y : 0;
        // Checked before the scene is shown, since the frames that follow scroll the content to 0.
        EXPECT_FLOAT_EQ(map->getScrollView()->getInnerContainerPosition().y, top + raise);
        show(scene);
        EXPECT_EQ(map->getShownCurrentSpot(), last);
        run().stepSeconds(0.6f);
        EXPECT_NEAR(map->getScrollView()->getInnerContainerPosition().y, 0, 0.01);
    }
}

TEST_F(MapTest, PathsOnScreenAreDrawnDashedGreyAheadAndSolidBlueBehind) {
    seed({{"LastLevel", 5}, {"levelStar1", 3}, {"levelStar2", 2}, {"levelStar3", 3}, {"levelStar4", 1}});
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    auto* textures = engine::Director::getInstance()->getTextureCache();
    // The cache hands back the texture the map already uses for this file, so the ids can be
    // compared with those in the recorded bind calls.
    const engine::TextureId grey = textures->addImage("line_grey.png")->getId();
    const engine::TextureId blue = textures->addImage("line_blue.png")->getId();

    // What should be drawn, worked out from the spot table.
    UserData* data = UserData::getInstance();
    const float h = engine::Director::getInstance()->getWinSize().height;
    const float cy = map->getScrollView()->getInnerContainerPosition().y;
    int greyStrips = 0, blueStrips = 0, skipped = 0;
    // A path belongs to the spot it leads to, so the first one ends at spot 2 and there are 119 in
    // total.
    for (int spot = 2; spot <= 120; ++spot) {
        const SMenuItem to = data->getLevelMenuItemByLevel(spot);
        const SMenuItem from = data->getLevelMenuItemByLevel(spot - 1);
        const float y0 = from.position.y + cy, y1 = to.position.y + cy;
        // A path is left out only when both ends lie beyond the same edge. One from -20 to 30
        // crosses the bottom edge and still counts.
        if ((y0 < 0 && y1 < 0) || (y0 > h && y1 > h)) {
            ++skipped;
            continue;
        }
        // A dashed path takes one strip per full 9 units: a length of 40 gives 4, and the
        // remainder gets no dash. A solid path is a single strip however long it is.
        if (to.lineType == 1) {
            greyStrips += static_cast<int>((to.position - from.position).length() / 9);
        } else {
            ++blueStrips;
        }
    }
    EXPECT_EQ(blueStrips, 3);  // to spots 2, 3 and 4; the path to the current spot is dashed
    // Guards the comparison below: with most of the 119 paths off screen, the strip counts match
    // only if the map really leaves those out.
    EXPECT_GT(skipped, 100);

    // Clearing first leaves the calls of exactly one frame, so strips are not counted twice.
    run().graphics().clear();
    run().step(1);
    int seenGrey = 0, seenBlue = 0;
    // The loop replays device state: a draw is judged by the texture bound and the position array
    // set most recently before it.
    engine::TextureId bound = 0;
    std::vector<float> corners;
    std::vector<engine::Vec2> dashStarts;
    for (const auto& call : run().graphics().calls()) {
        if (call.op == "bindTexture") bound = call.texture;
        if (call.op == "setAttribPointer" && call.attrib == engine::VertexAttrib::Position) corners = call.data;
        if (call.op == "drawArrays" && call.primitive == engine::Primitive::TriangleStrip) {
            seenGrey += bound == grey;
            seenBlue += bound == blue;
            // Eight floats are four corners of x and y, which is one dash.
            if (bound == grey && corners.size() == 8) {
                // The band's two ends are the middles of its first and last corner pairs.
                const engine::Vec2 a((corners[0] + corners[2]) / 2, (corners[1] + corners[3]) / 2);
                const engine::Vec2 b((corners[4] + corners[6]) / 2, (corners[5] + corners[7]) / 2);
                EXPECT_NEAR((b - a).length(), 4, 1e-3);
                dashStarts.push_back(a);
            }
        }
    }
    EXPECT_EQ(seenGrey, greyStrips);
    EXPECT_EQ(seenBlue, blueStrips);
    // The dashed path into the current spot: 4 units drawn, 5 left out, from its start on.
    const engine::Vec2 from = data->getLevelMenuItemByLevel(4).position + engine::Vec2(0, cy);
    // Both ends carry the scroll offset, so it cancels here and d is the plain path from spot 4 to
    // spot 5.
    const engine::Vec2 d = data->getLevelMenuItemByLevel(5).position + engine::Vec2(0, cy) - from;
    const int dashes = static_cast<int>(d.length() / 9);
    ASSERT_GT(dashes, 1);
    for (int i = 0; i < dashes; ++i) {
        // Dividing by the length turns d into a direction, so dash i starts 9 * i units along: 0,
        // 9, 18 and so on.
        const engine::Vec2 want = from + d * (9.0f * static_cast<float>(i) / d.length());
        // Searches all grey dashes, as other dashed paths may be on screen and the drawing order
        // is not part of the check.
        const bool found = std::any_of(dashStarts.begin(), dashStarts.end(),
                                       [&](const engine::Vec2& at) { return (at - want).length() < 1e-2f; });
        EXPECT_TRUE(found) << "dash " << i;
    }
    // The seeded stars add up: 3 + 2 + 3 + 1 = 9.
    EXPECT_EQ(map->getStarLabel()->getString(), "9");
}

TEST_F(MapTest, OpeningTheGateMovesTheRingAndRefreshesTheCounters) {
    std::vector<std::pair<std::string, int>> keys{{"LastLevel", 11}};
    for (int spot = 1; spot <= 10; ++spot) keys.emplace_back("levelStar" + std::to_string(spot), 3);
    seed(keys);
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getStarLabel()->getString(), "30");
    UserData* data = UserData::getInstance();
    data->setLevel(11);
    // Only the player's data changes here. The map is not told, and must pick up the new unlock
    // mark within the single step that follows.
    data->setLastUnlockLevel(12);
    run().step(1);
    auto* gate = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(11));
    auto* next = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(12));
    EXPECT_EQ(map->getShownCurrentSpot(), 12);
    EXPECT_EQ(gate->getMenuItem().itemID, 6);
    EXPECT_FALSE(gate->getRingSprite()->isVisible());
    EXPECT_NEAR(gate->getSpotSprite()->getScale(), 1.5142857f, 1e-6);
    EXPECT_TRUE(next->getRingSprite()->isVisible());
    EXPECT_EQ(next->getMenuItem().itemID, 2);
}

TEST_F(MapTest, BackKeyFadesToTheHomePage) {
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    run().keyRelease(engine::KEY_T);  // a key the map does not use
    EXPECT_EQ(nextScene(), nullptr);
    run().keyRelease(engine::KEY_BACK);
    engine::Scene* next = nextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(findIn<HomePage>(next), nullptr);
}

TEST_F(MapTest, SceneLayersAndCountersSitWhereTheyBelong) {
    seed({{"LastLevel", 3}, {"levelStar1", 3}, {"levelStar2", 1}, {"Prize", 4}});
    engine::Scene* scene = LevelMap::createScene();
    // The background at z 0 and the map at z 1, so the map is drawn on top.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    LevelMap* map = findIn<LevelMap>(scene);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLocalZOrder(), 1);
    auto* background = scene->getChildren()[0];
    EXPECT_TRUE(usesImage(background, "game_bg.jpg"));
    EXPECT_EQ(background->getLocalZOrder(), 0);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    struct Case {
        engine::Label* label;
        const char* text;
        engine::Vec2 at, anchor;
        engine::Color3B colour;
    };
    // The anchors keep the margins fixed as numbers grow: the star count extends right from x =
    // 32, the gem count left from 32 units inside the right edge.
    for (const Case& c : {Case{map->getStarLabel(), "4", {32, win.height - 27}, {0, 0.5f}, {254, 214, 106}},
                          Case{map->getGemLabel(), "4", {win.width - 32, win.height - 26}, {1, 0.5f}, {89, 209, 0}}}) {
        SCOPED_TRACE(c.at.x);
        EXPECT_EQ(c.label->getString(), c.text);
        EXPECT_EQ(c.label->getPosition(), c.at);
        EXPECT_EQ(c.label->getAnchorPoint(), c.anchor);
        EXPECT_EQ(c.label->getColor(), c.colour);
        EXPECT_EQ(c.label->getFontFile(), "OliJo-Bold.ttf");
        EXPECT_EQ(c.label->getLocalZOrder(), 1);
    }
    EXPECT_EQ(map->getScrollView()->getLocalZOrder(), 0);
    EXPECT_EQ(map->getSky()->getLocalZOrder(), 1);
    // Every spot but none beyond the table, tagged by its number, at z 100.
    EXPECT_EQ(map->getContentLayer()->getChildrenCount(), 120u);
    EXPECT_EQ(map->getContentLayer()->getContentSize(), engine::Size(win.width, 61.0f * 120));
    auto* three = dynamic_cast<LevelMenuItem*>(map->getContentLayer()->getChildByTag(3));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getLocalZOrder(), 100);
    EXPECT_TRUE(three->getRingSprite()->isVisible());
}

TEST_F(MapTest, KeysWalkThePathFromTheNextLevelScrollingEachSpotIntoViewAndEnterPlaysIt) {
    seed({{"LastLevel", 4}, {"levelStar1", 3}, {"levelStar2", 2}, {"levelStar3", 1}});
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::Focus& focus = engine::Director::getInstance()->getEventDispatcher()->getFocus();
    // Looks up the name of the focused node in the current list of things, giving an empty string
    // when none matches.
    const auto focusedName = [&] {
        for (const engine::FocusThing& t : focus.things()) {
            if (t.node == focus.focused()) return t.name;
        }
        return std::string();
    };
    run().keyRelease(engine::KEY_TAB);
    EXPECT_EQ(focusedName(), "Level 4, 0 stars");
    run().keyRelease(engine::KEY_DOWN);
    EXPECT_EQ(focusedName(), "Level 3, 1 star");
    run().keyRelease(engine::KEY_UP);
    run().keyRelease(engine::KEY_UP);
    EXPECT_EQ(focusedName(), "Level 5, not yet open");
    // Up the path past the window's top: the map glides until the spot is well inside.
    for (int i = 0; i < 6; ++i) run().keyRelease(engine::KEY_UP);
    // Six steps up from spot 5 arrive at spot 11, the gate.
    EXPECT_EQ(focusedName(), "Gate, 26 stars needed");
    // The glide needs time to finish; the spot's height is measured only afterwards.
    run().stepSeconds(0.5f);
    const float y = spotAt(map, 11).y;
    EXPECT_GE(y, 80);
    EXPECT_LE(y, engine::Director::getInstance()->getWinSize().height - 100);
    // Back down to level 2, which Enter plays as a tap would.
    for (int i = 0; i < 9; ++i) run().keyRelease(engine::KEY_DOWN);
    // Nine steps down from 11 lead to 2, so the gate and unopened spots count as stops on the way.
    EXPECT_EQ(focusedName(), "Level 2, 2 stars");
    run().stepSeconds(0.5f);
    run().keyRelease(engine::KEY_ENTER);
    engine::Scene* next = nextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(UserData::getInstance()->getLevel(), 2);
}
