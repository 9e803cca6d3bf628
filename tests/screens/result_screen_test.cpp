// The result screen: pictures and animation by stars, the gem, sounds,
// mission reports and where its buttons lead.
#include <algorithm>

#include "dialogs/game_over.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "game/game_scene.h"
#include "map/level_map.h"
#include "screen_fixture.h"

namespace {

// Opens the result screen the way a finished play does, through UserData: level, stars and gem are
// stored first, and then the scene is created. Callers check the returned pointer, which is null
// when the running scene holds no GameOver.
class ResultTest : public ScreenTest {
protected:
    // The result of a play of `finished` with `stars`, `gem` telling whether it won the gem.
    GameOver* open(int finished, int stars, bool gem) {
        UserData* data = UserData::getInstance();
        // The stored level is already the one after the play. For finished = 12 it holds 13, yet
        // the reports must still name the finished spot, as "Lv.11".
        data->setLevel(finished + 1);
        data->setStar(stars);
        data->setDiamondShow(gem);
        show(GameOver::createScene());
        return findIn<GameOver>(running());
    }
};

}  // namespace

TEST_F(ResultTest, PicturesSoundsAndReportsFollowTheStars) {
    struct Case {
        int stars;
        bool gem;
        const char* background;
        const char* title;
        std::size_t rowChildren;
        std::vector<std::string> sounds;
        const char* perfectReport;
    };
    const std::vector<Case> cases{
        {0, false, "over_bg.jpg", "over_title_1.png", 10, {}, "missionFailed STAR:0"},
        {2,
         false,
         "over_bg.jpg",
         "over_title_3.png",
         10,
         {"sfx_win_star_1.mp3", "sfx_win_star_2.mp3"},
         "missionFailed STAR:2"},
        {3,
         false,
         "over_perfect_bg.jpg",
         "over_title_4.png",
         10,
         {"sfx_win_star_1.mp3", "sfx_win_star_2.mp3", "sfx_win_star_3.mp3"},
         "missionCompleted "},
        {3,
         true,
         "over_perfect_bg.jpg",
         "over_title_4.png",
         13,
         {"sfx_win_star_1.mp3", "sfx_win_star_2.mp3", "sfx_win_star_3.mp3", "sfx_over_gem.mp3"},
         "missionCompleted "},
    };
    for (const Case& c : cases) {
        // Stars and gem share one trace number: 30 is three stars without the gem, 31 the same
        // with it.
        SCOPED_TRACE(c.stars * 10 + c.gem);
        // Each case gets a new runner, so sounds and reports of the case before can't add to the
        // exact counts below. On the first pass this drops the set-up that the test framework has
        // just made.
        TearDown();
        SetUp();
        GameOver* result = open(12, c.stars, c.gem);
        ASSERT_NE(result, nullptr);
        const auto& children = result->getChildren();
        // Later lines index children 0 to 2, so a wrong count has to stop the test here.
        ASSERT_EQ(children.size(), 4u);
        EXPECT_TRUE(usesImage(children[0], c.background));
        EXPECT_TRUE(usesImage(children[2], c.title));
        engine::Node* row = children[1];
        // Winning the gem adds three children to the row, 13 instead of 10.
        EXPECT_EQ(row->getChildrenCount(), c.rowChildren);
        const engine::Size w = engine::Director::getInstance()->getWinSize();
        EXPECT_EQ(row->getPosition(), engine::Vec2(w.width / 2 - 37, w.height - 170));

        // Stars light at 1.0, 1.3 and 1.6 s; the gem at 1.9 s.
        run().stepSeconds(1.2f);
        // At about 1.2 s only the first star has lit, so one sound is due, or none when the play
        // won no stars.
        EXPECT_EQ(run().audio().effectsPlayed().size(), std::min<std::size_t>(c.sounds.size(), 1));
        // This brings the time to about 3.2 s, well past the gem, so the whole list must have
        // played, in order.
        run().stepSeconds(2.0f);
        EXPECT_EQ(run().audio().effectsPlayed(), c.sounds);
        expectPlainEffects();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row->getChildByTag(i)->isVisible(), i < c.stars);
            EXPECT_EQ(row->getChildByTag(i)->getOpacity(), 255);
        }

        // Spot 12 is level 11.
        ASSERT_EQ(reports_.reports.size(), 2u);
        // The first report says completed even for no stars; the second, with the "PLv." name,
        // completes just for three.
        EXPECT_EQ(reports_.reports[0].kind, "missionCompleted");
        EXPECT_EQ(reports_.reports[0].name, "Lv.11");
        EXPECT_EQ(reports_.reports[1].name, "PLv.11");
        // Kind and detail are joined with a space, so an empty detail leaves the trailing space
        // seen in "missionCompleted ".
        EXPECT_EQ(reports_.reports[1].kind + " " + reports_.reports[1].detail, c.perfectReport);
    }
}

TEST_F(ResultTest, SoundOffKeepsTheAnimationSilent) {
    // The switch is set before the screen opens, and three stars with the gem would otherwise play
    // four sounds.
    UserData::getInstance()->setSound(false);
    GameOver* result = open(1, 3, true);
    ASSERT_NE(result, nullptr);
    run().stepSeconds(3.0f);
    EXPECT_TRUE(run().audio().effectsPlayed().empty());
    // The third star at full opacity shows that the animation still ran its course without sound.
    EXPECT_EQ(result->getChildren()[1]->getChildByTag(2)->getOpacity(), 255);
}

TEST_F(ResultTest, ButtonsLeadOnToTheRightScreen) {
    struct Case {
        const char* name;
        int finished;
        int button;  // next, retry, share, quit
        bool toGame;
        int levelAfter;
    };
    // open() stores finished + 1, so "next" keeps that level and "retry" steps it back: after spot
    // 4 they leave 5 and 4. Level 11 is a gate and 121 lies past the last spot, so there "next"
    // leads to the map instead of a game.
    for (const Case& c : {Case{"next", 4, 0, true, 5}, Case{"next before a gate", 10, 0, false, 11},
                          Case{"next after the last spot", 120, 0, false, 121}, Case{"retry", 4, 1, true, 4},
                          Case{"quit", 4, 3, false, 5}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameOver* result = open(c.finished, 3, false);
        ASSERT_NE(result, nullptr);
        auto* menu = findIn<engine::Menu>(result);
        ASSERT_NE(menu, nullptr);
        auto* button = dynamic_cast<engine::MenuItem*>(menu->getChildren()[static_cast<std::size_t>(c.button)]);
        ASSERT_NE(button, nullptr);
        run().tap(button->getPosition());
        engine::Scene* next = nextScene();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(findIn<GameScene>(next) != nullptr, c.toGame);
        EXPECT_EQ(findIn<LevelMap>(next) != nullptr, !c.toGame);
        EXPECT_EQ(UserData::getInstance()->getLevel(), c.levelAfter);
    }
    // Share stays on the screen; the back key goes to the map.
    TearDown();
    SetUp();
    GameOver* result = open(4, 3, false);
    ASSERT_NE(result, nullptr);
    auto* share = dynamic_cast<engine::MenuItem*>(findIn<engine::Menu>(result)->getChildren()[2]);
    run().tap(share->getPosition());
    // Null here means that no fade has started, so the back key below still reaches the same
    // result screen.
    EXPECT_EQ(nextScene(), nullptr);
    run().keyRelease(engine::KEY_BACK);
    engine::Scene* next = nextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(findIn<LevelMap>(next), nullptr);
}
