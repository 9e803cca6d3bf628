// A fresh engine and UserData for each test, on an in-memory store or on a
// real SQLite store in a temporary folder that a test can reopen to see what
// was saved.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/user_data.h"
#include "engine/settings.h"
#include "headless_runner.h"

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
    void TearDown() override {
        stop();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    /// Starts the engine (320 wide; `frameHeight` pixels of a 640 wide frame)
    /// on a SQLite store in a temporary folder, or in memory.
    void start(bool sqlite = true, int frameHeight = 1136) {
        stop();
        engine::HeadlessOptions options;
        options.frameHeight = frameHeight;
        if (sqlite) {
            if (dir_.empty()) {
                std::string pattern = (std::filesystem::temp_directory_path() / "sky_data_XXXXXX").string();
                ASSERT_NE(mkdtemp(pattern.data()), nullptr);
                dir_ = pattern;
            }
            options.dataDir = dir_;
        }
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
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_.clear();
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
    const std::string& dataDir() const { return dir_; }

private:
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::string dir_;
};
