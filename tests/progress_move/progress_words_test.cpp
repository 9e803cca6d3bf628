// The words of moving a progress: its link, the code in a pasted text, and
// the confirmation's sentence.
#include "progress_move/progress_words.h"

#include <gtest/gtest.h>

namespace {

const std::string kCode = "PAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAJQBm";

}  // namespace

TEST(ProgressWords, TheLinkIsThePageAndTheCode) {
    using progress_move::progressLink;
    EXPECT_EQ(progressLink("https://nolva.example/play/", kCode), "https://nolva.example/play/#progress=" + kCode);
    // Everything from the page's own "#" on is replaced, so neither "sky=B123" nor "x" reaches the
    // link.
    EXPECT_EQ(progressLink("https://nolva.example/play/#sky=B123&x", kCode),
              "https://nolva.example/play/#progress=" + kCode)
        << "the page's old fragment is dropped";
    // With no page the "#progress=" prefix goes too, leaving a text that the paste test below
    // accepts as it stands.
    EXPECT_EQ(progressLink("", kCode), kCode) << "no page: the bare code";
}

TEST(ProgressWords, APastedLinkOrBareCodeGivesTheCode) {
    using progress_move::pastedProgressCode;
    // Each pair is a pasted text and the code expected from it, nullopt meaning none was found.
    // Surrounding blanks and line ends are dropped, "progress=" may follow another fragment item,
    // and the code stops at the next "&". An empty value after "progress=" counts as no code, not
    // as an empty one.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {kCode, kCode},
        {"  " + kCode + "\r\n", kCode},
        {"https://nolva.example/play/#progress=" + kCode, kCode},
        {"https://nolva.example/play/#tap-to-move&progress=" + kCode + "&x", kCode},
        {"https://nolva.example/play/#sky=B123", std::nullopt},
        {"https://nolva.example/play/", std::nullopt},
        {"#progress=", std::nullopt},
        {"", std::nullopt},
        {"two words", std::nullopt},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(pastedProgressCode(text), code) << text;
}

TEST(ProgressWords, TheSentenceCountsInThePlayersWords) {
    ProgressSnapshot here;
    ProgressBringing plan;
    plan.merged.lastLevel = 13;
    plan.newLevels = 12;
    plan.newStars = 30;
    // The sentence counts the entries, not their values: {4} reads as "1 answer".
    plan.answersBought = {4};
    // Gems are given as the total the player ends up with, not as a gain.
    plan.gems = 20;
    EXPECT_EQ(progress_move::bringingSentence(plan, here),
              "This brings 12 new levels, 30 new stars and 1 answer; you will have 20 gems. No level, star or answer "
              "you have is lost.");
    // Counts of one take the singular, and the empty answer list drops its part, so "and" now
    // joins levels and stars.
    plan.newLevels = 1;
    plan.newStars = 1;
    plan.answersBought = {};
    plan.gems = 1;
    EXPECT_EQ(
        progress_move::bringingSentence(plan, here),
        "This brings 1 new level and 1 new star; you will have 1 gem. No level, star or answer you have is lost.");
    ProgressBringing nothing;
    nothing.merged = here;
    EXPECT_EQ(progress_move::bringingSentence(nothing, here), "This brings nothing new: you have all of it already.");
}
