// The program moves a progress between two data directories as a script
// would: --progress-code prints the code, --progress CODE --yes brings it in
// by the merge's rules and says what it brought, and a refused code is a bad
// option that touches nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/settings.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

#ifdef NOLVA_SKY_PROGRAM

namespace {

using Outcome = test_support::ProgramOutcome;

// The program's stdout alone: the logs go to stderr.
Outcome runProgram(const std::string& args) { return test_support::runProgram(NOLVA_SKY_PROGRAM, args, false); }

void seed(const std::string& dir, const std::vector<std::pair<std::string, int>>& values) {
    auto store = engine::openSqliteSettingsStore(dir);
    for (const auto& [key, value] : values) store->setIntegerForKey(key, value);
    store->flush();
}

}  // namespace

TEST(ProgressProgram, ACodeCarriesTheMapFromOneDataDirectoryToAnother) {
    const test_support::TempFolder folder;
    const std::string phone = folder / "phone", desktop = folder / "desktop";
    // The phone: spots 1-12 won (gate 11 open), spot 13 current, the answers of 3 and 13 bought, 6 gems left.
    std::vector<std::pair<std::string, int>> played = {
        {"LastLevel", 13}, {"CostStar", 26}, {"Prize", 6}, {"GemsTip3", 1}, {"GemsTip13", 1}};
    for (int spot = 1; spot <= 12; ++spot)
        if (spot != 11) played.push_back({"levelStar" + std::to_string(spot), spot <= 8 ? 3 : 2});
    seed(phone, played);
    // The desktop: spot 1 won at 3 stars, its gem held.
    seed(desktop, {{"LastLevel", 2}, {"levelStar1", 3}, {"Prize", 1}});

    const Outcome printed = runProgram("--progress-code --data-dir " + phone);
    ASSERT_EQ(printed.status, 0);
    const std::string code = printed.output.substr(0, printed.output.find('\n'));
    EXPECT_EQ(code.size(), 62u);
    EXPECT_EQ(printed.output, code + "\n") << "no page address in this build: the code alone";

    const Outcome brought = runProgram("--progress " + code + " --yes --data-dir " + desktop);
    EXPECT_EQ(brought.status, 0);
    EXPECT_EQ(
        brought.output,
        "This brings 10 new levels, 27 new stars and 2 answers; you will have 0 gems. No level, star or answer you "
        "have is lost.\n");
    {
        auto store = engine::openSqliteSettingsStore(desktop);
        EXPECT_EQ(store->getIntegerForKey("LastLevel"), 13);
        EXPECT_EQ(store->getIntegerForKey("CostStar"), 26);
        // 1 + seven new 3-star spots (2-8) - 2 answers x 5, never below 0.
        EXPECT_EQ(store->getIntegerForKey("Prize"), 0);
        EXPECT_EQ(store->getIntegerForKey("levelStar8"), 3);
        EXPECT_EQ(store->getIntegerForKey("levelStar12"), 2);
        EXPECT_TRUE(store->getBoolForKey("GemsTip3"));
        EXPECT_TRUE(store->getBoolForKey("GemsTip13"));
    }
    const Outcome again = runProgram("--progress " + code + " --yes --data-dir " + desktop);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, "This brings nothing new: you have all of it already.\n");
    EXPECT_EQ(runProgram("--progress-code --data-dir " + phone).output, printed.output)
        << "the phone's store is unchanged";

    std::string damaged = code;
    damaged[30] = damaged[30] == 'A' ? 'B' : 'A';
    const Outcome refused = runProgram("--progress " + damaged + " --yes --data-dir " + folder / "third");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(runProgram("--yes --data-dir " + folder / "third").status, 2) << "--yes alone brings nothing";
}

#endif
