// A page's address asks only for what the game lets any link ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_options.h"

using namespace engine;

namespace {

// What the game's callbacks accepted, in the order they were called, as the option's word, a space
// and the value.
struct Taken {
    std::vector<std::string> values;
};

// Builds a game with two options a link may use and one it may not. The callbacks keep a reference
// to taken, so it must outlive the returned description.
AppDescription gameWithOptions(Taken& taken) {
    AppDescription app;
    app.name = "game";
    AppOption sky;
    sky.name = "--sky";
    sky.value = AppOption::Value::Required;
    sky.fromPageAddress = true;
    // What the player reads when this option is refused, in place of the technical message from
    // take.
    sky.refusedWords = "This sky link is damaged.";
    sky.take = [&taken](const std::string& value, std::string& error) {
        if (value.size() != 4) {
            error = "the sky code \"" + value + "\" is not four letters";
            return false;
        }
        taken.values.push_back("sky " + value);
        return true;
    };
    AppOption daily;
    daily.name = "--daily";
    daily.value = AppOption::Value::Optional;
    daily.fromPageAddress = true;
    daily.take = [&taken](const std::string& value, std::string&) {
        taken.values.push_back("daily " + value);
        return true;
    };
    // Leaves fromPageAddress unset, so a link that names it is refused although the game has the
    // option.
    AppOption autoplay;
    autoplay.name = "--autoplay";
    autoplay.startDriver = [](const std::string&) { return std::unique_ptr<InputDriver>(); };
    app.options = {sky, daily, autoplay};
    return app;
}

// A missing value is found before any value is handed over, so "sky=ABCD" followed by a bare "sky"
// takes nothing. A value that only take can judge is refused later: "daily" has already been taken
// when "sky=AB" fails.
TEST(AddressOptions, OnlyTheOptionsALinkMayAskForAreTaken) {
    const std::string damaged = "This sky link is damaged.", tooMuch = kLinkAsksTooMuch;
    struct Case {
        std::vector<std::string> items;
        const char* refused;  // "" when taken
        std::vector<std::string> taken;
        std::string words;  // the player's
    } cases[] = {
        {{}, "", {}, ""},
        {{"sky=ABCD", "daily"}, "", {"sky ABCD", "daily "}, ""},
        {{"daily=2024-05-01"}, "", {"daily 2024-05-01"}, ""},
        {{"autoplay"}, "a link may not ask for --autoplay", {}, tooMuch},
        {{"daily", "frames=3"}, "the game has no option --frames", {}, tooMuch},  // a shell's own option
        {{"seed=4"}, "the game has no option --seed", {}, tooMuch},
        {{"?%E0%A4%A"}, "its part \"%E0%A4%A\" is not well formed", {}, tooMuch},
        {{"sky=AB"}, "the sky code \"AB\" is not four letters", {}, damaged},
        {{"sky"}, "--sky", {}, damaged},  // a value is needed: the table's own message names the option
        // A mistake after a good item: the good one is not taken either.
        {{"sky=ABCD", "sky"}, "--sky needs a value", {}, damaged},
        {{"sky=ABCD", "daily", "daily=2024-05-01", "sky"}, "--sky needs a value", {}, damaged},
        {{"daily", "sky=AB"}, "is not four letters", {"daily "}, damaged},  // the option refused, not the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.empty() ? "(none)" : c.items.front());
        Taken taken;
        const AppDescription app = gameWithOptions(taken);
        ShellOptions options;
        // Filled beforehand, so the test also shows that a successful parse empties both strings.
        std::string refused = "stale", words = "stale";
        const bool ok = parseAddressOptions(c.items, app, options, refused, words);
        EXPECT_EQ(ok, std::string(c.refused).empty());
        EXPECT_EQ(words, c.words);
        if (ok)
            EXPECT_EQ(refused, "");
        else
            EXPECT_NE(refused.find(c.refused), std::string::npos) << refused;
        // Checked after refusals too, since this is where a half-applied link would show.
        EXPECT_EQ(taken.values, c.taken);
        EXPECT_TRUE(options.drivers.empty() && options.pendingDrivers.empty());
    }
}

TEST(AddressOptions, AStartTheGameCannotMakeIsSaidInItsWordsAndAsksForNothing) {
    Taken taken;
    AppDescription app = gameWithOptions(taken);
    // The option itself is good here, so the refusal can only come from this check. Its sentence
    // serves as both the technical reason and the player's words.
    app.checkStart = [](std::string& why) {
        why = "There is no puzzle for that day.";
        return false;
    };
    ShellOptions options;
    std::string refused, words;
    EXPECT_FALSE(parseAddressOptions({"daily"}, app, options, refused, words));
    EXPECT_EQ(refused, "There is no puzzle for that day.");
    EXPECT_EQ(words, "There is no puzzle for that day.");
    EXPECT_FALSE(options.cannotStart) << "the page starts as without the address's options";
}

}  // namespace
