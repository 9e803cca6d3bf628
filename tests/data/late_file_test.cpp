// A settings file locked by another program while the game starts and plays
// on defaults, then released: what the game keeps of the file's progress and
// of the session's, key kind by key kind, and that every copy it holds
// (gems, gate cost, switches, the spot table) is read again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data_fixture.h"
#include "dialogs/game_over.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine_storage/lock_holder.h"

namespace {

using data_test::win;

// Whether the result screen built now shows the "+1" of a gem.
bool resultShowsGem() {
    // The screen is built anew on each call, so it shows what the game holds at that moment. The
    // search covers the children of the screen's second child.
    GameOver* result = GameOver::create();
    // A screen that was not built, or that has fewer than two children, counts as showing no gem.
    // The check also keeps index 1 below in range.
    if (!result || result->getChildrenCount() < 2) return false;
    for (engine::Node* child : result->getChildren()[1]->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == "+1") return true;
    }
    return false;
}
using KeyValues = std::vector<std::pair<std::string, int>>;

// Cases fill these fields by position, so their order matters. `afterwards` and `check` may be
// null, but `whileLocked` is called without a test and must hold a function.
struct Case {
    const char* what;
    KeyValues inFile;                                        // saved before the session starts
    std::function<void(UserData&)> whileLocked;              // the session's play, on defaults
    std::function<void(UserData&)> afterwards;               // the first save once the lock is gone (a flush if null)
    std::function<void(UserData&)> check;                    // the game's copies right after
    std::vector<std::pair<std::string, std::string>> saved;  // stored text after a relaunch
};

class LateFileTest : public DataTest {
protected:
    // Seeds a new file, plays while it is locked, triggers the first save after the release,
    // checks the live copies, then relaunches and compares the stored text. An ASSERT that fails
    // here leaves this function but not the calling test, so a loop over cases goes on.
    void run(const Case& c) {
        startFresh();
        seed([&](engine::SettingsStore& s) {
            // Switches and bought answers are seeded as integers too, so a key the session never
            // writes can be told later by its text "1" instead of "true".
            for (const auto& [key, value] : c.inFile) s.setIntegerForKey(key, value);
        });
        // Ends the seeding run before the lock is taken, so the store started below meets a file
        // that is already locked.
        stop();
        {
            // The inner block bounds the lock: it is held through the start and the session's
            // play, and released before the first save that may read the file.
            settings_test::LockHolder lock(dataDir() + "/settings.sqlite");
            ASSERT_TRUE(lock.held());
            start(true);
            EXPECT_EQ(data().getLastUnlockLevel(), 1) << "locked: the game starts on defaults";
            c.whileLocked(data());
        }
        // With a save of its own a case gets no explicit flush, so the count below also shows that
        // this save flushed by itself.
        if (c.afterwards)
            c.afterwards(data());
        else
            store()->flush();
        EXPECT_EQ(store()->unsavedCount(), 0u) << "the flush that read the file wrote what was kept";
        // This must come before the relaunch, which would read the copies afresh from the file and
        // hide one that had gone stale.
        if (c.check) c.check(data());
        restart();
        for (const auto& [key, text] : c.saved) EXPECT_EQ(store()->getStringForKey(key), text) << key;
    }
};

TEST_F(LateFileTest, LevelsStarsAndGateCostKeepTheLarger) {
    const Case cases[] = {
        {"unlock mark and stars",
         {{"LastLevel", 40}, {"levelStar1", 3}, {"levelStar2", 1}, {"levelStar3", 2}},
         [](UserData& d) {
             // The session reaches mark 3 against the file's 40. By spot the larger stars win: 3
             // over 2, 3 over 1, and the file's 2 for the unplayed spot 3, which makes 8.
             win(d, 1, 2);
             win(d, 2, 3);
         },
         nullptr,
         [](UserData& d) {
             EXPECT_EQ(d.getLastUnlockLevel(), 40);
             EXPECT_EQ(d.getTotalStar(), 8) << "the spot table is read again";
             EXPECT_EQ(d.getLevelMenuItemByLevel(3).star, 2);
             EXPECT_EQ(d.getLevelMenuItemByLevel(39).itemID, 4);
             EXPECT_EQ(d.getLevelMenuItemByLevel(40).itemID, 2) << "the current spot";
         },
         {{"LastLevel", "40"}, {"levelStar1", "3"}, {"levelStar2", "3"}, {"levelStar3", "2"}}},
        {"a mark the session raised past the file's",
         {{"LastLevel", 2}, {"levelStar1", 1}},
         [](UserData& d) {
             // Four wins raise the mark to 5 while the file says 2. The fifth win, after the
             // release, must build on the session's mark and end at 6.
             for (int spot = 1; spot <= 4; ++spot) win(d, spot, 1);
         },
         [](UserData& d) { win(d, 5, 2); },
         [](UserData& d) { EXPECT_EQ(d.getLastUnlockLevel(), 6); },
         {{"LastLevel", "6"}, {"levelStar1", "1"}, {"levelStar5", "2"}}},
        {"gate cost and best score",
         {{"LastLevel", 23}, {"CostStar", 54}, {"BestScore", 30}},
         [](UserData& d) { d.setBestScore(40); },
         nullptr,
         [](UserData& d) {
             // 54 is the need of gate 22, the highest gate below mark 23. The session never
             // touched the cost, so its default must give way to the file's.
             EXPECT_EQ(d.getCostStar(), 54);
             EXPECT_EQ(d.getBestScore(), 40);
             EXPECT_EQ(d.getLevelMenuItemByLevel(22).itemID, 6) << "the gate shows open";
         },
         {{"CostStar", "54"}, {"BestScore", "40"}, {"LastLevel", "23"}}},
        {"a best score the session did not beat",
         {{"BestScore", 30}},
         [](UserData& d) { d.setBestScore(20); },
         nullptr,
         [](UserData& d) { EXPECT_EQ(d.getBestScore(), 30); },
         {{"BestScore", "30"}}},
    };
    // No case sees another's data, because run() starts with an empty store in a new folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
    }
}

TEST_F(LateFileTest, GemsAreTheFilesPlusTheSessionsGainsAndSpendingsAndAnswersStayBought) {
    const Case cases[] = {
        {"a gem for each spot the file did not hold at 3, an answer paid once",
         {{"Prize", 50}, {"levelStar2", 3}, {"levelStar3", 2}},
         [](UserData& d) {
             win(d, 1, 3);  // new: +1
             win(d, 2, 3);  // the file gave this gem already
             win(d, 3, 3);  // 2 in the file: +1
             // The purchase goes to the current level, and win() has left that at 4, so the level
             // is set first.
             d.setLevel(5);
             d.setTipsCost(1);  // -1
         },
         nullptr,
         [](UserData& d) {
             // 50 + 1 for spot 1 + 1 for spot 3 - 1 for the answer. Adding the session's own
             // balance of 3 - 1 to the file's 50 would give 52, with spot 2 paid twice.
             EXPECT_EQ(d.getPrize(), 51);
             d.setLevel(5);
             EXPECT_TRUE(d.getTipsByLevel(5));
         },
         {{"Prize", "51"}, {"GemsTip5", "true"}, {"levelStar3", "3"}}},
        {"an answer the file had bought costs nothing",
         {{"Prize", 10}, {"GemsTip7", 1}},
         [](UserData& d) {
             win(d, 1, 3);
             d.setLevel(7);
             d.setTipsCost(1);
         },
         nullptr,
         [](UserData& d) {
             // 10 + 1 for spot 1. The gem spent on answer 7 comes back, since the file had that
             // answer already.
             EXPECT_EQ(d.getPrize(), 11);
             d.setLevel(7);
             EXPECT_TRUE(d.getTipsByLevel(7));
         },
         {{"Prize", "11"}, {"GemsTip7", "true"}}},
        {"the gem of the save that reads the file",
         {{"Prize", 10}},
         [](UserData&) {},
         [](UserData& d) { win(d, 1, 3); },
         [](UserData& d) {
             // The file is read during this win and does not hold spot 1 at 3, so the gem counts
             // and is shown.
             EXPECT_EQ(d.getPrize(), 11);
             EXPECT_TRUE(d.getDiamondShow());
             EXPECT_TRUE(resultShowsGem());
         },
         {{"Prize", "11"}, {"levelStar1", "3"}, {"LastLevel", "2"}}},
        {"no gem shown for a spot the file held at 3 when the save reads it",
         {{"Prize", 10}, {"levelStar1", 3}},
         [](UserData&) {},
         [](UserData& d) { win(d, 1, 3); },
         [](UserData& d) {
             EXPECT_EQ(d.getPrize(), 10);
             EXPECT_FALSE(d.getDiamondShow());
             EXPECT_FALSE(resultShowsGem()) << "the result screen shows what was given";
         },
         {{"Prize", "10"}, {"levelStar1", "3"}}},
        {"never below none",
         {{"Prize", 1}},
         [](UserData& d) {
             // The file's 1 gem less the price of 5 would be -4. The count stops at 0 and the
             // answer stays bought.
             d.setLevel(3);
             d.setTipsCost(5);
         },
         nullptr,
         [](UserData& d) { EXPECT_EQ(d.getPrize(), 0); },
         {{"Prize", "0"}, {"GemsTip3", "true"}}},
        {"a progress code brought in is the session's own: its gems against the file's spots",
         {{"Prize", 10}, {"LastLevel", 3}, {"levelStar1", 3}, {"levelStar2", 1}},
         [](UserData& d) {
             ProgressSnapshot code;
             code.lastLevel = 3;
             code.stars[1] = code.stars[2] = 3;
             code.answers[2] = true;
             d.bringProgress(code);  // on defaults: 0 + 2 - 5, never below 0
             EXPECT_EQ(d.getPrize(), 0);
         },
         nullptr,
         [](UserData& d) {
             // The count on defaults stood at 0 before and after the code, so its change alone
             // would leave 10. Spot 2's gem and the answer's price have to be counted separately
             // against the file.
             EXPECT_EQ(d.getPrize(), 10 + 1 - 5) << "spot 1's gem was the file's already";
             EXPECT_EQ(d.getLevelMenuItemByLevel(2).star, 3);
         },
         {{"Prize", "6"}, {"levelStar2", "3"}, {"GemsTip2", "true"}, {"LastLevel", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
    }
}

TEST_F(LateFileTest, ASwitchThePlayerFlippedKeepsTheChoiceTheOtherTakesTheFilesAtOnce) {
    // Both off in the file; the player switched sound off and on again while it was locked.
    run({"switches",
         {{"Sound", 1}, {"Music", 1}},
         [this](UserData& d) {
             d.playBgMusic(1);
             // Off and on again ends at the value the session began with, so the choice can be
             // recognised only by the switch having been used, not by comparing values.
             d.setSound(false);
             d.setSound(true);
             // Drops the calls made so far, so that the list checked later starts with what
             // reading the file causes.
             runner().audio().clear();
         },
         nullptr,
         [this](UserData& d) {
             // The keys store "off": a seeded 1 reads as off, and sound switched on is saved as
             // "false". Music keeps its seeded text "1".
             EXPECT_TRUE(d.getSound());
             EXPECT_FALSE(d.getMusic());
             ASSERT_EQ(runner().audio().calls().size(), 1u);
             EXPECT_EQ(runner().audio().calls()[0].op, "stopBackgroundMusic") << "the tune stops at once";
         },
         {{"Sound", "false"}, {"Music", "1"}}});
}

TEST_F(LateFileTest, AFileFirstReadWhenTheStoreClosesIsMergedAllTheSame) {
    startFresh();
    seed([](engine::SettingsStore& s) {
        s.setIntegerForKey("Prize", 50);
        s.setIntegerForKey("LastLevel", 30);
    });
    stop();
    {
        // run() is not used here because it would flush, or save, before the store closes.
        settings_test::LockHolder lock(dataDir() + "/settings.sqlite");
        ASSERT_TRUE(lock.held());
        start(true);
        win(data(), 1, 3);
    }
    // The game closes with the lock just gone: the store's last flush reads the file.
    engine::SettingsStore::setInstance(nullptr);
    restart();
    // 50 from the file + 1 for spot 1, won during the lock.
    EXPECT_EQ(store()->getIntegerForKey("Prize"), 51);
    EXPECT_EQ(store()->getIntegerForKey("LastLevel"), 30);
    EXPECT_EQ(store()->getIntegerForKey("levelStar1"), 3);
}

TEST_F(LateFileTest, TamperedValuesInAFileReadLateAreClampedWithALineEach) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogPriority priority, const std::string&, const std::string& line) {
        if (priority >= engine::LogPriority::Warn) lines.push_back(line);
    });
    run({"tampered",
         {{"levelStar1", std::numeric_limits<int>::max()}, {"Prize", 999}, {"LastLevel", 12}, {"levelStar11", 3}},
         [](UserData& d) { win(d, 2, 3); },
         nullptr,
         [](UserData& d) {
             EXPECT_EQ(d.getTotalStar(), 6);  // the gate's 3 count for nothing
             // 999 is cut to 110, one gem for each of the 110 level spots, and spot 2's new gem
             // cannot lift it above that.
             EXPECT_EQ(d.getPrize(), 110);
         },
         {{"levelStar1", "3"}, {"levelStar2", "3"}, {"levelStar11", "0"}, {"Prize", "110"}, {"LastLevel", "12"}}});
    // The sink refers to the local `lines`, so it is removed before that goes out of scope.
    engine::setLogSink({});
    // The quotes are part of the search text; without them levelStar1 would also match lines about
    // levelStar11.
    for (const char* key : {"\"levelStar1\"", "\"levelStar11\"", "\"Prize\""}) {
        // The relaunch inside run() reads the file again under the same sink, so a count of one
        // also shows that the corrected values were saved.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(key) != std::string::npos; }),
                  1)
            << key;
    }
}

}  // namespace
