// A fresh engine and UserData for each test, on an in-memory store or on a
// real SQLite store in a temporary folder that a test can reopen to see what
// was saved.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/user_data.h"
#include "engine/settings.h"
#include "headless_runner.h"
#include "support/temp_folder.h"

namespace data_test {

/// What the play field does when the done button is pressed on `spot`.
inline void win(UserData& d, int spot, int stars) {
    d.setStar(stars);
    d.setLevelStar(spot);
    d.setLastUnlockLevel(spot + 1);
    d.setLevel(spot + 1);
}

/// What the unlock dialog does when gate `gate` opens.
inline void openGate(UserData& d, int gate) {
    const int need = d.getLevelMenuItemByLevel(gate).needStar;
    const int cost = d.getCostStar();
    d.setLevel(gate + 1);
    d.setLastUnlockLevel(gate + 1);
    d.updateMapLevelMenu(gate - 1);
    d.updateMapLevelMenu(gate);
    d.setCostStar(need - cost);
}

}  // namespace data_test

class DataTest : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    /// Starts the engine (320 wide; `frameHeight` pixels of a 640 wide frame)
    /// on a SQLite store in a temporary folder, or in memory.
    void start(bool sqlite = true, int frameHeight = 1136) {
        if (sqlite && !folder_) folder_ = std::make_unique<test_support::TempFolder>();
        startIn(sqlite ? folder_->path() : "", frameHeight);
    }

    /// Ends the run and starts a new one on the SQLite store in `dir` (in memory for ""): another device's, say.
    void startIn(const std::string& dir, int frameHeight = 1136) {
        stop();
        engine::HeadlessOptions options;
        options.frameHeight = frameHeight;
        options.dataDir = dir;
        runner_ = std::make_unique<engine::HeadlessRunner>(options);
        runner_->initEngineOnly();
    }

    /// Writes values into the store before UserData reads them.
    void seed(const std::function<void(engine::SettingsStore&)>& write) {
        write(*store());
        store()->flush();
    }

    /// Ends the run and starts a new one on an empty SQLite store in a new folder.
    void startFresh() {
        stop();
        folder_.reset();
        start(true);
    }

    /// Ends the run and starts a new one on the same folder, as a relaunch does.
    void restart() { start(true); }

    void stop() {
        UserData::resetInstance();
        runner_.reset();
    }

    UserData& data() { return *UserData::getInstance(); }
    engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }
    engine::HeadlessRunner& runner() { return *runner_; }
    /// The SQLite store's folder ("" before the first start on SQLite).
    std::string dataDir() const { return folder_ ? folder_->path() : ""; }

private:
    std::unique_ptr<test_support::TempFolder> folder_;  // outlives the runner, whose store is in it
    std::unique_ptr<engine::HeadlessRunner> runner_;
};
