// The built-in catalogue as the game loads it: the designed levels, and the
// whole catalogue run through the level checks with the game's link test.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "catalogue.h"
#include "data/level_catalogue.h"
#include "data_fixture.h"
#include "level_validator.h"

namespace {

std::vector<std::string> strings(const std::array<const char*, kCatalogueLevels>& table) {
    return std::vector<std::string>(table.begin(), table.end());
}

}  // namespace

class CatalogueTest : public DataTest {
protected:
    void SetUp() override { start(false); }

    // The catalogue's geometry exactly as UserData holds it.
    std::vector<levelgen::LevelGeometry> loaded() {
        std::vector<levelgen::LevelGeometry> levels(kCatalogueLevels);
        for (int i = 0; i < kCatalogueLevels; ++i) {
            levels[i].stars = data().getBallLightByLevel(i + 1);
            levels[i].rings = data().getBallMoveByLevel(i + 1);
            levels[i].hidden = data().getBallStarByLevel(i + 1);
            levels[i].answer = data().getBallMoveTipByLevel(i + 1);
        }
        return levels;
    }
};

TEST_F(CatalogueTest, DesignedLevelsAreLoadedAsWritten) {
    EXPECT_EQ(data().getBallMoveByLevel(1).size(), 2u);
    EXPECT_EQ(data().getBallLightByLevel(1).size(), 3u);
    EXPECT_EQ(data().getBallStarByLevel(1).size(), 3u);
    EXPECT_EQ(data().getBallMoveTipByLevel(1).size(), 2u);
    EXPECT_EQ(data().getBallMoveByLevel(1)[0].links, std::vector<int>{1001});
    EXPECT_EQ(data().getBallMoveTipByLevel(1)[0].links, std::vector<int>{1001});

    const auto forty = data().getBallMoveByLevel(40);
    ASSERT_EQ(forty.size(), 5u);
    EXPECT_EQ(forty[0].links, (std::vector<int>{1001, 1000, 1003}));
    EXPECT_EQ(forty[2].links, std::vector<int>{1001});
    EXPECT_EQ(forty[4].links, std::vector<int>{1003});
    EXPECT_TRUE(forty[1].links.empty());
    EXPECT_EQ(data().getBallMoveTipByLevel(40)[0].position, data().convertStrToPoint("(537.1,538.95)", true));

    size_t links73 = 0;
    for (const SBallMove& r : data().getBallMoveByLevel(73)) links73 += r.links.size();
    EXPECT_EQ(links73, 10u);

    const auto last = data().getBallMoveByLevel(110);
    const auto lastTips = data().getBallMoveTipByLevel(110);
    ASSERT_EQ(last.size(), 4u);
    ASSERT_EQ(lastTips.size(), 4u);
    for (size_t k = 0; k < last.size(); ++k) EXPECT_EQ(lastTips[k].links, last[k].links);

    EXPECT_TRUE(data().getBallMoveByLevel(0).empty());
    EXPECT_TRUE(data().getBallMoveByLevel(111).empty());
}

TEST_F(CatalogueTest, EveryLevelPassesTheCatalogueChecks) {
    const auto report = levelgen::validateCatalogue(strings(levelDefinitionStrings()),
                                                    strings(levelAnswerStrings()), loaded());
    std::printf("%s\n", report.summary().c_str());
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(report.levelsChecked, 110);
    EXPECT_TRUE(report.shapeTableMatches);
}

TEST_F(CatalogueTest, EveryLevelHoldsOnShortAndTallScreens) {
    // The layout of a level moves with the window height; its answer must not depend on it.
    for (int height : {960, 1386}) {
        start(false, height);
        for (int level = 1; level <= kCatalogueLevels; ++level) {
            const auto tips = data().getBallMoveTipByLevel(level);
            for (const engine::Vec2& p : data().getBallLightByLevel(level)) {
                EXPECT_TRUE(levelgen::isLit(p, tips)) << "level " << level << " height " << height;
            }
            for (const engine::Vec2& p : data().getBallStarByLevel(level)) {
                EXPECT_TRUE(levelgen::isLit(p, tips)) << "level " << level << " height " << height;
            }
        }
    }
}

TEST_F(CatalogueTest, TheChecksCatchABrokenCatalogue) {
    auto defs = strings(levelDefinitionStrings());
    auto answers = strings(levelAnswerStrings());
    const auto levels = loaded();

    // An answer ring moved away from its links leaves stars dark.
    auto moved = levels;
    for (SBallMove& r : moved[4].answer) r.position = r.position + engine::Vec2(0, 60);
    auto report = levelgen::validateCatalogue(defs, answers, moved);
    EXPECT_FALSE(report.problems.empty());
    EXPECT_TRUE(report.shapeTableMatches);

    // Start positions equal to the answer solve the level at once.
    auto solved = levels;
    solved[8].rings = solved[8].answer;
    EXPECT_FALSE(levelgen::validateCatalogue(defs, answers, solved).problems.empty());

    // A star more in one level breaks the shape table.
    auto extra = defs;
    extra[60] = "(300,300)" + extra[60];
    report = levelgen::validateCatalogue(extra, answers, levels);
    EXPECT_FALSE(report.shapeTableMatches);

    // Three decimals, a point off the sky, a changed designed level.
    for (auto edit : {std::make_pair(20, std::string("(100.125,300)")), std::make_pair(30, std::string("(20,300)")),
                      std::make_pair(0, std::string("(379,392)"))}) {
        auto changed = defs;
        changed[edit.first].replace(0, changed[edit.first].find(')') + 1, edit.second);
        EXPECT_FALSE(levelgen::validateCatalogue(changed, answers, levels).problems.empty()) << edit.second;
    }
}

TEST_F(CatalogueTest, TheEdgesOfTheSkyAreInBoundsAndJustBeyondAreNot) {
    const auto answers = strings(levelAnswerStrings());
    const auto levels = loaded();
    auto outOfBounds = [&](const std::string& ring) {
        auto defs = strings(levelDefinitionStrings());
        std::string& text = defs[50];
        const size_t ringsAt = text.find('#') + 1;
        text.replace(ringsAt, text.find(')', ringsAt) + 1 - ringsAt, ring);
        int count = 0;
        for (const std::string& p : levelgen::validateCatalogue(defs, answers, levels).problems) {
            count += p.find("out of bounds") != std::string::npos;
        }
        return count;
    };
    EXPECT_EQ(outOfBounds("(583.55,792)"), 0);
    EXPECT_EQ(outOfBounds("(51,152)"), 0);
    EXPECT_EQ(outOfBounds("(583.56,792)"), 1);
    EXPECT_EQ(outOfBounds("(51,151.99)"), 1);
    EXPECT_EQ(outOfBounds("(50.99,300)"), 1);
    EXPECT_EQ(outOfBounds("(300,792.01)"), 1);
}

TEST_F(CatalogueTest, LinksNamingNoRingAreReportedWhateverTheirNumbers) {
    const auto levels = loaded();
    // The game's reading keeps a link whose second ring is missing; the checks still refuse it.
    const std::pair<const char*, bool> cases[] = {
        {"(-1,0)", false}, {"(0,-3)", true}, {"(99999999999,0)", false}, {"(0,99999999999)", false}, {"(9,0)", false}};
    for (const auto& [link, readable] : cases) {
        auto defs = strings(levelDefinitionStrings());
        auto answers = strings(levelAnswerStrings());
        for (auto* text : {&defs[50], &answers[50]}) text->insert(text->rfind('#') + 1, link);
        bool reported = false;
        for (const std::string& p : levelgen::validateCatalogue(defs, answers, levels).problems) {
            reported = reported || p.find("link names no ring") != std::string::npos;
        }
        EXPECT_TRUE(reported) << link;
        levelgen::LevelGeometry geometry;
        EXPECT_EQ(levelgen::geometryFromText(defs[50], answers[50], 320, 568, geometry), readable) << link;
    }
}

TEST(CatalogueRingImage, IsFortyUnitsWideAsTheChecksAssume) {
    // The checks judge links with a ring of 40 design units: an 80 px image at content scale 2.
    std::ifstream png(std::string(SKY_ASSET_ROOT) + "/gfx/game_hand.png", std::ios::binary);
    ASSERT_TRUE(png) << "game_hand.png missing";
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_EQ(png.gcount(), 24);
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16) / 2.0f, levelgen::kRingWidth);
    EXPECT_EQ(be32(20), 80);
}

TEST_F(CatalogueTest, TheCommittedCatalogueIsTheGeneratorsOutput) {
    const levelgen::Catalogue fresh = levelgen::generateCatalogue(levelgen::kCatalogueSeed);
    EXPECT_EQ(fresh.definitions, strings(levelDefinitionStrings()));
    EXPECT_EQ(fresh.answers, strings(levelAnswerStrings()));
}
