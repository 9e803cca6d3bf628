// A sky played as the game plays it, started with --sky, --daily or
// --editor on the headless runner: the home page's set-up runs unseen, the
// play follows every rule of the game scene, and none of it touches the
// map's saved keys, the gems or the missions; its best stars go under the
// sky's own key. Where each way out of a play leads, the free answer, the
// share text, and an editor session from an empty sky to a code that wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_router.h"
#include "bridge/share_text.h"
#include "dialogs/game_pause.h"
#include "dialogs/game_share.h"
#include "editor_skies.h"
#include "engine/clipboard.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/local_date.h"
#include "engine/texture.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "scenes/node_tags.h"
#include "sky_codes/civil_date.h"
#include "sky_codes/daily_sky.h"
#include "sky_codes/sky_code.h"
#include "sky_codes/sky_progress.h"
#include "sky_game_fixture.h"

using skies::EditorTool;

namespace {

// The sky of 2026-03-14, as a code a friend sent.
const std::string& kCode = editor_skies::kDailyCode20260314;

// The top bar's text of the running game scene.
std::string title(GameScene* game) {
    for (engine::Node* child : game->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
}

// The ways out of a play: from the play itself, or from its result screen.
enum class WayOut { PauseQuit, BackKey, Next, Retry, Quit, ResultBackKey };

const char* nameOf(WayOut way) {
    switch (way) {
        case WayOut::PauseQuit: return "the pause dialog's quit";
        case WayOut::BackKey: return "the back key in play";
        case WayOut::Next: return "next";
        case WayOut::Retry: return "retry";
        case WayOut::Quit: return "quit";
        case WayOut::ResultBackKey: return "the back key on the result";
    }
    return "";
}

class SkyModeTest : public SkyGameTest {
protected:
    /// Where the play's answer puts its rings.
    static std::vector<engine::Vec2> fieldAnswer() {
        std::vector<engine::Vec2> answer;
        for (const SBallMove& ring : field()->getAnswerRings()) answer.push_back(ring.position);
        return answer;
    }

    /// Where the editor's sky is solved, on this window.
    static std::vector<engine::Vec2> editorAnswer() {
        std::vector<engine::Vec2> answer;
        for (const engine::Vec2& p : editor_skies::kAnswer) answer.push_back(on(p));
        return answer;
    }

    /// Drags every ring of the play to its answer and presses done.
    GameOver* solve() {
        dragRings(fieldAnswer());
        return pressDone();
    }

    /// Leaves the play by `way`; a way on the result screen wins the play first, its rings dragged to `answer`.
    void leave(WayOut way, const std::vector<engine::Vec2>& answer) {
        if (way == WayOut::PauseQuit) {
            tap({30, win().height - 30});
            run().stepSeconds(0.8f);
            ASSERT_NE(find<GameScene>()->getChildByTag(kPauseDialogTag), nullptr);
            tap({win().width / 2, win().height / 2 - 75});
            return;
        }
        if (way == WayOut::BackKey) return run().keyRelease(engine::KEY_BACK);
        dragRings(answer);
        ASSERT_NE(pressDone(), nullptr);
        if (way == WayOut::ResultBackKey) return run().keyRelease(engine::KEY_BACK);
        tap(resultButton(way == WayOut::Next ? 0 : way == WayOut::Retry ? 1 : 3));
    }

    /// From the editor, a test play of its sky.
    void startTestPlay() {
        tool(EditorTool::Test);
        settle();
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(title(find<GameScene>()), "TEST");
    }
};

TEST_F(SkyModeTest, AutoplayWinsASharedSkyWithThreeStarsAndLeavesTheMapsKeysAlone) {
    const engine::SettingsStore::Values before = mapKeys();
    launch({"--sky", " " + kCode + "\n"});  // as pasted: the spaces around it go

    // The home page's set-up ran, unseen: the store read, the music, the outside services, the preload.
    EXPECT_EQ(find<HomePage>(), nullptr);
    ASSERT_NE(find<GameScene>(), nullptr);
    EXPECT_EQ(title(find<GameScene>()), "SKY");
    EXPECT_TRUE(HomePage::hasLoaded());
    EXPECT_EQ(reportKinds(), (std::vector<std::string>{"start", "account"}));
    const auto& calls = run().audio().calls();
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls.front().op, "playBackgroundMusic");
    EXPECT_EQ(calls.back().op, "preloadEffect");
    EXPECT_NE(engine::Director::getInstance()->getTextureCache()->getTextureForKey("over_star_on.png"), nullptr);

    EXPECT_EQ(autoplay(), 0);
    ASSERT_NE(find<GameOver>(), nullptr);
    EXPECT_EQ(find<GameOver>()->origin().shareText(), skyShareText(kCode));
    // No gem shown (the row holds the flower and three stars only), no mission reported, no spot setter: the map's
    // keys are as they were.
    EXPECT_EQ(find<GameOver>()->getChildren().at(1)->getChildren().size(), 10u);
    EXPECT_EQ(reportKinds(), (std::vector<std::string>{"start", "account"}));
    EXPECT_EQ(mapKeys(), before);
    EXPECT_EQ(skies::skyBestStars(skies::sharedSkyKey(kCode)), 3);
    EXPECT_EQ(UserData::getInstance()->getLevel(), 1);
}

TEST_F(SkyModeTest, TheSkyOfADayIsTheDaysSkyWithItsOwnKey) {
    const engine::SettingsStore::Values before = mapKeys();
    launch({"--daily", "2026-03-14"});
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(title(find<GameScene>()), "2026-03-14");
    // The very sky of the pinned code, laid out as a shared one is.
    const skies::SkyDecoding decoded = skies::decodeSkyCode(kCode);
    ASSERT_TRUE(decoded.ok);
    LevelTables tables;
    skies::skyText(decoded.draft).readInto(tables, 1, win());
    ASSERT_EQ(field()->getRings().size(), tables.rings(1).size());
    for (size_t i = 0; i < tables.rings(1).size(); ++i)
        EXPECT_EQ(field()->getRings()[i].position, tables.rings(1)[i].position);
    EXPECT_EQ(field()->getStars(), tables.stars(1));

    EXPECT_EQ(autoplay(), 0);
    EXPECT_EQ(mapKeys(), before);
    EXPECT_EQ(values().at("SkyDaily:2026-03-14"), "3");
    EXPECT_EQ(values().count(skies::sharedSkyKey(kCode)), 0u);

    // Without a date: today, as the device's clock and time zone say.
    restart();
    launch({"--daily"});
    engine::LocalDate today;
    ASSERT_TRUE(engine::localDate(today));
    EXPECT_EQ(title(find<GameScene>()), skies::formatCivilDate({today.year, today.month, today.day}));
}

TEST_F(SkyModeTest, InASkyTheAnswerIsFreeAndBuyingItWritesNothing) {
    const engine::SettingsStore::Values before = mapKeys();
    launch({"--sky", kCode});
    run().tap({win().width - 30, win().height - 30});
    run().stepSeconds(0.8f);
    auto* dialog = dynamic_cast<GameShare*>(find<GameScene>()->getChildByTag(kAnswerDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPrice(), 0);
    bool saysFree = false;
    for (engine::Node* child : dialog->getChildByTag(kPanelTag)->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) saysFree |= label->getString() == "Free";
    }
    EXPECT_TRUE(saysFree);

    run().tap({win().width / 2, win().height / 2 + 70});
    run().step(2);
    EXPECT_TRUE(field()->isShowAnswer());
    EXPECT_EQ(mapKeys(), before);
    EXPECT_EQ(reportKinds(), (std::vector<std::string>{"start", "account"}));
}

TEST_F(SkyModeTest, EveryWayOutOfASkyGoesToTheMapAndRetryPlaysTheSkyAgain) {
    const engine::SettingsStore::Values before = mapKeys();
    for (WayOut way :
         {WayOut::PauseQuit, WayOut::BackKey, WayOut::Next, WayOut::Quit, WayOut::ResultBackKey, WayOut::Retry}) {
        SCOPED_TRACE(nameOf(way));
        restart();
        launch({"--sky", kCode});
        leave(way, fieldAnswer());
        settle();
        if (way != WayOut::Retry) {
            EXPECT_NE(find<LevelMap>(), nullptr);
        } else {
            ASSERT_NE(field(), nullptr);
            EXPECT_EQ(title(find<GameScene>()), "SKY");
            // A play of its own: it wins and keeps its stars again.
            EXPECT_NE(solve(), nullptr);
        }
        EXPECT_EQ(mapKeys(), before);
    }
}

TEST_F(SkyModeTest, AnEditorSessionMakesASkyWhoseCodeWinsInANewProcess) {
    const engine::SettingsStore::Values before = mapKeys();
    launch({"--editor"});
    ASSERT_NE(screen(), nullptr);
    makeSky();
    scramble();
    startTestPlay();
    dragRings(editorAnswer());
    GameOver* result = pressDone();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(UserData::getInstance()->getStar(), 3);
    tap(resultButton(0));
    settle();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->status()->getString(), "Solved with 3 stars: ready to share");

    tool(EditorTool::Share);
    const std::string code = screen()->editor().code();
    ASSERT_FALSE(code.empty());
    // This build names no page: the code itself goes to the clipboard.
    EXPECT_EQ(dynamic_cast<engine::MemoryClipboard*>(engine::Clipboard::getInstance())->text(), code);
    EXPECT_EQ(screen()->status()->getString(), "Code copied: paste it after #sky= or --sky");
    // From an empty editor to a code to share, for three rings, two links, three stars and three hidden stars.
    RecordProperty("taps_to_a_shared_code", taps_);
    EXPECT_EQ(taps_, 26);

    // A friend opens the code.
    restart();
    launch({"--sky", code});
    EXPECT_EQ(autoplay(), 0);
    EXPECT_EQ(skies::skyBestStars(skies::sharedSkyKey(code)), 3);
    EXPECT_EQ(mapKeys(), before);
}

TEST_F(SkyModeTest, EveryWayOutOfATestPlayGoesBackToTheEditor) {
    launch({"--editor"});
    makeSky();
    scramble();
    const std::vector<engine::Vec2> answer = editorAnswer();
    for (WayOut way :
         {WayOut::PauseQuit, WayOut::BackKey, WayOut::Next, WayOut::Retry, WayOut::Quit, WayOut::ResultBackKey}) {
        SCOPED_TRACE(nameOf(way));
        startTestPlay();
        leave(way, answer);
        settle();
        ASSERT_NE(screen(), nullptr);
        // The draft is where it was: the next way plays it again.
        EXPECT_EQ(screen()->editor().draft().rings.size(), 3u);
    }
}

TEST_F(SkyModeTest, ARefusedCodeOrDateOrASecondStartRefusesTheOptionInOneLine) {
    std::string damaged = kCode;
    damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--sky", damaged}, "--sky: the code is refused: damaged sky code: its checksum does not match"},
        {{"--sky", "not a code"}, "--sky: the code is refused: not a sky code: character 4 is a space"},
        {{"--sky", ""}, "--sky: the code is refused: empty sky code"},
        {{"--daily", "2026-02-30"}, "--daily wants a date that exists, as YYYY-MM-DD, not \"2026-02-30\""},
        {{"--daily=14/03/2026"}, "--daily wants a date that exists, as YYYY-MM-DD, not \"14/03/2026\""},
        // Each names the option and its value, escaped.
        {{"--daily", ""}, "--daily wants DATE or no value, not \"\""},
        {{"--daily", "-1"}, "--daily wants a date that exists, as YYYY-MM-DD, not \"-1\""},
        {{"--daily", "2026-03-1\x1b[2J"}, "--daily wants a date that exists, as YYYY-MM-DD, not \"2026-03-1\\x1B[2J\""},
        {{"--sky", "--data-dir", "D"}, "--sky needs a value (CODE), not the option \"--data-dir\""},
        {{"--sky", kCode, "--editor"}, "--editor cannot go with --sky: the game starts in one place"},
        {{"--daily", "--sky", kCode}, "--sky cannot go with --daily: the game starts in one place"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(line);
        restart();
        std::string error;
        EXPECT_FALSE(readOptions(args, error));
        EXPECT_EQ(error, line);
        // A page starts without its refused options: none of them, also one
        // taken before the refusal, says where.
        run().launch(game_);
        run().step(1);
        EXPECT_NE(find<HomePage>(), nullptr);
    }
}

TEST_F(SkyModeTest, ADayTheClockGivesWithNoSkyFailsTheStartAndNeverPlaysTheMap) {
    struct Case {
        engine::LocalDate clock;
        bool clockSays;
        std::string line;
    };
    const Case cases[] = {
        {{10000, 1, 1}, true, "There is no sky for today: the device's clock says 10000-01-01"},
        {{0, 6, 1}, true, "There is no sky for today: the device's clock says 0000-06-01"},
        {{}, false, "There is no sky for today: the device's clock gives no date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        restart();
        start::setTodaySource([&c](engine::LocalDate& today) {
            today = c.clock;
            return c.clockSays;
        });
        engine::ShellOptions options;
        std::string error;
        const engine::AppDescription app = gameDescription();
        EXPECT_FALSE(engine::parseShellOptions({"--headless", "--autoplay", "--daily"}, app, options, error));
        EXPECT_EQ(error, c.line);
        // A start failure in one line, not a bad option: the program exits 1 before it touches the data directory.
        EXPECT_TRUE(options.cannotStart);
        EXPECT_EQ(engine::refuseOptions(options, error, "nolva_sky", app), 1);
        // A page says it and starts on the home page, as without its address's options.
        run().launch(app);
        run().step(1);
        EXPECT_NE(find<HomePage>(), nullptr);
    }
    // A day that has a sky starts in it, from the clock given.
    restart();
    start::setTodaySource([](engine::LocalDate& today) {
        today = {2026, 3, 14};
        return true;
    });
    launch({"--daily"});
    ASSERT_NE(find<GameScene>(), nullptr);
    EXPECT_EQ(title(find<GameScene>()), "2026-03-14");
    start::setTodaySource(nullptr);
}

TEST(SkyShareText, CarriesTheSkysAddressOrTheWebLinkAndTheCode) {
    const std::string text =
        "Zoze stars in the sky, find the beautiful constellation by your finger. Get this unique game for free!";
    EXPECT_EQ(skyShareText("ABC", "https://play.example/nolva/", "https://nolva.example/sky"),
              text + " https://play.example/nolva/#sky=ABC");
    EXPECT_EQ(skyShareText("ABC", "", "https://nolva.example/sky"), text + " https://nolva.example/sky ABC");
    // This build names no page.
    EXPECT_EQ(skyAddress("ABC"), "");
    EXPECT_EQ(skyShareText("ABC"), resultShareText() + " ABC");
}

TEST(SkyProgress, KeepsTheBestStarsUnderKeysOfItsOwn) {
    engine::SettingsStore::setInstance(nullptr);
    // Stable on every build: the hash is of the code's bytes.
    EXPECT_EQ(skies::sharedSkyKey("abc"), "SkyBest:1a47e90b");
    EXPECT_NE(skies::sharedSkyKey(kCode), skies::sharedSkyKey(kCode + "A"));
    EXPECT_EQ(skies::dailySkyKey({2026, 3, 4}), "SkyDaily:2026-03-04");

    const std::string key = skies::sharedSkyKey(kCode);
    EXPECT_EQ(skies::skyBestStars(key), 0);
    skies::keepSkyBest(key, 2);
    skies::keepSkyBest(key, 1);
    EXPECT_EQ(skies::skyBestStars(key), 2);
    skies::keepSkyBest(key, 7);
    EXPECT_EQ(skies::skyBestStars(key), 3);
    // A tampered value reads within 0..3.
    engine::SettingsStore::getInstance()->setIntegerForKey(key, -40);
    EXPECT_EQ(skies::skyBestStars(key), 0);
    engine::SettingsStore::setInstance(nullptr);
}

}  // namespace
