// Every screen a player meets, settled after its fades and animations: its
// labels stay apart, inside the window and off the text baked into images.
// Walked at the design height of a 9:16 phone and at the shortest (3:4) and
// tallest (9:21) views the shells show.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/game_over.h"
#include "engine/label.h"
#include "game/game_layer.h"
#include "game/game_scene.h"
#include "home/home_page.h"
#include "map/level_map.h"
#include "screen_fixture.h"
#include "text_layout.h"

namespace {

using Keys = std::vector<std::pair<std::string, int>>;

// Stars saved on every level spot below `spot`, unlock mark at `spot`.
Keys progressTo(int spot, int starsEach = 3) {
    Keys keys{{"LastLevel", spot}};
    // Spots divisible by 11 get no stars. For spot 11 that leaves spots 1 to 10: 20 stars at two
    // each, 30 at three each.
    for (int s = 1; s < spot; ++s)
        if (s % 11 != 0) keys.emplace_back("levelStar" + std::to_string(s), starsEach);
    return keys;
}

// Runs each test once for every design height, which is the test parameter. A check measures
// whatever the running scene shows at that moment, so a test shows a screen, lets it settle and
// only then calls expectClear.
class TextLayoutTest : public ScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // 640 pixels wide at content scale 2: the design height is half the frame height.
        options_.frameHeight = 2 * GetParam();
        // The base builds the runner from options_, so the frame height has to be set by now: a
        // parameter of 568 gives 1136 pixels.
        ScreenTest::SetUp();
        baked_ = text_layout::readBakedBoxes(std::string(SKY_ASSET_ROOT) + "/text_boxes.txt");
        // A file that cannot be opened reads as an empty list, and the checks against baked text
        // would then pass with nothing to compare.
        ASSERT_FALSE(baked_.empty());
    }

    // A fresh engine and store holding `keys`.
    void restart(const Keys& keys) {
        // SetUp applies the same design height again. Seeding comes last because the keys must go
        // into the new store, and node pointers from before the restart must not be used after it.
        TearDown();
        SetUp();
        seed(keys);
    }

    void settle(float seconds = 3.0f) { run().stepSeconds(seconds); }

    void expectClear() { text_layout::expectTextsClear(running(), baked_); }

    // A gem count ends on its icon's centre; the icon keeps that half clear.
    void expectGemCountReadable() {
        // Both are searched for in the whole running scene, and a later match replaces an earlier
        // one. The icon is known by its image, the count by its anchor at the middle of its right
        // edge.
        engine::Sprite* icon = nullptr;
        engine::Label* count = nullptr;
        const std::function<void(engine::Node*)> look = [&](engine::Node* node) {
            if (!node->isVisible()) return;
            if (usesImage(node, "map_btn_gem.png")) icon = dynamic_cast<engine::Sprite*>(node);
            auto* label = dynamic_cast<engine::Label*>(node);
            if (label && label->getAnchorPoint() == engine::Vec2(1, 0.5f)) count = label;
            for (engine::Node* child : node->getChildren()) look(child);
        };
        look(running());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(count, nullptr);
        const engine::Size size = count->getContentSize();
        // The strongest pixel under the count must stay below a tenth of full opacity: an alpha of
        // 25 of 255 passes, 26 fails. inkUnder gives 1 for an image it cannot load, so that fails
        // too.
        EXPECT_LT(
            text_layout::inkUnder(icon, text_layout::windowRect(count, engine::Rect(0, 0, size.width, size.height))),
            0.1f);
    }

    GameScene* playSpot(int spot) {
        // createScene takes no level, so the spot is put into UserData before the scene is made.
        UserData::getInstance()->setLevel(spot);
        show(GameScene::createScene());
        settle(0.5f);
        return findIn<GameScene>(running());
    }

    std::vector<text_layout::BakedBox> baked_;
};

}  // namespace

TEST_P(TextLayoutTest, HomeAndExitWarning) {
    show(HomePage::createScene());
    settle();
    {
        // The block ends this trace before the second check, so a failure there is reported under
        // the exit warning alone.
        SCOPED_TRACE("home");
        expectClear();
    }
    findIn<HomePage>(running())->showExitWarn();
    settle(1.0f);
    SCOPED_TRACE("exit warning");
    expectClear();
}

TEST_P(TextLayoutTest, MapAndGateDialogs) {
    struct Case {
        const char* name;
        Keys keys;
        int openGate;  // 0: none
    };
    Keys sorry = progressTo(11, 2);  // 20 stars: not enough for the first gate
    Keys great = progressTo(11, 3);  // 30 stars
    Keys late = progressTo(117);
    late.emplace_back("Prize", 12);
    for (const Case& c :
         {Case{"map at the start", {}, 0}, Case{"map at a gate", great, 0}, Case{"map after progress", late, 0},
          Case{"unlock SORRY", sorry, 11}, Case{"unlock GREAT", great, 11}}) {
        SCOPED_TRACE(c.name);
        restart(c.keys);
        show(LevelMap::createScene());
        settle(1.0f);
        // Done before a gate dialog opens, while the map's own icon and count are the ones the
        // search finds.
        expectGemCountReadable();
        if (c.openGate) {
            findIn<LevelMap>(running())->goToGameScene(c.openGate);
            settle(1.0f);
        }
        expectClear();
    }
}

TEST_P(TextLayoutTest, GameSceneAndItsDialogs) {
    struct Case {
        const char* name;
        Keys keys;
        int spot;
        // A plain function pointer is enough because the lambdas below capture nothing, and it can
        // be compared, which is how the loop picks out the answer cases.
        void (*open)(GameScene*, GameLayer*);
    };
    const auto none = [](GameScene*, GameLayer*) {};
    const auto solve = [](GameScene*, GameLayer* field) {
        const std::vector<SBallMove> answer = field->getAnswerRings();
        // Ring k goes to answer k, so the two lists must run in the same order. The rings are only
        // placed; the field gets its frames to respond in the settle that follows.
        for (std::size_t k = 0; k < answer.size(); ++k) field->getRingSprites().at(k)->setPosition(answer[k].position);
    };
    const auto pause = [](GameScene* game, GameLayer*) { game->gamePause(); };
    const auto answer = [](GameScene* game, GameLayer*) { game->gameShare(); };
    Keys big = progressTo(120);
    big.emplace_back("Prize", 12);
    for (const Case& c :
         {Case{"level 1", {}, 1, none}, Case{"a big level", big, 120, none}, Case{"done shown", {}, 1, solve},
          Case{"done shown, big level", big, 120, solve}, Case{"pause", {}, 1, pause},
          Case{"answer without gems", {}, 1, answer}, Case{"answer with gems", {{"Prize", 7}}, 1, answer},
          Case{"answer with many gems", big, 120, answer},
          Case{"answer after purchase", {{"Prize", 2}, {"GemsTip1", 1}}, 1, answer}}) {
        SCOPED_TRACE(c.name);
        restart(c.keys);
        GameScene* game = playSpot(c.spot);
        ASSERT_NE(game, nullptr);
        c.open(game, dynamic_cast<GameLayer*>(game->getChildByTag(1000)));
        settle(1.0f);
        expectClear();
        // Only the cases that open the answer dialog are checked for a gem count; the helper would
        // fail on a screen without one.
        if (c.open == answer) expectGemCountReadable();
    }
}

TEST_P(TextLayoutTest, ResultScreens) {
    for (int stars = 0; stars <= 3; ++stars) {
        for (bool gem : {false, true}) {
            // The gem is tried only with three stars, which makes five screens: 0, 1, 2 and 3
            // stars, and 3 with the gem.
            if (gem && stars < 3) continue;
            SCOPED_TRACE(std::to_string(stars) + (gem ? " stars and the gem" : " stars"));
            restart({});
            UserData* data = UserData::getInstance();
            data->setLevel(13);
            data->setStar(stars);
            data->setDiamondShow(gem);
            show(GameOver::createScene());
            settle();
            expectClear();
            // The title's text lies clear of the laurel beneath it.
            text_layout::Collector texts(baked_);
            texts.walk(running());
            // rfind with position 0 can match only at the start of the name, so this finds the
            // first image whose name begins with over_title_.
            const auto title =
                std::find_if(texts.images.begin(), texts.images.end(),
                             [](const text_layout::TextBox& t) { return t.image.rfind("over_title_", 0) == 0; });
            ASSERT_NE(title, texts.images.end());
            // Relies on the row being the second child of GameOver and the laurel the first child
            // of the row. The image check below stops the test if that order changes, before
            // another sprite is measured.
            engine::Node* row = findIn<GameOver>(running())->getChildren().at(1);
            auto* flower = dynamic_cast<engine::Sprite*>(row->getChildren().front());
            ASSERT_TRUE(usesImage(flower, "over_flower.png"));
            // expectClear cannot notice this overlap: it compares labels with labels and with
            // baked text, while title and laurel are both images.
            EXPECT_LT(text_layout::inkUnder(flower, title->rect), 0.1f);
        }
    }
}

// With a width of 320 units, 568 is 9:16, 427 is 3:4 and 747 is 9:21, each rounded to a whole
// unit.
INSTANTIATE_TEST_SUITE_P(DesignHeights, TextLayoutTest, ::testing::Values(568, 427, 747),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them to be unique; 568 becomes H568.
                             return std::string("H").append(std::to_string(info.param));
                         });
