// Reading level text: groups, chunks, numbers, the conversion to screen, and
// what malformed text turns into. Levels from 200 up are free for test text.
#include <gtest/gtest.h>

#include "data_fixture.h"

namespace {

using engine::Vec2;

// An index past the end gives the marker {99999}, so a missing ring fails the comparison instead
// of reading out of bounds or passing for a ring without links.
std::vector<int> linksOf(const std::vector<SBallMove>& rings, size_t k) {
    return k < rings.size() ? rings[k].links : std::vector<int>{99999};
}

}  // namespace

// Each test hands level text to initMapByStr or initTipByStr under a level number, then reads the
// pieces back through the getters for that number. Tests that parse two texts for one level depend
// on the order of the calls, because links from the map text also go on answer rings that are
// already there.
class ParserTest : public DataTest {
protected:
    void SetUp() override { start(false); }
};

// The text point (320,392) is the fixed centre: it lands on y 284, half of 568. Ring ids are 1000
// plus the index in the group, so the link to ring 1 reads 1001.
TEST_F(ParserTest, LevelOneLandsOnTheScreenOfA568HighWindow) {
    const auto stars = data().getBallLightByLevel(1);
    const auto rings = data().getBallMoveByLevel(1);
    const auto tips = data().getBallMoveTipByLevel(1);
    ASSERT_EQ(stars.size(), 3u);
    ASSERT_EQ(rings.size(), 2u);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(stars[0], Vec2(189.5f, 284.5f));
    EXPECT_EQ(rings[0].position, Vec2(91.95f, 302.875f));
    EXPECT_EQ(rings[0].id, 1000);
    EXPECT_EQ(rings[0].links, std::vector<int>{1001});
    EXPECT_EQ(rings[1].id, 1001);
    EXPECT_TRUE(rings[1].links.empty());
    EXPECT_EQ(tips[0].position, Vec2(71.5f, 128.5f));
    EXPECT_EQ(tips[1].position, Vec2(275.0f, 395.5f));
    EXPECT_EQ(tips[0].links, std::vector<int>{1001});
    EXPECT_EQ(tips[1].id, 1001);
    EXPECT_EQ(data().convertStrToPoint("(320,392)", true), Vec2(160.0f, 284.0f));
}

TEST_F(ParserTest, A480HighWindowMovesLevelsDownAndKeepsTheCentre) {
    // The same star lands at y 240.5 instead of 284.5. The drop of 44 is half the height
    // difference, (568 - 480) / 2, and x does not change.
    start(false, 960);
    EXPECT_EQ(data().getBallLightByLevel(1)[0], Vec2(189.5f, 240.5f));
    EXPECT_EQ(data().convertStrToPoint("(320,392)", true), Vec2(160.0f, 240.0f));
}

TEST_F(ParserTest, ReadsNumbersAsStrtodDoesAndDropsTheFirstCharacter) {
    struct Case {
        const char* text;
        Vec2 expected;
    } cases[] = {
        {"(12.5,7.25)", {12.5f, 7.25f}}, {"( 1.5,  2.25)", {1.5f, 2.25f}},
        {"(-4,.5)", {-4.0f, 0.5f}},      {"(1e2,5)", {100.0f, 5.0f}},
        {"(abc,3)", {0.0f, 3.0f}},       {"12,34)", {2.0f, 34.0f}},  // no "(": the first digit is lost
        {";(3,4)", {0.0f, 4.0f}},                                    // a separator: x reads from "("
        {"(7)", {7.0f, 7.0f}},                                       // no comma: both from the same text
        {"(0.1,0.2)", {0.1f, 0.2f}},                                 // read in double, narrowed once
        {"(5,6)junk", {5.0f, 6.0f}},     {"", {0.0f, 0.0f}},
    };
    // With false the numbers come back as read, with no conversion to screen. Text that holds no
    // number gives 0, as strtod does.
    for (const Case& c : cases) EXPECT_EQ(data().convertStrToPoint(c.text, false), c.expected) << c.text;
}

TEST_F(ParserTest, GroupsGoToStarsRingsHiddenStarsAndLinksInOrder) {
    // The link (0,2) puts 1002 on ring 0 and nothing on ring 2. The fifth group, (9,9), adds to
    // none of the counts below.
    data().initMapByStr(200, "(10,20)(30,40)#(100,200)(300,400)(500,600)#(1,1)(2,2)(3,3)#(0,1)(0,2)(1,1)#(9,9)");
    EXPECT_EQ(data().getBallLightByLevel(200).size(), 2u);
    EXPECT_EQ(data().getBallStarByLevel(200).size(), 3u);
    const auto rings = data().getBallMoveByLevel(200);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[2].id, 1002);
    EXPECT_EQ(rings[2].position, data().convertStrToPoint("(500,600)", true));
    EXPECT_EQ(linksOf(rings, 0), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(linksOf(rings, 1), std::vector<int>{1001});  // a self link lists the ring itself
    EXPECT_TRUE(rings[2].links.empty());                   // links are kept on their first ring only
}

TEST_F(ParserTest, RunsOfHashesAreOneSeparatorAndALeadingHashIsSkipped) {
    // If the double hash counted as an empty group, (30,40) would be a hidden star and the level
    // would have no ring.
    data().initMapByStr(201, "(10,20)##(30,40)");
    EXPECT_EQ(data().getBallLightByLevel(201).size(), 1u);
    EXPECT_EQ(data().getBallMoveByLevel(201).size(), 1u);
    EXPECT_TRUE(data().getBallStarByLevel(201).empty());

    // The answer text takes its rings from the group after the first "#", so here the leading hash
    // makes (10,20)(30,40) the rings. The map text below is the same string, but there the first
    // group found is the stars.
    data().initTipByStr(202, "#(10,20)(30,40)#(1,1)");
    EXPECT_EQ(data().getBallMoveTipByLevel(202).size(), 2u);
    data().initMapByStr(202, "#(10,20)(30,40)#(1,1)");
    EXPECT_EQ(data().getBallLightByLevel(202).size(), 2u);
    EXPECT_EQ(data().getBallMoveByLevel(202).size(), 1u);

    data().initTipByStr(203, "(10,20)(30,40)");  // no "#": nothing read
    EXPECT_TRUE(data().getBallMoveTipByLevel(203).empty());
    // Level 203 is parsed a second time after giving nothing, and now the second group supplies
    // the three answer rings.
    data().initTipByStr(203, "(1,1)#(5,5)(6,6)(7,7)#(2,2)#(0,1)");
    const auto tips = data().getBallMoveTipByLevel(203);
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[2].id, 1002);
    EXPECT_EQ(tips[2].position, data().convertStrToPoint("(7,7)", true));
}

TEST_F(ParserTest, ChunksEndAtClosingParenthesesAndStrayOnesAreSkipped) {
    // The extra ")" at the end closes no chunk, so the three links before it are the only ones: 0
    // to 3, 1 to 2 and 2 to 0.
    data().initMapByStr(204, "(1,1)#(0,0)(10,10)(20,20)(30,30)#(5,5)#(1,2)(2,0)(0,3))");
    const auto rings = data().getBallMoveByLevel(204);
    EXPECT_EQ(linksOf(rings, 0), std::vector<int>{1003});
    EXPECT_EQ(linksOf(rings, 1), std::vector<int>{1002});
    EXPECT_EQ(linksOf(rings, 2), std::vector<int>{1000});

    data().initMapByStr(205,
                        "))(1,2)(3,4)trailing#(1,2");  // text after the last ")" and a group without one add nothing
    EXPECT_EQ(data().getBallLightByLevel(205).size(), 2u);
    EXPECT_TRUE(data().getBallMoveByLevel(205).empty());

    data().initMapByStr(206, "(1,2);(3,4)");  // the separator starts the next chunk
    const auto stars = data().getBallLightByLevel(206);
    ASSERT_EQ(stars.size(), 2u);
    // The second chunk is ";(3,4)". Dropping its first character leaves "(3" where x is read,
    // which is no number, so x is 0 and y is 4.
    EXPECT_EQ(stars[1], data().convertStrToPoint("(0,4)", true));
}

TEST_F(ParserTest, LinksAlsoGoOnTheAnswerRingsParsedBefore) {
    // The answer text must be parsed first, since the map's links can only be added to answer
    // rings that exist by then. Both texts hold (0,1), yet 1001 is expected once on answer ring 0.
    data().initTipByStr(207, "(1,1)#(50,50)(60,60)#(2,2)#(0,1)");
    data().initMapByStr(207, "(1,1)#(10,10)(20,20)(30,30)#(2,2)#(0,1)(2,1)");
    const auto tips = data().getBallMoveTipByLevel(207);
    EXPECT_EQ(linksOf(tips, 0), std::vector<int>{1001});
    EXPECT_TRUE(tips[1].links.empty());
    EXPECT_EQ(tips.size(), 2u);  // ring 2 has no answer ring: nothing added there
    EXPECT_EQ(linksOf(data().getBallMoveByLevel(207), 2), std::vector<int>{1001});
}

TEST_F(ParserTest, ALinkWhoseFirstRingDoesNotExistIsIgnored) {
    data().initTipByStr(208, "#(50,50)");
    // Only index 0 is valid here. The indices 5, -1, 1e30 and nan are dropped, and so is the
    // target 1e30. (0.9,2.7) becomes 0 to 2 and (-0.5,1) becomes 0 to 1.
    data().initMapByStr(208, "(1,1)#(0,0)#(3,3)#(5,0)(-1,0)(1e30,0)(nan,0)(0,1e30)(0,4)(0.9,2.7)(-0.5,1)");
    const auto rings = data().getBallMoveByLevel(208);
    ASSERT_EQ(rings.size(), 1u);
    // The target need not exist; indices and values are truncated toward zero.
    const std::vector<int> kept = {1004, 1002, 1001};
    EXPECT_EQ(rings[0].links, kept);
    EXPECT_EQ(data().getBallMoveTipByLevel(208)[0].links, kept);
    data().initBallLine(209, {0, 1});  // a level without rings
    EXPECT_TRUE(data().getBallMoveByLevel(209).empty());
}

TEST_F(ParserTest, GettersOfUnknownLevelsAreEmpty) {
    for (int level : {0, 111, -1, 1000}) {
        EXPECT_TRUE(data().getBallMoveByLevel(level).empty());
        EXPECT_TRUE(data().getBallLightByLevel(level).empty());
        EXPECT_TRUE(data().getBallStarByLevel(level).empty());
        EXPECT_TRUE(data().getBallMoveTipByLevel(level).empty());
    }
}
