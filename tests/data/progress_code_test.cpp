// The progress code: every value of every field survives the round trip, the
// reader refuses what is damaged or unreachable, and bringing a code in
// merges as its rules say, also on two devices that trade codes at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/progress_bring.h"
#include "data/progress_code.h"
#include "data/saved_numbers.h"
#include "data/spot_table.h"
#include "data_fixture.h"
#include "engine/code_text.h"

namespace {

std::vector<int> levelSpots() {
    std::vector<int> spots;
    for (int spot = 1; spot <= kMapSpots; ++spot)
        if (!isGateSpot(spot)) spots.push_back(spot);
    return spots;
}

// Every spot won with `stars` and every answer bought: the furthest progress.
ProgressSnapshot allWon(int stars, bool answers) {
    ProgressSnapshot p;
    p.lastLevel = kMapSpots + 1;
    for (int spot : levelSpots()) {
        p.stars[spot] = stars;
        p.answers[spot] = answers;
    }
    return p;
}

ProgressSnapshot decoded(const std::string& code) {
    ProgressSnapshot p;
    std::string reason;
    EXPECT_TRUE(decodeProgressCode(code, p, reason)) << reason;
    return p;
}

// The code with one character changed to `c` (its checksum made good again when `fixSum`).
std::string withCharacter(std::string code, size_t at, char c, bool fixSum) {
    code[at] = c;
    if (!fixSum) return code;
    const std::string text = code.substr(0, kProgressCodeLength - engine::kCodeChecksumChars);
    return text + engine::codeChecksum(text);
}

// A code with the fields as given, unchecked: what encodeProgressCode never writes.
std::string rawCode(int lastLevel, const ProgressSnapshot& p) {
    engine::CodeBitWriter w;
    w.put(static_cast<uint32_t>(lastLevel), 7);
    for (int spot : levelSpots()) w.put(static_cast<uint32_t>(p.stars[spot]), 2);
    for (int spot : levelSpots()) w.put(p.answers[spot] ? 1 : 0, 1);
    const std::string text = "P" + w.text();
    return text + engine::codeChecksum(text);
}

}  // namespace

TEST(ProgressCode, EveryFieldValueRoundTripsInSixtyTwoCharacters) {
    std::vector<ProgressSnapshot> cases = {ProgressSnapshot{}, allWon(3, true), allWon(3, false)};
    ProgressSnapshot justStarted;
    justStarted.answers[1] = true;  // the current spot's answer, bought before it is won
    cases.push_back(justStarted);
    // Each spot alone at each star value and with its answer, the rest at 3 stars (so every gate is open).
    for (int spot : levelSpots()) {
        for (int stars = 0; stars <= 3; ++stars) {
            ProgressSnapshot p = allWon(3, false);
            p.stars[spot] = stars;
            p.answers[spot] = stars % 2 == 1;
            cases.push_back(p);
        }
    }
    // Pinned: a code written today reads the same in every later version.
    EXPECT_EQ(encodeProgressCode(ProgressSnapshot{}), "PAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAJQBm");
    EXPECT_EQ(encodeProgressCode(allWon(3, true)), "P8_______________________________________________________ggN1G");
    for (const ProgressSnapshot& p : cases) {
        const std::string code = encodeProgressCode(p);
        ASSERT_EQ(code.size(), kProgressCodeLength);
        EXPECT_EQ(code[0], 'P');
        EXPECT_EQ(decoded(code), p) << code;
    }
}

TEST(ProgressCode, DamagedForeignAndUnreachableCodesAreRefused) {
    const std::string good = encodeProgressCode(allWon(2, true));
    ProgressSnapshot atTwelve;  // gate 11 open with spots 1-10 at 3 stars: 30 of the 26 it needs
    atTwelve.lastLevel = 12;
    for (int spot = 1; spot <= 10; ++spot) atTwelve.stars[spot] = 3;
    struct Case {
        const char* what;
        std::string code;
        const char* reason;  // a part of the line
    };
    auto edited = [](ProgressSnapshot p, auto change) {
        change(p);
        return encodeProgressCode(p);
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"a space", good.substr(0, 5) + " " + good.substr(6), "character 6 is a space"},
        {"a sky code", "B" + good.substr(1), "not a progress code of this game"},
        {"cut", good.substr(0, 61), "61 characters"},
        {"one more", good + "A", "63 characters"},
        {"a character changed", withCharacter(good, 20, good[20] == 'A' ? 'B' : 'A', false), "checksum"},
        {"stray padding bits", withCharacter(good, 57, 'B', true), "stray bits"},
        {"a mark off the map", rawCode(0, ProgressSnapshot{}), "spot 0 is not on the map"},
        {"a mark past 121", rawCode(122, allWon(3, false)), "spot 122 is not on the map"},
        {"stars on the current spot", edited(atTwelve, [](auto& p) { p.stars[12] = 1; }), "spot 12 has stars"},
        {"an answer past the current spot", edited(atTwelve, [](auto& p) { p.answers[13] = true; }),
         "spot 13 has a bought answer"},
        {"a gate open short of its need", edited(atTwelve, [](auto& p) { p.stars[1] = 0, p.stars[2] = 0; }),
         "gate 11 is open with 24 of the 26"},
        {"the last gate short by one",
         edited(allWon(3, false),
                [](auto& p) {
                    for (int spot = 100; spot <= 109; ++spot) p.stars[spot] = 0;  // won without a star
                    p.stars[98] = 2;                                              // 300 - 30 - 1 below the gate
                }),
         "gate 110 is open with 269 of the 270"},
    };
    for (const Case& c : cases) {
        ProgressSnapshot out = allWon(1, false);
        std::string reason;
        EXPECT_FALSE(decodeProgressCode(c.code, out, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(out, allWon(1, false)) << c.what << ": a refused code leaves the output alone";
    }
    EXPECT_EQ(decoded(encodeProgressCode(atTwelve)), atTwelve);
}

TEST(ProgressCode, CostStarIsTheNeedOfTheHighestGateBelowTheMark) {
    const std::pair<int, int> cases[] = {{1, 0}, {11, 0}, {12, 26}, {22, 26}, {23, 54}, {111, 270}, {121, 270}};
    for (const auto& [last, cost] : cases) EXPECT_EQ(costStarForLastLevel(last), cost) << last;
}

class ProgressBringTest : public DataTest {
protected:
    void SetUp() override { start(true); }
};

TEST_F(ProgressBringTest, MergeKeepsTheLargerAndCountsGemsByTheCodesGains) {
    using data_test::win;
    // Here: spots 1-3 won (3, 1, 3 stars), 4 is current, its answer bought; 2 gems left of 2 + 5 - 5.
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("LastLevel", 4);
        s.setIntegerForKey("levelStar1", 3);
        s.setIntegerForKey("levelStar2", 1);
        s.setIntegerForKey("levelStar3", 3);
        s.setBoolForKey("GemsTip4", true);
        s.setIntegerForKey("Prize", 2);
    });
    ProgressSnapshot code;  // elsewhere: spots 1-12 won, all at 3 but 5 and 12 at 2, answers 4 and 9
    code.lastLevel = 13;
    for (int spot = 1; spot <= 12; ++spot) code.stars[spot] = isGateSpot(spot) ? 0 : 3;
    code.stars[5] = code.stars[12] = 2;
    code.answers[4] = code.answers[9] = true;
    EXPECT_EQ(decoded(encodeProgressCode(code)), code) << "a progress the game can reach";

    const ProgressBringing plan = data().planProgressBringing(code);
    EXPECT_EQ(plan.newLevels, 8) << "spots 4-10 and 12";
    EXPECT_EQ(plan.newStars, 2 + 6 * 3 + 2 + 2);  // spot 2: 1 -> 3; 4 and 6-10: 0 -> 3; 5 and 12: 0 -> 2
    EXPECT_EQ(plan.raisedToThree, (std::vector<int>{2, 4, 6, 7, 8, 9, 10}));
    EXPECT_EQ(plan.answersBought, std::vector<int>{9}) << "4 is bought here";
    EXPECT_EQ(plan.gems, 2 + 7 - 5);

    data().bringProgress(code);
    EXPECT_EQ(data().getLastUnlockLevel(), 13);
    EXPECT_EQ(data().getCostStar(), 26);
    EXPECT_EQ(data().getPrize(), 4);
    EXPECT_EQ(data().getTotalStar(), 10 * 3 - 1 + 2);
    EXPECT_EQ(data().getLevelMenuItemByLevel(12).star, 2) << "the spot table is read again";
    const ProgressSnapshot once = data().getProgressSnapshot();
    data().bringProgress(code);
    EXPECT_EQ(data().getProgressSnapshot(), once) << "the same code twice";
    EXPECT_EQ(data().getPrize(), 4);

    ProgressSnapshot older;  // an older code of the same player loses nothing
    older.lastLevel = 3;
    older.stars[1] = older.stars[2] = 1;
    data().bringProgress(older);
    EXPECT_EQ(data().getProgressSnapshot(), once);

    restart();
    EXPECT_EQ(data().getProgressSnapshot(), once) << "saved";
    EXPECT_EQ(store()->getStringForKey("CostStar"), "26");
    EXPECT_EQ(store()->getStringForKey("Prize"), "4");
}

TEST_F(ProgressBringTest, DomainEndsGiveAndTakeWithinTheGemCount) {
    // Everything here at 3 stars but one, with every gem: the code's last 3 stays within 110.
    seed([](engine::SettingsStore& s) {
        for (int spot : levelSpots()) s.setIntegerForKey(levelStarKey(spot), spot == 120 ? 2 : 3);
        s.setIntegerForKey("LastLevel", 121);
        s.setIntegerForKey("CostStar", 270);
        s.setIntegerForKey("Prize", 110);
    });
    data().bringProgress(allWon(3, true));
    EXPECT_EQ(data().getPrize(), 0) << "110 + 1 - 110 x 5, never below 0";
    EXPECT_EQ(data().getProgressSnapshot(), allWon(3, true));
}

// Two devices play, buy answers and trade codes at random moments. On each,
// the gem count stays what the game gives: one per level spot at 3 stars,
// minus an answer's price for each bought answer. Only where both spent the
// same gems on different answers between two trades would that go below 0:
// the count stops at 0 there, both answers stay bought, and from then on the
// count is above the formula, never below it.
TEST_F(ProgressBringTest, GemsStayOnePerThreeStarsLessFiveAnAnswerOnDevicesThatTrade) {
    // Its own seeded source: each start of the engine seeds the engine's.
    std::mt19937 rng(29);
    auto roll = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    int histories = 0, trades = 0, stopsAtZero = 0;
    for (; histories < 5; ++histories) {
        test_support::TempFolder folders[2];
        std::string codes[2];  // each device's progress after its last step
        bool stoppedAtZero = false;
        int d = 1;
        for (int step = 0; step < 150; ++step) {
            // A device plays a while, then the other starts (a new process on its own store).
            if (step == 0 || roll() < 0.2) {
                d = 1 - d;
                startIn(folders[d].path());
            }
            UserData& u = data();
            const int last = u.getLastUnlockLevel();
            const double what = roll();
            if (what < 0.2 && !codes[1 - d].empty()) {
                ProgressSnapshot code;
                std::string reason;
                ASSERT_TRUE(decodeProgressCode(codes[1 - d], code, reason)) << reason;
                const ProgressBringing plan = u.planProgressBringing(code);
                const int raw = u.getPrize() + static_cast<int>(plan.raisedToThree.size()) -
                                5 * static_cast<int>(plan.answersBought.size());
                stoppedAtZero = stoppedAtZero || raw < 0;
                stopsAtZero += raw < 0;
                u.bringProgress(code);
                ++trades;
            } else if (what < 0.4) {
                // The answer of an open level spot, bought in its play (the dialog asks for 5 gems).
                const int spot = 1 + static_cast<int>(roll() * std::min(last, kMapSpots));
                u.setLevel(spot);
                if (!isGateSpot(spot) && u.getPrize() >= 5 && !u.getTipsByLevel(spot)) u.setTipsCost(5);
            } else if (last <= kMapSpots) {
                // The current spot, or now and then a won one played again; a gate opens when the stars allow.
                const int spot = what < 0.55 && last > 1 ? 1 + static_cast<int>(roll() * (last - 1)) : last;
                u.setLevel(spot);
                if (!isGateSpot(spot)) {
                    data_test::win(u, spot, 1 + static_cast<int>(roll() * 3));
                } else if (spot == last && u.getTotalStar() >= u.getLevelNeedStar(spot)) {
                    data_test::openGate(u, spot);
                }
            }
            const ProgressSnapshot p = u.getProgressSnapshot();
            codes[d] = encodeProgressCode(p);
            int formula = 0;
            for (int s : levelSpots()) formula += (p.stars[s] == 3) - 5 * p.answers[s];
            SCOPED_TRACE("history " + std::to_string(histories) + ", step " + std::to_string(step));
            if (stoppedAtZero) {
                ASSERT_GE(u.getPrize(), std::max(formula, 0));
            } else {
                ASSERT_EQ(u.getPrize(), formula);
            }
            ASSERT_EQ(u.getCostStar(), costStarForLastLevel(u.getLastUnlockLevel()));
        }
        stop();
    }
    EXPECT_GT(trades, 100);
    EXPECT_GT(stopsAtZero, 0) << "the histories reach the case where the count stops at 0";
}
