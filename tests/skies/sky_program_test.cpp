// The game's program as a player or a script runs it with a sky: a code
// that wins by itself with the autoplayer exits 0, a refused code or date
// exits 2 with the reason as its first line, and the store of the run holds
// the sky's own key and none of the map's stars; the autoplayer in the
// editor gives up with 2, and wins the skies of days where the done button
// shows before every ring is home.
#include <gtest/gtest.h>

#include <string>

#include "editor_skies.h"
#include "engine/settings.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

#ifdef NOLVA_SKY_PROGRAM

namespace {

using Outcome = test_support::ProgramOutcome;

Outcome runProgram(const std::string& args) { return test_support::runProgram(NOLVA_SKY_PROGRAM, args); }

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

const std::string& kCode = editor_skies::kDailyCode20260314;

TEST(SkyProgram, WinsASkyWithTheAutoplayerAndRefusesABadCodeOrDateWithStatusTwo) {
    const test_support::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();

    const Outcome won = runProgram("--headless --autoplay --data-dir " + dir + " --sky " + kCode);
    EXPECT_EQ(won.status, 0) << won.output;
    EXPECT_NE(won.output.find("won the sky with 3 stars"), std::string::npos) << won.output;
    {
        auto store = engine::openSqliteSettingsStore(dir);
        EXPECT_EQ(store->getStringForKey("levelStar1"), "");
        EXPECT_EQ(store->getStringForKey("Prize"), "");
        EXPECT_EQ(store->getIntegerForKey("SkyBest:12fe0a00"), 3);
    }

    const std::pair<std::string, std::string> refused[] = {
        {"--sky " + std::string(kCode).substr(0, 40), "--sky: the code is refused: damaged sky code"},
        {"--daily 2026-13-01", "--daily wants a date that exists, as YYYY-MM-DD, not \"2026-13-01\""},
    };
    for (const auto& [args, line] : refused) {
        SCOPED_TRACE(args);
        const Outcome o = runProgram("--headless --data-dir " + dir + " " + args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(firstLine(o.output).rfind(line, 0), 0u) << o.output;
    }
    // The autoplayer plays levels: in the editor it gives up at once, as on any screen it cannot play.
    const Outcome editor = runProgram("--headless --autoplay --editor --data-dir " + dir);
    EXPECT_EQ(editor.status, 2);
    EXPECT_NE(editor.output.find("the autoplayer plays levels; it makes no skies"), std::string::npos) << editor.output;
}

TEST(SkyProgram, TheAutoplayerPressesDoneOnlyWithEveryRingHome) {
    // Days whose done button shows before the last ring is home: pressed then, the sky ends with 1 or 2 stars.
    for (const char* day : {"2027-10-06", "2029-06-14"}) {
        SCOPED_TRACE(day);
        const test_support::TempFolder folder;
        const Outcome o = runProgram("--headless --autoplay --data-dir " + folder.path() + " --daily " + day);
        EXPECT_EQ(o.status, 0) << o.output;
        EXPECT_NE(o.output.find("won the sky with 3 stars"), std::string::npos) << o.output;
    }
}

}  // namespace

#endif
