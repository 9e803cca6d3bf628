// The map's spot table: kinds, path lines, stars shown, gate costs, and the
// fixed layout of the 120 spots.
#include <gtest/gtest.h>

#include <cmath>

#include "data/map_layout.h"
#include "data_fixture.h"

namespace {

using engine::Vec2;

// One expected row, filled by position in the order of the members.
struct Spot {
    int spot, itemID, lineType;
    bool starState;
    int needStar;
};

}  // namespace

// Seeded keys decide the unlock mark and the stars, and the tests compare the table built from
// them with expected rows. Expected itemIDs: 1 lies beyond the mark, 2 is the mark, 3 is passed
// with three stars, 4 is passed with fewer, 5 is a closed gate, 6 an open one, and 7 the last
// spot. The table is a snapshot, so after progress changes a spot keeps its old record until
// updateMapLevelMenu is called for it.
class SpotTableTest : public DataTest {
protected:
    void SetUp() override { start(true); }

    // Each spot is checked twice, in the stored record and through the functions that work it out
    // now. The two agree only while no progress has been made since the spot was last refreshed.
    void expectSpots(const std::vector<Spot>& spots) {
        for (const Spot& s : spots) {
            const SMenuItem item = data().getLevelMenuItemByLevel(s.spot);
            EXPECT_EQ(item.level, s.spot);
            EXPECT_EQ(item.itemID, s.itemID) << "spot " << s.spot;
            EXPECT_EQ(item.lineType, s.lineType) << "spot " << s.spot;
            EXPECT_EQ(item.starState, s.starState) << "spot " << s.spot;
            EXPECT_EQ(item.needStar, s.needStar) << "spot " << s.spot;
            // The table agrees with what the spot is now.
            EXPECT_EQ(data().getItemIDByLevel(s.spot), s.itemID) << "spot " << s.spot;
            EXPECT_EQ(data().getLevelLineType(s.spot), s.lineType) << "spot " << s.spot;
            EXPECT_EQ(data().getLevelStarState(s.spot), s.starState) << "spot " << s.spot;
        }
    }
};

TEST_F(SpotTableTest, FreshInstall) {
    EXPECT_EQ(data().getLevelMenuMap().size(), 120u);
    expectSpots({{1, 2, 0, false, 0}, {2, 1, 1, false, 0}, {11, 5, 1, false, 26}, {120, 7, 1, false, 0}});
}

TEST_F(SpotTableTest, KindsFollowTheMarkAndTheSavedStars) {
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("LastLevel", 23);
        s.setIntegerForKey("levelStar5", 3);
        s.setIntegerForKey("levelStar6", 2);
    });
    expectSpots({{1, 4, 0, true, 0},
                 {5, 3, 3, true, 0},
                 {6, 4, 2, true, 0},
                 {11, 6, 2, false, 26},
                 {22, 6, 2, false, 54},
                 {23, 2, 1, false, 0},
                 {24, 1, 1, false, 0},
                 {33, 5, 1, false, 82}});
    EXPECT_EQ(data().getLevelMenuItemByLevel(5).star, 3);
    EXPECT_EQ(data().getLevelMenuItemByLevel(6).star, 2);
}

TEST_F(SpotTableTest, AGateAtTheMarkIsStillClosed) {
    seed([](engine::SettingsStore& s) { s.setIntegerForKey("LastLevel", 22); });
    // A gate opens only once the mark is beyond it. At mark 22, spot 21 is passed but gate 22
    // keeps kind 5.
    expectSpots({{21, 4, 2, true, 0}, {22, 5, 1, false, 54}});
}

TEST_F(SpotTableTest, EverythingOpenOnTheLastSpot) {
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("LastLevel", 120);
        // Every third spot from 1 gets three stars, and that includes the gates 22, 55 and 88,
        // which must still read as open gates and not as three-star spots.
        for (int spot = 1; spot < 120; spot += 3) s.setIntegerForKey("levelStar" + std::to_string(spot), 3);
    });
    for (int spot = 1; spot < 120; ++spot) {
        const int kind = data().getLevelMenuItemByLevel(spot).itemID;
        if (data().isSpecialLevel(spot)) {
            EXPECT_EQ(kind, 6) << spot;
        } else {
            EXPECT_EQ(kind, (spot - 1) % 3 == 0 ? 3 : 4) << spot;
        }
    }
    EXPECT_EQ(data().getLevelMenuItemByLevel(120).itemID, 7);
}

TEST_F(SpotTableTest, NumbersWithoutASpotGiveTheDefaultRecordAndChangeNothing) {
    for (int spot : {0, -3, 121, 130}) {
        const SMenuItem item = data().getLevelMenuItemByLevel(spot);
        EXPECT_EQ(item.itemID, 0);
        EXPECT_EQ(item.level, 0);
        EXPECT_EQ(item.lineType, 1);
        EXPECT_EQ(item.star, 0);
        EXPECT_EQ(item.needStar, 0);
        EXPECT_FALSE(item.starState);
        EXPECT_EQ(item.position, Vec2(0, 0));
        // Refreshing a number without a spot must not add a record; the size and the first key are
        // checked after the loop.
        data().updateMapLevelMenu(spot);
    }
    EXPECT_EQ(data().getLevelMenuMap().size(), 120u);
    EXPECT_EQ(data().getLevelMenuMap().begin()->first, 1);
}

TEST_F(SpotTableTest, GatesAskForTheirStars) {
    // The steps between gates are uneven, for example 28 from gate 11 to 22 but 35 from 66 to 77,
    // so each need is listed. Gate 11 asks for 26 of the 30 stars that the ten spots before it can
    // give.
    const std::pair<int, int> gates[] = {{11, 26},  {22, 54},  {33, 82},  {44, 110}, {55, 135},
                                         {66, 160}, {77, 195}, {88, 220}, {99, 250}, {110, 270}};
    for (auto [gate, need] : gates) {
        EXPECT_EQ(data().getLevelNeedStar(gate), need) << gate;
        EXPECT_EQ(data().getLevelMenuItemByLevel(gate).needStar, need) << gate;
    }
    for (int spot : {1, 12, 21, 109, 120}) EXPECT_EQ(data().getLevelNeedStar(spot), 0) << spot;
}

TEST_F(SpotTableTest, RefreshingASpotKeepsItsPlace) {
    const Vec2 before = data().getLevelMenuItemByLevel(1).position;
    // The stars must be set before setLevelStar, which saves them for spot 1.
    data().setStar(3);
    data().setLevelStar(1);
    data().setLastUnlockLevel(2);
    EXPECT_EQ(data().getLevelMenuItemByLevel(1).itemID, 2);  // not refreshed yet
    data().updateMapLevelMenu(1);
    // Spot 2 is refreshed too, because the raised mark turns it from locked into the current spot.
    data().updateMapLevelMenu(2);
    const SMenuItem one = data().getLevelMenuItemByLevel(1);
    EXPECT_EQ(one.itemID, 3);
    EXPECT_EQ(one.lineType, 0);
    EXPECT_EQ(one.star, 3);
    EXPECT_TRUE(one.starState);
    EXPECT_EQ(one.position, before);
    EXPECT_EQ(data().getLevelMenuItemByLevel(2).itemID, 2);
    // The table handed out is the table itself.
    data().getLevelMenuMap()[2].star = 9;
    EXPECT_EQ(data().getLevelMenuItemByLevel(2).star, 9);
}

TEST_F(SpotTableTest, FixedPlacesOfTheLayout) {
    const std::pair<int, Vec2> places[] = {
        {1, {150, 88}},    {2, {165, 183}},    {3, {70, 238}},     {4, {160, 298}},   {5, {265, 283}},
        {6, {250, 418}},   {7, {130, 418}},    {8, {70, 493}},     {9, {160, 553}},   {10, {265, 613}},
        {11, {70, 673}},   {22, {100, 1258}},  {33, {70, 1948}},   {44, {145, 2623}}, {55, {160, 3298}},
        {66, {265, 4033}}, {77, {175, 4693}},  {88, {205, 5293}},  {99, {175, 5910}}, {110, {85, 6595}},
        {118, {75, 6975}}, {119, {165, 7090}}, {120, {160, 7215}},
    };
    for (const auto& [spot, at] : places) EXPECT_EQ(data().getLevelMenuItemByLevel(spot).position, at) << spot;
    const auto& base = mapBasePoints();
    // The base points are indexed from 0, so 117 is spot 118. Its height on the map is 5170 + 15 *
    // 117 + 50 = 6975.
    EXPECT_EQ(base[117], Vec2(75, 5170));
    EXPECT_EQ(base[118], Vec2(165, 5270));
    // The last spot's base x is 265, but it is placed at 160; only its height follows from the
    // base point.
    EXPECT_EQ(base[119], Vec2(265, 5380));
}

TEST_F(SpotTableTest, TheLayoutWindsUpTheMapWithinItsBounds) {
    const auto& base = mapBasePoints();
    int turns = 0;
    // Starting from 0 keeps the first step from counting as a turn, since the product with it is
    // 0.
    float lastDx = 0;
    for (int spot = 1; spot <= 120; ++spot) {
        const Vec2 b = base[spot - 1];
        EXPECT_GE(b.x, 40) << spot;
        EXPECT_LE(b.x, 285) << spot;
        EXPECT_GE(b.y, 38) << spot;
        EXPECT_LE(b.y, 5380) << spot;
        const Vec2 at = data().getLevelMenuItemByLevel(spot).position;
        EXPECT_GE(at.y, 88) << spot;
        // The bounds are the base bounds moved up by the same rule: 38 + 0 + 50 = 88 and 5380 + 15
        // * 119 + 50 = 7215.
        EXPECT_LE(at.y, 7215) << spot;
        // Spot 120 is left out because its x does not come from the base point.
        if (spot < 120) {
            EXPECT_EQ(at, Vec2(b.x, b.y + 15.0f * (spot - 1) + 50)) << spot;
        }
        if (spot > 1) {
            const Vec2 prev = data().getLevelMenuItemByLevel(spot - 1).position;
            const float gap = at.distance(prev);
            EXPECT_GE(gap, 66) << spot;
            EXPECT_LE(gap, 256) << spot;
            const float dx = at.x - prev.x;
            // A turn is a change of sign between steps. From spot 1 to 5 the steps in x are 15,
            // -95, 90 and 105, which makes two turns.
            if (dx * lastDx < 0) ++turns;
            // A step straight up keeps the last direction, so a turn that comes after it is still
            // counted.
            if (dx != 0) lastDx = dx;
        }
    }
    // Left and right, many times over.
    EXPECT_GE(turns, 40);
}
