// The map spot widget: image and number colour per kind, stars, ring.
#include "engine/label.h"
#include "map/level_menu_item.h"
#include "screen_fixture.h"

namespace {

// Makes a spot on its own, with no scene around it, since the tests read the widget's state
// directly and draw no frame. The level defaults to 12, whose label reads "11", and the position
// is fixed at (100, 200), the point that each part's position is compared with.
LevelMenuItem* makeSpot(int itemID, int star, bool starState, int level = 12) {
    SMenuItem item;
    item.itemID = itemID;
    item.level = level;
    item.star = star;
    item.starState = starState;
    item.position = engine::Vec2(100, 200);
    auto* spot = LevelMenuItem::create();
    spot->setMenuItem(item);
    return spot;
}

// Counts each star's own flag under the holder tagged 100, not whether the holder itself is shown.
// That is why the {2, false, 2} case further down expects two lit stars inside a hidden holder.
int lightStars(LevelMenuItem* spot) {
    int lit = 0;
    engine::Node* stars = spot->getChildByTag(100);
    for (int i = 0; i < 3; ++i) lit += stars->getChildByTag(i)->isVisible();
    return lit;
}

}  // namespace

TEST_F(ScreenTest, SpotImageAndNumberColourFollowTheKind) {
    struct Case {
        int itemID;
        const char* image;
        engine::Color3B colour;
    };
    const engine::Color3B white(255, 255, 255);
    // Kinds 9 and 0 lie outside the 1 to 7 that have pictures listed here, and both are expected
    // to fall back to the dark spot with a white number.
    for (const Case& c :
         {Case{1, "map_spot_dark.png", white}, Case{2, "map_spot_play.png", white},
          Case{3, "map_spot_yellow.png", {255, 84, 0}}, Case{4, "map_spot_blue.png", {0, 113, 228}},
          Case{5, "map_spot_block.png", white}, Case{6, "map_spot_block_on.png", white}, Case{7, "map_end.png", white},
          Case{9, "map_spot_dark.png", white}, Case{0, "map_spot_dark.png", white}}) {
        SCOPED_TRACE(c.itemID);
        LevelMenuItem* spot = makeSpot(c.itemID, 0, true);
        EXPECT_EQ(spot->getItemStr(), c.image);
        EXPECT_EQ(spot->getColorLevelLabel(), c.colour);
        EXPECT_EQ(spot->getLevelLabel()->getColor(), c.colour);
        EXPECT_TRUE(usesImage(spot->getSpotSprite(), c.image));
        // Gates never show a number.
        EXPECT_EQ(spot->getLevelLabel()->isVisible(), c.itemID != 5 && c.itemID != 6);
        // Sprite, label, ring and stars all sit on the spot's centre.
        EXPECT_EQ(spot->getSpotSprite()->getPosition(), engine::Vec2(100, 200));
        EXPECT_EQ(spot->getChildByTag(100)->getPosition(), engine::Vec2(100, 200));
        EXPECT_EQ(spot->getRingSprite()->getPosition(), engine::Vec2(100, 200));
    }
    // The number is the true level: spot 12 holds level 11.
    EXPECT_EQ(makeSpot(4, 1, true, 12)->getLevelLabel()->getString(), "11");
}

TEST_F(ScreenTest, SpotStarsShowOnlyForFinishedSpots) {
    struct Case {
        int star;
        bool starState;
        int lit;
    };
    // Five stars must light no more than the three there are, and a false starState hides the
    // holder without changing how many stars are lit.
    for (const Case& c : {Case{0, true, 0}, Case{2, true, 2}, Case{3, true, 3}, Case{5, true, 3}, Case{2, false, 2}}) {
        SCOPED_TRACE(c.star);
        LevelMenuItem* spot = makeSpot(4, c.star, c.starState);
        EXPECT_EQ(spot->getChildByTag(100)->isVisible(), c.starState);
        EXPECT_EQ(lightStars(spot), c.lit);
    }
    // The three stars stand above the centre.
    engine::Node* stars = makeSpot(4, 3, true)->getChildByTag(100);
    EXPECT_EQ(stars->getChildByTag(0)->getPosition(), engine::Vec2(-7, 15));
    EXPECT_EQ(stars->getChildByTag(1)->getPosition(), engine::Vec2(0, 17));
    EXPECT_EQ(stars->getChildByTag(2)->getPosition(), engine::Vec2(7, 15));
}

TEST_F(ScreenTest, RingMakesTheSpotCurrentExceptOnGates) {
    // With starState false this spot starts with its number hidden, so the check after
    // setRingLevel can tell that the call brought the number back.
    LevelMenuItem* finished = makeSpot(4, 2, false);
    EXPECT_FALSE(finished->getLevelLabel()->isVisible());
    // The argument decides just the ring's visibility. Even with false, the call turns kind 4 into
    // kind 2 and swaps the picture to match.
    finished->setRingLevel(false);
    EXPECT_FALSE(finished->getRingSprite()->isVisible());
    EXPECT_TRUE(finished->getLevelLabel()->isVisible());
    EXPECT_EQ(finished->getMenuItem().itemID, 2);
    EXPECT_TRUE(usesImage(finished->getSpotSprite(), "map_spot_play.png"));

    // A gate accepts the ring but keeps its kind and its hidden number, unlike the spot above.
    LevelMenuItem* gate = makeSpot(5, 0, false, 11);
    gate->setRingLevel(true);
    EXPECT_TRUE(gate->getRingSprite()->isVisible());
    EXPECT_FALSE(gate->getLevelLabel()->isVisible());
    EXPECT_EQ(gate->getMenuItem().itemID, 5);

    // Before setMenuItem there is nothing to change.
    auto* empty = LevelMenuItem::create();
    empty->setRingLevel(true);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ(empty->getMenuItem().itemID, 0);
}
