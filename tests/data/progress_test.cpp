// Progress on the real SQLite store: what a fresh install reads, what wins,
// gems, answers and gates save, and that it is all there after a relaunch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data_fixture.h"
#include "engine/log.h"

using data_test::openGate;
using data_test::win;

// Drives UserData through wins, gate openings and purchases, and checks both what it reports and
// what the settings store holds under each key. Tests on the fixture begin from start(true), put
// saved values in place with seed, act through win, openGate or the setters, and often call
// restart to see which values come back. UserData repairs saved numbers as it loads or reads them,
// so a check of the raw store must stand on the right side of the first data() call. The last test
// leaves the fixture and counts flushes on an in-memory store.
class ProgressTest : public DataTest {
protected:
    void SetUp() override { start(true); }
};

TEST_F(ProgressTest, FreshInstallStartsAtTheFirstSpotWithNothingEarned) {
    // Must come before getLastUnlockLevel: the store still reads 0 here, and the repair then
    // writes 1 under the same key.
    EXPECT_FALSE(store()->getIntegerForKey("LastLevel"));
    EXPECT_EQ(data().getLastUnlockLevel(), 1);
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 1);
    EXPECT_EQ(data().getPrize(), 0);
    EXPECT_EQ(data().getCostStar(), 0);
    EXPECT_EQ(data().getTotalStar(), 0);
    EXPECT_EQ(data().getStars(), 0);
    EXPECT_EQ(data().getTotalDiamond(), 0);
    EXPECT_EQ(data().getBestScore(), 0);
    EXPECT_EQ(data().getTotalLevel(), 120);
    EXPECT_EQ(data().getLevel(), 1);  // unset reads as the first spot
    EXPECT_EQ(data().getStar(), 0);
    EXPECT_FALSE(data().getDiamondShow());
    EXPECT_FALSE(data().getTipsByLevel(1));
    restart();
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 1);  // the repair was flushed
}

TEST_F(ProgressTest, AThreeStarWinSavesStarsAndAGemAndMovesOn) {
    win(data(), 1, 3);
    EXPECT_EQ(store()->getIntegerForKey("levelStar1"), 3);
    EXPECT_EQ(store()->getIntegerForKey("Prize"), 1);
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 2);
    EXPECT_TRUE(data().getDiamondShow());
    EXPECT_EQ(data().getLevel(), 2);
    EXPECT_EQ(data().getLevelStar(1), 3);

    // The same result again gives nothing more.
    win(data(), 1, 3);
    // The flag speaks for the latest win alone, so a repeat that earns no gem turns it off again.
    EXPECT_FALSE(data().getDiamondShow());
    EXPECT_EQ(data().getPrize(), 1);

    restart();
    EXPECT_EQ(data().getPrize(), 1);
    EXPECT_EQ(data().getLevelStar(1), 3);
    EXPECT_EQ(data().getLastUnlockLevel(), 2);
    EXPECT_EQ(data().getTotalStar(), 3);
    EXPECT_EQ(data().getTotalDiamond(), 1);
    EXPECT_EQ(data().getLevel(), 1);  // the current spot lives only for the run
}

// Spot 3 is won with 2, 1, 3 and then 0 stars. The saved count goes 2, 2, 3, 3, and the one gem
// arrives with the third win.
TEST_F(ProgressTest, SavedStarsNeverFallAndTheGemComesWithTheFirstThree) {
    win(data(), 3, 2);
    EXPECT_EQ(data().getLevelStar(3), 2);
    EXPECT_FALSE(data().getDiamondShow());
    win(data(), 3, 1);
    EXPECT_EQ(data().getLevelStar(3), 2);
    EXPECT_EQ(data().getPrize(), 0);
    win(data(), 3, 3);
    EXPECT_TRUE(data().getDiamondShow());
    EXPECT_EQ(data().getPrize(), 1);
    win(data(), 3, 0);
    EXPECT_FALSE(data().getDiamondShow());
    EXPECT_EQ(data().getLevelStar(3), 3);
    data().setDiamondShow(true);
    EXPECT_TRUE(data().getDiamondShow());
}

TEST_F(ProgressTest, TheUnlockMarkOnlyRisesAndIsRepairedWhenBelowOne) {
    seed([](engine::SettingsStore& s) { s.setIntegerForKey("LastLevel", 9); });
    // Winning spot 5 would put the mark at 6, below the seeded 9, so the mark stays while the
    // current spot still moves to 6.
    win(data(), 5, 2);
    EXPECT_EQ(data().getLastUnlockLevel(), 9);
    EXPECT_EQ(data().getLevel(), 6);
    data().setLastUnlockLevel(4);
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 9);

    stop();
    start(true);
    seed([](engine::SettingsStore& s) { s.setIntegerForKey("LastLevel", -7); });
    EXPECT_EQ(data().getLastUnlockLevel(), 1);
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 1);
}

TEST_F(ProgressTest, WinningTheLastSpotLeavesTheMarkOnIt) {
    seed([](engine::SettingsStore& s) { s.setIntegerForKey("LastLevel", 120); });
    win(data(), 120, 3);
    // The store keeps 121, one past the map, while getLastUnlockLevel caps what it returns at 120.
    // getLevel has no such cap.
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 121);
    EXPECT_EQ(data().getLastUnlockLevel(), 120);
    EXPECT_EQ(data().getLevel(), 121);
    // The result screen refreshes the spot after it, which does not exist.
    data().updateMapLevelMenu(120);
    // Refreshing a spot off the map must not insert an entry; the size and count checks below
    // would catch a 121st.
    data().updateMapLevelMenu(121);
    EXPECT_EQ(data().getLevelMenuMap().size(), 120u);
    EXPECT_EQ(data().getLevelMenuMap().count(121), 0u);
    EXPECT_EQ(data().getLevelMenuItemByLevel(120).star, 3);
}

TEST_F(ProgressTest, StarTotalsReadTheSpotTableUpToTheMark) {
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("LastLevel", 5);
        s.setIntegerForKey("levelStar1", 3);
        s.setIntegerForKey("levelStar2", 2);
        s.setIntegerForKey("levelStar4", 3);
        s.setIntegerForKey("levelStar9", 3);  // beyond the mark: not counted
    });
    // Spots 1, 2 and 4 give 3 + 2 + 3 = 8, and spot 3 has nothing saved. Two of them hold three
    // stars, hence 2 diamonds.
    EXPECT_EQ(data().getTotalStar(), 8);
    EXPECT_EQ(data().getTotalDiamond(), 2);
    win(data(), 5, 3);
    EXPECT_EQ(data().getTotalStar(), 8);  // until the table is refreshed
    // The totals come from the spot table, not the store, so the win shows only after its entry is
    // refreshed: 8 + 3 = 11 stars and a third diamond.
    data().updateMapLevelMenu(5);
    data().updateMapLevelMenu(6);
    EXPECT_EQ(data().getTotalStar(), 11);
    EXPECT_EQ(data().getStars(), 11);
    EXPECT_EQ(data().getTotalDiamond(), 3);
}

TEST_F(ProgressTest, AnAnswerIsBoughtOnceForTheCurrentSpot) {
    seed([](engine::SettingsStore& s) { s.setIntegerForKey("Prize", 7); });
    data().setLevel(3);
    EXPECT_FALSE(data().getTipsByLevel(3));
    data().setTipsCost(5);
    EXPECT_EQ(data().getPrize(), 2);
    EXPECT_TRUE(data().getTipsByLevel(3));
    EXPECT_TRUE(data().getTipsByLevel(77));  // the argument is not consulted
    // Paying again while spot 3 is still current takes nothing from the 2 gems left of 7 - 5.
    data().setTipsCost(5);
    EXPECT_EQ(data().getPrize(), 2);
    data().setLevel(4);
    // Spot 4 is current now, so even asking about spot 3 gives the answer for spot 4.
    EXPECT_FALSE(data().getTipsByLevel(3));
    restart();
    EXPECT_TRUE(store()->getBoolForKey("GemsTip3"));
    EXPECT_FALSE(store()->getBoolForKey("GemsTip4"));
    EXPECT_EQ(store()->getIntegerForKey("Prize"), 2);
}

TEST_F(ProgressTest, OpeningAGateSavesItsCostAndMovesPastIt) {
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("LastLevel", 22);
        s.setIntegerForKey("CostStar", 26);
    });
    // An unopened gate at the mark shows item 5; opening it below turns the same entry into item
    // 6.
    EXPECT_EQ(data().getLevelMenuItemByLevel(22).itemID, 5);
    openGate(data(), 22);
    EXPECT_EQ(data().getCostStar(), 54);
    EXPECT_EQ(data().getLastUnlockLevel(), 23);
    EXPECT_EQ(data().getLevel(), 23);
    EXPECT_EQ(data().getLevelMenuItemByLevel(22).itemID, 6);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("CostStar"), 54);
    EXPECT_EQ(data().getCostStar(), 54);
}

TEST_F(ProgressTest, BestScoreKeepsTheLarger) {
    data().setBestScore(40);
    data().setBestScore(12);
    EXPECT_EQ(data().getBestScore(), 40);
    restart();
    EXPECT_EQ(data().getBestScore(), 40);
}

TEST_F(ProgressTest, SpotsMapToCatalogueLevels) {
    // A gate, each multiple of 11, returns its own number. Other spots lose one for each gate
    // before them: 23 has two, so 23 - 2 = 21, and 120 has ten, so 110.
    const std::pair<int, int> spots[] = {{1, 1},    {10, 10},   {11, 11},   {12, 11},   {21, 20},   {22, 22},  {23, 21},
                                         {100, 91}, {109, 100}, {110, 110}, {111, 101}, {119, 109}, {120, 110}};
    for (auto [spot, level] : spots) EXPECT_EQ(data().getTrueLevel(spot), level) << spot;
    EXPECT_EQ(data().getLockLevelNum(), 11);
    for (int spot = 0; spot <= 121; ++spot) {
        // The first condition keeps spot 0 from counting as a gate, although 0 % 11 is 0. Spot 121
        // is off the map but still counts as one.
        EXPECT_EQ(data().isSpecialLevel(spot), spot > 1 && spot % 11 == 0) << spot;
    }
    // Every level of the catalogue sits on exactly one spot that is not a gate.
    std::vector<int> seen(111, 0);
    for (int spot = 1; spot <= 120; ++spot) {
        // Gates are skipped because their own numbers would count a level twice: spot 11 returns
        // 11, and so does spot 12. The 120 spots less 10 gates leave 110 levels.
        if (!data().isSpecialLevel(spot)) ++seen[data().getTrueLevel(spot)];
    }
    for (int level = 1; level <= 110; ++level) EXPECT_EQ(seen[level], 1) << level;
}

TEST_F(ProgressTest, SavedNumbersAreClampedIntoTheirDomainsOnceWithALineAndSavedBack) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    using KeyValues = std::vector<std::pair<std::string, int>>;
    // One start on given saved values. The entries of stored and afterStart are paired by index,
    // so both lists need the same keys in the same order; check may be empty.
    struct Case {
        const char* what;
        KeyValues stored;
        KeyValues afterStart;  // what the store holds once the game has started on it
        std::function<void(UserData&)> check;
    };
    const Case cases[] = {
        {"huge saved stars open no gate",
         {{"LastLevel", 22}, {"levelStar1", kMax}, {"levelStar2", -1}},
         {{"LastLevel", 22}, {"levelStar1", 3}, {"levelStar2", 0}},
         [](UserData& d) {
             EXPECT_EQ(d.getLevelStar(1), 3);
             EXPECT_EQ(d.getTotalStar(), 3);
             // Without the clamp, the huge count on spot 1 would by itself meet the need of the
             // gate at 22.
             EXPECT_LT(d.getTotalStar(), d.getLevelNeedStar(22));
         }},
        {"a gate's stars, never played, add nothing to the total the next gate asks for",
         {{"LastLevel", 23}, {"levelStar1", 3}, {"levelStar11", 3}, {"levelStar22", 2}},
         {{"LastLevel", 23}, {"levelStar1", 3}, {"levelStar11", 0}, {"levelStar22", 0}},
         [](UserData& d) {
             EXPECT_EQ(d.getLevelStar(11), 0);
             EXPECT_EQ(d.getTotalStar(), 3);
         }},
        {"gems: at most one per level",
         {{"Prize", kMax}},
         {{"Prize", 110}},
         [](UserData& d) {
             // The win earns a gem, but the count already stands at its cap of 110, one for each
             // level that is not a gate.
             win(d, 1, 3);
             EXPECT_EQ(d.getPrize(), 110);
         }},
        {"a negative gem count", {{"Prize", -5}}, {{"Prize", 0}}, [](UserData& d) { EXPECT_EQ(d.getPrize(), 0); }},
        {"gate costs within the last gate's need",
         {{"LastLevel", 11}, {"CostStar", kMin}},
         {{"LastLevel", 11}, {"CostStar", 0}},
         [](UserData& d) {
             EXPECT_EQ(d.getCostStar(), 0);
             openGate(d, 11);
             EXPECT_EQ(d.getCostStar(), 26);
         }},
        {"a gate cost above the last gate's", {{"CostStar", 271}}, {{"CostStar", 270}}, nullptr},
        {"an unlock mark far above the map",
         {{"LastLevel", kMax}},
         {{"LastLevel", 121}},
         [](UserData& d) {
             // 121 is a legal saved mark, the one left by winning spot 120, so the clamp stops
             // there and the getter still returns 120.
             EXPECT_EQ(d.getLastUnlockLevel(), 120);
             EXPECT_EQ(d.getLevelMenuItemByLevel(119).itemID, 4);
         }},
        {"an unlock mark far below one",
         {{"LastLevel", kMin}},
         {{"LastLevel", 1}},
         [](UserData& d) { EXPECT_EQ(d.getLastUnlockLevel(), 1); }},
        {"a negative best score reads 0 and is left in the store",
         {{"BestScore", -7}},
         {{"BestScore", -7}},
         [](UserData& d) { EXPECT_EQ(d.getBestScore(), 0); }},
        {"values the game writes stay as they are",
         {{"LastLevel", 121}, {"levelStar120", 3}, {"Prize", 110}, {"CostStar", 270}, {"BestScore", kMax}},
         {{"LastLevel", 121}, {"levelStar120", 3}, {"Prize", 110}, {"CostStar", 270}, {"BestScore", kMax}},
         [](UserData& d) { EXPECT_EQ(d.getBestScore(), std::numeric_limits<int>::max()); }},
    };
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be removed before the test
    // returns.
    engine::setLogSink([&](engine::LogPriority priority, const std::string&, const std::string& line) {
        if (priority >= engine::LogPriority::Warn) lines.push_back(line);
    });
    // Lines naming `key`, and lines in all.
    auto linesNaming = [&](const std::string& key) {
        // The quotes around the key make the match exact: a line about "levelStar11" does not
        // count for "levelStar1".
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find('"' + key + '"') != std::string::npos; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startFresh();
        seed([&](engine::SettingsStore& s) {
            for (const auto& [key, value] : c.stored) s.setIntegerForKey(key, value);
        });
        // Drops whatever starting and seeding logged, so the counts below cover what loading the
        // saved values reports.
        lines.clear();
        UserData& d = data();
        size_t outside = 0;
        for (size_t i = 0; i < c.stored.size(); ++i) {
            const auto& [key, value] = c.stored[i];
            EXPECT_EQ(store()->getIntegerForKey(key), c.afterStart[i].second) << key;
            // A changed value shows a clamp, except for BestScore: a negative one is logged but
            // stays in the store, so its sign decides.
            const bool clamped = key == "BestScore" ? value < 0 : value != c.afterStart[i].second;
            EXPECT_EQ(linesNaming(key), clamped ? 1 : 0) << key;
            outside += clamped;
        }
        EXPECT_EQ(lines.size(), outside) << "one line per key outside its domain";
        // The case with nullptr has no check, and calling an empty std::function would throw.
        if (c.check) c.check(d);

        // Clamped once: the next start finds them within their domains.
        lines.clear();
        restart();
        // Called for its effect alone: it loads the saved values again, which is when a clamp
        // would log.
        data();
        for (const auto& [key, value] : c.stored) {
            // BestScore is left out because its negative value was never written back and may be
            // reported again.
            if (key != "BestScore") {
                EXPECT_EQ(linesNaming(key), 0) << key;
            }
        }
    }
    engine::setLogSink({});
}

TEST(ProgressFlushTest, EveryWriteIsFlushedAtOnce) {
    engine::HeadlessRunner runner;
    runner.initEngineOnly();
    auto owned = std::make_unique<engine::MemorySettingsStore>();
    // The raw pointer is taken before the move, since setInstance takes over ownership and the
    // test still needs flushCount.
    engine::MemorySettingsStore* mem = owned.get();
    engine::SettingsStore::setInstance(std::move(owned));
    // Drops an instance made earlier, so that getInstance builds one on the store just installed.
    UserData::resetInstance();
    UserData& d = *UserData::getInstance();
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"setLevelStar",
         [&] {
             d.setStar(3);
             d.setLevelStar(2);
         }},
        {"setLastUnlockLevel", [&] { d.setLastUnlockLevel(7); }},
        {"setTipsCost", [&] { d.setTipsCost(1); }},
        {"setCostStar", [&] { d.setCostStar(26); }},
        {"setBestScore", [&] { d.setBestScore(5); }},
        {"setSound", [&] { d.setSound(false); }},
        {"setMusic", [&] { d.setMusic(false); }},
    };
    for (const auto& w : writes) {
        // Counted anew for each entry, so a flush by an earlier write cannot pass for this one.
        // More than one flush per write is accepted.
        const int before = mem->flushCount();
        w.write();
        EXPECT_GT(mem->flushCount(), before) << w.what;
    }
    // The reference d, which the lambdas above use, must not be used after this.
    UserData::resetInstance();
}
