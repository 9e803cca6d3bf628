// The built-in catalogue as the game loads it: the designed levels verbatim,
// one reading shared by the game and the level checks, the checks passing on
// the committed catalogue and catching planted faults, and, apart from those,
// whether regenerating on this toolchain gives the committed text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "catalogue.h"
#include "data/level_catalogue.h"
#include "data_fixture.h"
#include "level_rules/level_rules.h"
#include "level_rules/level_text.h"
#include "level_rules/level_writer.h"
#include "level_validator.h"

namespace {

std::vector<std::string> strings(const std::array<const char*, kCatalogueLevels>& table) {
    return std::vector<std::string>(table.begin(), table.end());
}

std::vector<std::string> definitions() { return strings(levelDefinitionStrings()); }
std::vector<std::string> answers() { return strings(levelAnswerStrings()); }

bool reports(const levelgen::CatalogueReport& report, const std::string& level, const std::string& what) {
    for (const std::string& p : report.problems) {
        if (p.find(level) == 0 && p.find(what) != std::string::npos) return true;
    }
    return false;
}

// Group `g` of a level string and the text around it.
struct Split {
    std::string before, group, after;
};
Split splitGroup(const std::string& text, int g) {
    size_t from = 0;
    for (int k = 0; k < g; ++k) from = text.find('#', from) + 1;
    const size_t to = text.find('#', from);
    return {text.substr(0, from), text.substr(from, to - from), to == std::string::npos ? "" : text.substr(to)};
}

std::vector<engine::Vec2> levelPoints(const std::string& group) {
    std::vector<engine::Vec2> points;
    forEachDefinitionElement(group,
                             [&](int, int, const std::string& chunk) { points.push_back(readLevelElement(chunk)); });
    return points;
}

// Replaces group `g` of both strings of a level (the answer keeps its own ring group when g is 1).
void replaceGroup(std::string& text, int g, const std::vector<engine::Vec2>& points) {
    Split s = splitGroup(text, g);
    text = s.before + level_rules::formatPoints(points) + s.after;
}

// The first generated level with the most links.
int busiestGeneratedLevel() {
    int best = 0;
    size_t most = 0;
    for (int lv = 1; lv <= kCatalogueLevels; ++lv) {
        const size_t links = levelPoints(splitGroup(definitions()[lv - 1], 3).group).size();
        if (!levelgen::isFixedLevel(lv) && links > most) {
            most = links;
            best = lv;
        }
    }
    return best;
}

}  // namespace

class CatalogueTest : public DataTest {
protected:
    void SetUp() override { start(false); }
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

TEST_F(CatalogueTest, TheChecksReadEachLevelExactlyAsTheGameHoldsIt) {
    // The game's window here is 320 x 568, the window the checks judge in.
    for (int lv = 1; lv <= kCatalogueLevels; ++lv) {
        level_rules::LevelGeometry geo;
        EXPECT_TRUE(level_rules::geometryFromText(definitions()[lv - 1], answers()[lv - 1], 320, 568, geo)) << lv;
        EXPECT_EQ(geo.stars, data().getBallLightByLevel(lv)) << lv;
        EXPECT_EQ(geo.hidden, data().getBallStarByLevel(lv)) << lv;
        const auto rings = data().getBallMoveByLevel(lv), tips = data().getBallMoveTipByLevel(lv);
        ASSERT_EQ(geo.rings.size(), rings.size()) << lv;
        ASSERT_EQ(geo.answer.size(), tips.size()) << lv;
        for (size_t k = 0; k < rings.size(); ++k) {
            EXPECT_EQ(geo.rings[k].position, rings[k].position) << lv;
            EXPECT_EQ(geo.rings[k].links, rings[k].links) << lv;
            EXPECT_EQ(geo.answer[k].position, tips[k].position) << lv;
            EXPECT_EQ(geo.answer[k].links, tips[k].links) << lv;
        }
    }
}

TEST_F(CatalogueTest, TheCommittedCataloguePassesEveryCheck) {
    // Shape table, designed rows, answers with margin, starts that give nothing away,
    // hidden stars that take finding, and the rising curve.
    const auto report = levelgen::validateCatalogue(definitions(), answers());
    std::printf("%s\n", report.summary().c_str());
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(report.levelsChecked, 110);
    EXPECT_TRUE(report.shapeTableMatches);
}

TEST_F(CatalogueTest, EveryAnswerHoldsWithMarginOnShortAndTallScreens) {
    // The layout of a level moves with the window height; its answer must not depend on it.
    for (int height : {960, 1386}) {
        start(false, height);
        for (int level = 1; level <= kCatalogueLevels; ++level) {
            const auto tips = data().getBallMoveTipByLevel(level);
            for (const engine::Vec2& p : data().getBallLightByLevel(level)) {
                EXPECT_TRUE(level_rules::isLit(p, tips, level_rules::kMargin))
                    << "level " << level << " height " << height;
            }
            for (const engine::Vec2& p : data().getBallStarByLevel(level)) {
                EXPECT_TRUE(level_rules::isLit(p, tips, level_rules::kMargin))
                    << "level " << level << " height " << height;
            }
        }
    }
}

TEST(CatalogueChecks, CatchABrokenCatalogue) {
    const auto defs = definitions();
    const auto tips = answers();

    // An answer ring moved away from its links leaves stars dark.
    auto moved = tips;
    std::vector<engine::Vec2> ring = levelPoints(splitGroup(moved[4], 1).group);
    for (engine::Vec2& p : ring) p.y = p.y < 400 ? p.y + 120 : p.y - 120;
    replaceGroup(moved[4], 1, ring);
    auto report = levelgen::validateCatalogue(defs, moved);
    EXPECT_TRUE(reports(report, "level 5:", "answer leaves")) << report.summary();
    EXPECT_TRUE(report.shapeTableMatches);

    // Start positions equal to the answer solve the level at once.
    auto solved = defs;
    replaceGroup(solved[8], 1, levelPoints(splitGroup(tips[8], 1).group));
    EXPECT_TRUE(reports(levelgen::validateCatalogue(solved, tips), "level 9:", "solved at the start"));

    // A star more in one level breaks the shape table.
    auto extra = defs;
    extra[60] = "(300,300)" + extra[60];
    EXPECT_FALSE(levelgen::validateCatalogue(extra, tips).shapeTableMatches);

    // Three decimals, a point off the sky, a changed designed level.
    for (auto edit : {std::make_pair(20, std::string("(100.125,300)")), std::make_pair(30, std::string("(20,300)")),
                      std::make_pair(0, std::string("(379,392)"))}) {
        auto changed = defs;
        changed[edit.first].replace(0, changed[edit.first].find(')') + 1, edit.second);
        EXPECT_FALSE(levelgen::validateCatalogue(changed, tips).problems.empty()) << edit.second;
    }
}

TEST(CatalogueChecks, RefuseAGeneratedStartThatGivesAStarAway) {
    // Ring 0 of level 5 starts on one of its stars, on a hidden star, or 22.5 units
    // (45 level units) beside a star: dark in the game, but within the margin.
    const auto tips = answers();
    const std::vector<engine::Vec2> stars = levelPoints(splitGroup(definitions()[4], 0).group);
    const std::vector<engine::Vec2> hidden = levelPoints(splitGroup(definitions()[4], 2).group);
    const engine::Vec2 star = stars[0];
    const engine::Vec2 beside(star.x + (star.x < 320 ? 45.0f : -45.0f), star.y);
    for (const engine::Vec2& spot : {star, hidden[1], beside}) {
        auto defs = definitions();
        std::vector<engine::Vec2> starts = levelPoints(splitGroup(defs[4], 1).group);
        starts[0] = spot;
        replaceGroup(defs[4], 1, starts);
        EXPECT_TRUE(reports(levelgen::validateCatalogue(defs, tips), "level 5:", "start gives away"))
            << spot.x << "," << spot.y;
    }
}

TEST(CatalogueChecks, RefuseAGeneratedHiddenStarThatIsFoundByChance) {
    // A hidden star moved to the middle of the busiest generated level's answer link.
    const int lv = busiestGeneratedLevel();
    ASSERT_GT(lv, 0);
    auto defs = definitions();
    auto tips = answers();
    const std::vector<engine::Vec2> rings = levelPoints(splitGroup(tips[lv - 1], 1).group);
    const std::vector<engine::Vec2> links = levelPoints(splitGroup(defs[lv - 1], 3).group);
    double worst = 0;
    std::vector<engine::Vec2> worstHidden;
    for (const engine::Vec2& link : links) {
        if (link.x == link.y) continue;
        const engine::Vec2 mid = (rings[static_cast<size_t>(link.x)] + rings[static_cast<size_t>(link.y)]) / 2.0f;
        std::vector<engine::Vec2> hidden = levelPoints(splitGroup(defs[lv - 1], 2).group);
        hidden[0] = {std::round(mid.x), std::round(mid.y)};
        auto planted = defs[lv - 1], plantedAnswer = tips[lv - 1];
        replaceGroup(planted, 2, hidden);
        replaceGroup(plantedAnswer, 2, hidden);
        level_rules::LevelGeometry geo;
        level_rules::geometryFromText(planted, plantedAnswer, 320, 568, geo);
        const double chance = level_rules::chanceOfUncovering(geo)[0];
        if (chance > worst) {
            worst = chance;
            worstHidden = hidden;
        }
    }
    ASSERT_GT(worst, level_rules::kChanceBound) << "no spot in level " << lv << " makes a fair test";
    replaceGroup(defs[lv - 1], 2, worstHidden);
    replaceGroup(tips[lv - 1], 2, worstHidden);
    const auto report = levelgen::validateCatalogue(defs, tips);
    EXPECT_TRUE(reports(report, "level " + std::to_string(lv) + ":", "hidden star 1 is uncovered by chance"));
}

TEST(CatalogueChecks, TheEdgesOfTheSkyAreInBoundsAndJustBeyondAreNot) {
    const auto tips = answers();
    auto outOfBounds = [&](const std::string& ring) {
        auto defs = definitions();
        std::string& text = defs[50];
        const size_t ringsAt = text.find('#') + 1;
        text.replace(ringsAt, text.find(')', ringsAt) + 1 - ringsAt, ring);
        int count = 0;
        for (const std::string& p : levelgen::validateCatalogue(defs, tips).problems) {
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

TEST(CatalogueChecks, ReportLinksNamingNoRingWhateverTheirNumbers) {
    // The game keeps a link whose second ring is missing; the checks still refuse it.
    const std::pair<const char*, bool> cases[] = {
        {"(-1,0)", false}, {"(0,-3)", true}, {"(99999999999,0)", false}, {"(0,99999999999)", false}, {"(9,0)", false}};
    for (const auto& [link, readable] : cases) {
        auto defs = definitions();
        auto tips = answers();
        for (auto* text : {&defs[50], &tips[50]}) text->insert(text->rfind('#') + 1, link);
        EXPECT_TRUE(reports(levelgen::validateCatalogue(defs, tips), "level 51:", "link names no ring")) << link;
        level_rules::LevelGeometry geometry;
        EXPECT_EQ(level_rules::geometryFromText(defs[50], tips[50], 320, 568, geometry), readable) << link;
    }
}

TEST(CatalogueChecks, LinksMeetingAtLessThanTenDegreesAreParallel) {
    // Level 51's answer with two links from ring 0, the second turned by each angle
    // (either way round: a link has no direction).
    const std::pair<double, bool> cases[] = {{9, true}, {11, false}, {171, true}, {169, false}, {0, true}, {90, false}};
    for (const auto& [degrees, parallel] : cases) {
        auto defs = definitions();
        auto tips = answers();
        for (auto* text : {&defs[50], &tips[50]}) replaceGroup(*text, 3, {{0, 1}, {0, 2}});
        std::vector<engine::Vec2> rings = levelPoints(splitGroup(tips[50], 1).group);
        ASSERT_GE(rings.size(), 3u);
        const double turn = degrees * 3.14159265358979 / 180.0;
        rings[0] = {300, 400};
        rings[1] = {400, 400};
        rings[2] = {static_cast<float>(std::round(30000 + 10000 * std::cos(turn)) / 100),
                    static_cast<float>(std::round(40000 + 10000 * std::sin(turn)) / 100)};
        replaceGroup(tips[50], 1, rings);
        EXPECT_EQ(reports(levelgen::validateCatalogue(defs, tips), "level 51:", "all links parallel"), parallel)
            << degrees;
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
    EXPECT_EQ(be32(16) / 2.0f, level_rules::kRingWidth);
    EXPECT_EQ(be32(20), 80);
}

// Not a check of the levels (those above protect players): whether the generator, built
// with this toolchain, still writes the committed text. It computes with IEEE's exactly
// rounded operations only (its own sine and arctangent), so every toolchain should.
TEST(CatalogueReproducibility, RegeneratingOnThisToolchainGivesTheCommittedText) {
    const levelgen::Catalogue fresh = levelgen::generateCatalogue(level_rules::kCatalogueSeed);
    EXPECT_EQ(fresh.definitions, definitions());
    EXPECT_EQ(fresh.answers, answers());
}
