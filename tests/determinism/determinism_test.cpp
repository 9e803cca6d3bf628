// The recorded play ends in one pinned state: the same saved values and the
// same last frame, natively (debug and release) and in the wasm build. Time
// enters only through the fixed frame step and chance only through the
// seeded generator, so anything else that creeps in (a clock, an unseeded
// draw, an uninitialised value, a toolchain's rounding) shows here.
//
// When the state changes, the test prints the saved values and the first
// command that differs from the committed expectation file, and writes the
// new digest beside the test program; if the change is meant, copy that file
// over expected_final_state.txt and pin the new hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_description.h"
#include "bridge/analytics.h"
#include "data/user_data.h"
#include "engine/settings.h"
#include "final_state.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "scripted_play.h"
#include "support/game_process.h"

namespace {

using determinism::FinalState;

constexpr long kSeed = 20240611;
constexpr uint64_t kPinnedHash = 0x64b5d3b3197f8f4eull;

const std::filesystem::path kExpectationFile =
    std::filesystem::path(__FILE__).parent_path() / "expected_final_state.txt";
// Written into the working directory when the state differs.
const char* const kActualFile = "determinism_final_state.actual.txt";
const char* const kActualCommandsFile = "determinism_draw_list.actual.txt";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a maintainer needs to see what changed.
std::string explain(const FinalState& state, const std::string& expected) {
    std::ostringstream out;
    out << "final state 0x" << determinism::hex(state.hash()) << ", pinned 0x" << determinism::hex(kPinnedHash)
        << "\nsaved values:\n";
    for (const std::string& value : state.values) out << "  " << value << "\n";
    const std::vector<std::string> want = lines(expected), got = lines(state.digest());
    out << "draw list: " << state.commands.size() << " commands\n";
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    if (i == want.size() && i == got.size()) {
        out << "the digest agrees with " << kExpectationFile.string() << "; only the pinned hash is stale\n";
    } else {
        out << "first difference from " << kExpectationFile.string() << ", line " << i + 1
            << ":\n  expected: " << (i < want.size() ? want[i] : "(end)")
            << "\n  actual:   " << (i < got.size() ? got[i] : "(end)") << "\n";
        // The command in full, when the line is one of the draw list's.
        const std::size_t commandsFrom = state.values.size() + 2;
        if (i >= commandsFrom && i - commandsFrom < state.commands.size())
            out << "  that command: " << state.commands[i - commandsFrom] << "\n";
    }
    std::ofstream(kActualFile, std::ios::binary) << state.digest();
    std::ofstream full(kActualCommandsFile, std::ios::binary);
    for (const std::string& command : state.commands) full << command << "\n";
    out << "the new digest is in " << std::filesystem::absolute(kActualFile).string() << ", every command in full in "
        << std::filesystem::absolute(kActualCommandsFile).string() << "\n";
    return out.str();
}

class DeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::forgetGameProcess();
        analytics::setSink(&reports_);
    }
    void TearDown() override {
        test_support::forgetGameProcess();
        analytics::setSink(nullptr);
    }

    /// Launches the game on an in-memory store, plays the script and reads the final state.
    void play(FinalState& state) {
        engine::HeadlessOptions options;
        options.seed = kSeed;
        engine::HeadlessRunner run(options);
        determinism::seedStartingProgress(*engine::SettingsStore::getInstance());
        ASSERT_TRUE(run.launch(gameDescription()));
        run.graphics().setRecording(false);  // only the last frame is kept
        ASSERT_TRUE(determinism::playScript(run));
        run.graphics().setRecording(true);
        run.graphics().clear();
        run.step(1);

        auto* store = dynamic_cast<engine::MemorySettingsStore*>(engine::SettingsStore::getInstance());
        ASSERT_NE(store, nullptr);
        state.values = determinism::valueLines(store->values());
        state.commands =
            determinism::drawListLines(run.graphics().calls(), determinism::loadedImageNames(SKY_ASSET_ROOT "/gfx"));
    }

    analytics::RecordingSink reports_;
};

TEST_F(DeterminismTest, TheScriptedPlayEndsInThePinnedState) {
    FinalState state;
    ASSERT_NO_FATAL_FAILURE(play(state));
    ASSERT_FALSE(state.commands.empty());
    // The play went where the script says: two answers' worth of gems, one
    // spent; the gate paid with 26 stars; sound off ("Sound" holds the off switch).
    for (const char* value :
         {"Prize=2", "GemsTip10=true", "levelStar10=3", "levelStar12=3", "CostStar=26", "LastLevel=13", "Sound=true"})
        EXPECT_NE(std::find(state.values.begin(), state.values.end(), value), state.values.end()) << value;

    const std::string expected = readFile(kExpectationFile);
    EXPECT_TRUE(state.hash() == kPinnedHash && state.digest() == expected) << explain(state, expected);
}

}  // namespace
