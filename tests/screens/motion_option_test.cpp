// --reduced-motion across starts: the choice is saved in the data directory,
// a later start without the option keeps it, "off" forgets it, and a bad
// value is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_description.h"
#include "engine/director.h"
#include "engine/motion.h"
#include "engine/settings.h"
#include "engine/transition.h"
#include "headless_runner.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

// One start of the game on `dir`, with `value` given to --reduced-motion (none: the option left out); whether the
// home page's tap then cross-fades to the map.
bool startCrossFades(const std::string& dir, const std::vector<std::string>& value) {
    test_support::forgetGameProcess();
    engine::setReducedMotion(false);  // a new process
    engine::AppDescription app = gameDescription();
    for (engine::AppOption& option : app.options) {
        if (option.name != "--reduced-motion" || value.empty()) continue;
        std::string error;
        EXPECT_TRUE(option.take(value.front(), error)) << error;
    }
    bool crossFades = false;
    {
        engine::HeadlessRunner run({.dataDir = dir});
        EXPECT_TRUE(run.launch(app));
        run.stepSeconds(0.6f);  // the first loading
        run.tap({160, 300});
        run.step(1);
        crossFades = dynamic_cast<engine::TransitionCrossFade*>(engine::Director::getInstance()->getRunningScene());
        EXPECT_EQ(crossFades, engine::reducedMotion());
    }
    test_support::forgetGameProcess();
    engine::setReducedMotion(false);
    return crossFades;
}

}  // namespace

TEST(MotionOption, TheChoiceHoldsAcrossStartsUntilTurnedOff) {
    test_support::TempFolder dir;
    struct Start {
        std::vector<std::string> value;
        bool crossFades;
    };
    for (const Start& s :
         {Start{{}, false}, Start{{""}, true}, Start{{}, true}, Start{{"off"}, false}, Start{{}, false}}) {
        SCOPED_TRACE(s.value.empty() ? "(none)" : "\"" + s.value.front() + "\"");
        EXPECT_EQ(startCrossFades(dir.path(), s.value), s.crossFades);
    }
    auto store = engine::openSqliteSettingsStore(dir.path());
    EXPECT_FALSE(store->getBoolForKey("ReducedMotion", true));
}

TEST(MotionOption, ABadValueIsRefusedAndAPageAddressCannotAskForIt) {
    engine::AppDescription app = gameDescription();
    int found = 0;
    for (engine::AppOption& option : app.options) {
        if (option.name != "--reduced-motion") continue;
        ++found;
        EXPECT_FALSE(option.fromPageAddress);
        std::string error;
        EXPECT_FALSE(option.take("sideways", error));
        EXPECT_EQ(error, "--reduced-motion wants on or off, not \"sideways\"");
    }
    EXPECT_EQ(found, 1);
}
