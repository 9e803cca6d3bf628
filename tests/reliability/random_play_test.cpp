// Long random play: thousands of random taps, drags and back keys across
// every screen, with bursts of the autoplayer so that levels are won, gates
// opened and the result screen reached. After every step the saved progress
// must keep its rules: gems never negative, saved stars 0 to 3, the unlock
// mark never going down. Runs under the sanitizers; leaks fail at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay_driver.h"
#include "app/game_description.h"
#include "data/user_data.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "headless_runner.h"
#include "home/home_page.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

class RandomPlay {
public:
    explicit RandomPlay(std::string dir) : dir_(std::move(dir)) { start(); }
    ~RandomPlay() { stop(); }

    /// One random step; returns a description when an invariant broke, else "".
    std::string step(int index) {
        if (engine::Director::getInstance()->isEnded()) {  // the player confirmed the exit: start again
            stop();
            start();
            ++restarts_;
        }
        engine::Director* director = engine::Director::getInstance();
        const float w = 320, h = director->getWinSize().height;
        auto randomPoint = [&] { return engine::Vec2(engine::randomUnit() * w, engine::randomUnit() * h); };
        const float pick = engine::randomUnit();
        if (pick < 0.45f) {
            run_->tap(randomPoint());
            run_->step(1 + static_cast<int>(engine::randomUnit() * 6));
        } else if (pick < 0.75f) {
            run_->drag(randomPoint(), randomPoint(), 2 + static_cast<int>(engine::randomUnit() * 12));
        } else if (pick < 0.78f) {
            run_->keyRelease(engine::KEY_BACK);
            run_->step(1);
        } else if (pick < 0.79f) {
            // A burst of purposeful play from wherever we are.
            AutoplayDriver autoplay(120);
            const int frames = 100 + static_cast<int>(engine::randomUnit() * 300);
            for (int f = 0; f < frames && !autoplay.finished() && !director->isEnded(); ++f) {
                autoplay.beforeFrame(frame_++);
                run_->step(1);
                if (f % 10 != 9) continue;
                if (std::string broken = checkInvariants(index); !broken.empty()) return broken;
            }
        } else {
            run_->step(1 + static_cast<int>(engine::randomUnit() * 10));
        }
        return checkInvariants(index);
    }

    int restarts() const { return restarts_; }
    int lastUnlock() const { return lastUnlock_; }

private:
    void start() {
        test_support::forgetGameProcess();
        engine::HeadlessOptions options;
        options.dataDir = dir_;
        options.seed = 7 + restarts_;
        run_ = std::make_unique<engine::HeadlessRunner>(options);
        run_->graphics().setRecording(false);  // counts only: hours of frames would not fit
        run_->launch(gameDescription());
        run_->step(40);  // past the 0.5 s loading
        engine::seedRandom(1000 + restarts_);
    }

    void stop() {
        run_.reset();
        UserData::resetInstance();
    }

    std::string checkInvariants(int index) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        char buf[160];
        if (int gems = store->getIntegerForKey("Prize"); gems < 0) {
            std::snprintf(buf, sizeof buf, "step %d: gems %d", index, gems);
            return buf;
        }
        for (int spot = 1; spot <= 120; ++spot) {
            int stars = store->getIntegerForKey("levelStar" + std::to_string(spot));
            if (stars < 0 || stars > 3) {
                std::snprintf(buf, sizeof buf, "step %d: spot %d holds %d stars", index, spot, stars);
                return buf;
            }
        }
        int mark = store->getIntegerForKey("LastLevel");
        if (mark < lastUnlock_) {
            std::snprintf(buf, sizeof buf, "step %d: unlock mark fell from %d to %d", index, lastUnlock_, mark);
            return buf;
        }
        lastUnlock_ = mark;
        return "";
    }

    std::string dir_;
    std::unique_ptr<engine::HeadlessRunner> run_;
    uint64_t frame_ = 0;
    int restarts_ = 0;
    int lastUnlock_ = 0;
};

}  // namespace

// Full length where the build is fast (release, run by scripts/test); a
// tenth of it under the sanitizers, which run every other test as well.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultSteps = 2000;
#else
constexpr int kDefaultSteps = 20000;
#endif

TEST(RandomPlay, ThousandsOfStepsKeepProgressRules) {
    const test_support::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    {
        RandomPlay play(folder.path());
        const char* steps = std::getenv("RANDOM_PLAY_STEPS");  // shorter runs while debugging
        const int kSteps = steps ? std::atoi(steps) : kDefaultSteps;
        for (int i = 0; i < kSteps; ++i) {
            std::string broken = play.step(i);
            ASSERT_EQ(broken, "");
        }
        std::printf("random play: %d steps, %d restarts, unlock mark %d\n", kSteps, play.restarts(), play.lastUnlock());
    }
}
