// The editor's screen driven by the headless runner with the recording back
// ends: a sky made tap by tap to its code, each gesture and key, the layout
// on short and tall windows, the links drawn as in play, and a draft that
// survives a restart.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/share_text.h"
#include "editor_gestures.h"
#include "editor_skies.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/graphics.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "headless_runner.h"
#include "level_rules/level_rules.h"
#include "level_rules/level_text.h"
#include "sky_codes/sky_code.h"
#include "sky_editor/editor_canvas.h"
#include "sky_editor/editor_draft_store.h"
#include "sky_editor/editor_grid.h"
#include "sky_editor/editor_keys.h"
#include "sky_editor/sky_editor_layer.h"
#include "support/temp_folder.h"

using skies::EditorTool;
using skies::Piece;
using skies::PieceKind;

namespace {

class EditorScreenTest : public ::testing::Test, protected EditorGestures {
protected:
    void SetUp() override { start(1136); }

    void TearDown() override {
        runner_.reset();
        folder_.reset();
    }

    /// A new process on a window `pixelHeight` pixels high (640 wide), with an empty store in memory, or the SQLite
    /// store in `dataDir`.
    void start(int pixelHeight, const std::string& dataDir = "") {
        runner_.reset();
        engine::HeadlessOptions options;
        options.frameHeight = pixelHeight;
        options.dataDir = dataDir;
        runner_ = std::make_unique<engine::HeadlessRunner>(options);
        runner_->initEngineOnly();
        engine::FileUtils::getInstance()->addSearchPath("gfx");
        editor_ = skies::openSavedSkyEditor();
        engine::Director::getInstance()->runWithScene(skies::SkyEditorLayer::createScene(editor_, hooks()));
        run().step(1);
    }

    /// A folder of its own for a store on disk, removed after the test.
    const std::string& dataDir() {
        if (!folder_) folder_ = std::make_unique<test_support::TempFolder>();
        return folder_->path();
    }

    skies::SkyEditorHooks hooks() {
        skies::SkyEditorHooks h;
        h.testPlay = [this](const LevelTables& tables, int level, skies::PlayEndedFn ended) {
            played_ = tables;
            playedLevel_ = level;
            ended_ = std::move(ended);
        };
        h.share = [this](const std::string& code, const std::string& link) {
            shared_.push_back({code, link});
            return std::string("Shared");
        };
        h.leave = [this] { ++left_; };
        return h;
    }

    engine::HeadlessRunner& run() override { return *runner_; }
    const skies::EditorDraft& draft() const { return editor_->draft(); }
    std::string status() const { return screen()->status()->getString(); }

    static engine::Vec2 level(const engine::Vec2& p) { return screenToLevel(p, editor_skies::kWindow); }
    static std::vector<engine::Vec2> levels(const std::vector<engine::Vec2>& points) {
        std::vector<engine::Vec2> out;
        for (const engine::Vec2& p : points) out.push_back(level(p));
        return out;
    }

    /// Dashes drawn with `file` in the last frame.
    int dashesDrawnWith(const char* file) {
        const engine::TextureId id =
            engine::Director::getInstance()->getTextureCache()->getTextureForKey(file)->getId();
        run().graphics().clear();
        run().step(1);
        int dashes = 0;
        engine::TextureId bound = 0;
        for (const auto& call : run().graphics().calls()) {
            if (call.op == "bindTexture") bound = call.texture;
            if (call.op == "drawArrays" && call.primitive == engine::Primitive::TriangleStrip && bound == id) ++dashes;
        }
        return dashes;
    }

    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::shared_ptr<skies::SkyEditor> editor_;
    std::optional<LevelTables> played_;
    int playedLevel_ = 0;
    skies::PlayEndedFn ended_;
    std::vector<std::pair<std::string, std::string>> shared_;
    int left_ = 0;
    std::unique_ptr<test_support::TempFolder> folder_;
};

bool usesImage(engine::Node* node, const char* file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() &&
           sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(file);
}

// How many dashes the play field draws for a link of `length` design units.
int dashesFor(float length) { return static_cast<int>((length + 4 + 5) / 9); }

}  // namespace

TEST_F(EditorScreenTest, ASkyMadeTapByTapIsSolvedAndSharedByItsCode) {
    makeSky();
    EXPECT_EQ(draft().rings, levels(editor_skies::kAnswer));
    EXPECT_EQ(draft().links, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(draft().stars, levels(editor_skies::kStars));
    EXPECT_EQ(draft().hidden, levels(editor_skies::kHidden));
    EXPECT_EQ(status(), "Move the rings away until no star is lit");
    scramble();
    EXPECT_EQ(draft().rings, levels(editor_skies::kStarts));
    EXPECT_EQ(status(), "Test it, and solve it with 3 stars to share it");

    tool(EditorTool::Test);
    ASSERT_TRUE(played_);
    const std::vector<SBallMove> rings = played_->rings(playedLevel_);
    ASSERT_EQ(rings.size(), 3u);
    for (size_t k = 0; k < rings.size(); ++k) EXPECT_EQ(rings[k].position, editor_skies::kStarts[k]);
    EXPECT_EQ(rings[0].links, (std::vector<int>{1001}));
    EXPECT_EQ(rings[1].links, (std::vector<int>{1002}));
    EXPECT_EQ(played_->stars(playedLevel_), editor_skies::kStars);
    EXPECT_EQ(played_->hiddenStars(playedLevel_), editor_skies::kHidden);

    // The play, as the game scene will report it: three rings dragged home and the done button.
    taps_ += 4;
    ended_({true, editor_skies::kAnswer, win(), 3});
    run().step(1);
    EXPECT_EQ(status(), "Solved with 3 stars: ready to share");

    tool(EditorTool::Share);
    ASSERT_EQ(shared_.size(), 1u);
    const auto& [code, link] = shared_.front();
    EXPECT_EQ(link, skyAddress(code));
    EXPECT_EQ(status(), "Shared");
    const skies::SkyDecoding decoded = skies::decodeSkyCode(code);
    ASSERT_TRUE(decoded.ok) << decoded.reason;
    EXPECT_EQ(decoded.draft.starts, levels(editor_skies::kStarts));
    EXPECT_EQ(decoded.draft.answer, levels(editor_skies::kAnswer));
    EXPECT_EQ(decoded.draft.stars, levels(editor_skies::kStars));
    EXPECT_EQ(decoded.draft.hidden, levels(editor_skies::kHidden));

    // The goal: from an empty editor to a link to share, for a sky of three rings, three stars and two links.
    RecordProperty("taps_to_a_shared_link", taps_);
    EXPECT_EQ(taps_, 25);
}

TEST_F(EditorScreenTest, APlayThatEndsAfterTheScreenIsGoneReachesTheNextOne) {
    makeSky();
    scramble();
    tool(EditorTool::Test);
    ASSERT_TRUE(ended_);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    run().step(2);
    ended_({true, editor_skies::kAnswer, win(), 2});
    EXPECT_EQ(editor_->nextStep(), "Solved with 2 of 3 stars: find all 3 hidden stars to share it");
    engine::Director::getInstance()->replaceScene(skies::SkyEditorLayer::createScene(editor_, hooks()));
    run().step(2);
    EXPECT_EQ(status(), "Solved with 2 of 3 stars: find all 3 hidden stars to share it");
    tool(EditorTool::Share);
    EXPECT_TRUE(shared_.empty());
    EXPECT_EQ(status(), "Solve the sky with 3 stars to share it");
}

TEST_F(EditorScreenTest, EachModeDoesWhatItsToolSays) {
    makeSky();
    // A drag moves a piece whatever the mode, by the finger's travel; it lands on the step.
    tool(EditorTool::Delete);
    drag(on(editor_skies::kStars[0]) + engine::Vec2(3, 0), on({120.013f, 240}) + engine::Vec2(3, 0));
    EXPECT_EQ(draft().stars[0], skies::onGrid(level({120.013f, 240})));
    EXPECT_EQ(draft().stars.size(), 3u);
    // A tap deletes.
    tap(on(editor_skies::kHidden[2]));
    EXPECT_EQ(draft().hidden, levels({editor_skies::kHidden[0], editor_skies::kHidden[1]}));
    // In the link mode a tap on empty sky lets the chosen ring go; a ring tapped twice is let go too.
    tool(EditorTool::Link);
    tap(on(editor_skies::kAnswer[0]));
    EXPECT_EQ(screen()->chosen(), (Piece{PieceKind::Ring, 0}));
    tap(on({160, 380}));
    EXPECT_EQ(screen()->chosen(), std::nullopt);
    tap(on(editor_skies::kAnswer[2]));
    tap(on(editor_skies::kAnswer[2]));
    EXPECT_EQ(screen()->chosen(), std::nullopt);
    // Rings joined already are parted.
    tap(on(editor_skies::kAnswer[1]));
    tap(on(editor_skies::kAnswer[2]));
    EXPECT_EQ(draft().links, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A touch on empty sky in the ring mode places one where the finger lifts.
    tool(EditorTool::Ring);
    drag(on({200, 150}), on({220, 160}));
    EXPECT_EQ(draft().rings.back(), level({220, 160}));
    EXPECT_EQ(screen()->chosen(), (Piece{PieceKind::Ring, 3}));
    // A refused place says why and changes nothing.
    tool(EditorTool::Hidden);
    tap(on({200, 390}));
    tap(on({250, 390}));
    EXPECT_EQ(draft().hidden.size(), 3u);
    EXPECT_EQ(status(), "A sky holds 3 hidden stars");
    EXPECT_EQ(screen()->status()->getColor(), engine::Color3B(211, 255, 91));
    tool(EditorTool::Undo);
    EXPECT_EQ(draft().hidden.size(), 2u);
    EXPECT_NE(status(), "A sky holds 3 hidden stars");
}

TEST_F(EditorScreenTest, KeysDeleteUndoTestAndLeave) {
    makeSky();
    const skies::EditorDraft made = draft();
    // The piece placed last is chosen: Delete takes it away, Backspace too.
    run().keyRelease(skies::kEditorKeyDelete);
    EXPECT_EQ(draft().hidden.size(), 2u);
    tap(on(editor_skies::kStars[1]));
    run().keyRelease(skies::kEditorKeyBackspace);
    EXPECT_EQ(draft().stars, levels({editor_skies::kStars[0], editor_skies::kStars[2]}));
    // With nothing chosen, Delete takes the delete tool.
    run().keyRelease(skies::kEditorKeyDelete);
    EXPECT_EQ(screen()->mode(), EditorTool::Delete);
    run().keyRelease(skies::kEditorKeyU);
    run().keyRelease(skies::kEditorKeyUndoChord);
    EXPECT_EQ(draft(), made);
    run().keyRelease(skies::kEditorKeyT);
    EXPECT_TRUE(played_);
    EXPECT_EQ(left_, 0);
    run().keyRelease(engine::KEY_BACK);
    EXPECT_EQ(left_, 1);
    run().keyRelease(engine::KEY_SPACE);  // not the editor's
    EXPECT_EQ(draft(), made);
}

TEST_F(EditorScreenTest, WhatCannotBeDoneYetSaysWhy) {
    tool(EditorTool::Test);
    EXPECT_FALSE(played_);
    EXPECT_EQ(status(), "Place a star and a ring before a test");
    tool(EditorTool::Undo);
    EXPECT_EQ(status(), "Nothing to undo");
    tool(EditorTool::Share);
    EXPECT_EQ(status(), "Solve the sky with 3 stars to share it");
    // Without the hooks a shell has not given yet.
    makeSky();
    engine::Director::getInstance()->replaceScene(skies::SkyEditorLayer::createScene(editor_, {}));
    run().step(2);
    tool(EditorTool::Test);
    EXPECT_EQ(status(), "A test play is not available here");
    run().keyRelease(engine::KEY_BACK);  // no leave hook: nothing happens
}

TEST_F(EditorScreenTest, TheLinksAreDrawnAsInPlayAndFollowADraggedRing) {
    makeSky();
    const float ab = editor_skies::kAnswer[0].distance(editor_skies::kAnswer[1]);
    EXPECT_EQ(dashesDrawnWith("line_white.png"), 2 * dashesFor(ab));
    // Ring C held 100 units further right: the link B-C grows while the finger is down.
    const engine::Vec2 c = on(editor_skies::kAnswer[2]), held = c + engine::Vec2(0, -100);
    run().touchDown(c);
    run().touchMove(held);
    EXPECT_EQ(dashesDrawnWith("line_white.png"),
              dashesFor(ab) + dashesFor(on(editor_skies::kAnswer[1]).distance(held)));
    run().touchUp(held);
    run().step(1);
    EXPECT_EQ(draft().rings[2], screenToLevel(held, win()));
    // The sky's frame is drawn as well.
    EXPECT_GT(dashesDrawnWith("line_grey.png"), 100);
}

TEST_F(EditorScreenTest, PiecesShowLitWhereTheRingsLightThem) {
    makeSky();
    const skies::EditorCanvas* canvas = screen()->canvas();
    // Rings where they solve the sky light every star: the bright images show, as in play.
    for (engine::Sprite* star : canvas->sprites(PieceKind::Star)) {
        EXPECT_EQ(star->getOpacity(), 0);
        EXPECT_TRUE(usesImage(star->getChildren().at(0), "game_dot_on.png"));
    }
    for (engine::Sprite* star : canvas->sprites(PieceKind::Hidden)) EXPECT_EQ(star->getOpacity(), 128);
    scramble();
    for (PieceKind kind : {PieceKind::Star, PieceKind::Hidden}) {
        for (engine::Sprite* star : canvas->sprites(kind)) {
            EXPECT_EQ(star->getOpacity(), 255);
            EXPECT_EQ(star->getChildrenCount(), 0u) << "neither lit nor chosen";
        }
    }
}

TEST_F(EditorScreenTest, TheLayoutFitsShortAndTallWindows) {
    for (int pixels : {854, 1136, 1494}) {
        start(pixels);
        SCOPED_TRACE(win().height);
        makeSky();
        // A long verdict, in two lines under the tool bar.
        editor_->playEnded({true, {{1, 1}, {2, 2}, {3, 3}}, win(), 2});
        run().step(1);
        engine::Label* line = screen()->status();
        const float skyTop = levelToScreen({0, static_cast<float>(level_rules::kSkyMinY)}, win()).y;
        ASSERT_GT(line->getContentSize().width, 0);
        EXPECT_LE(line->getContentSize().width, 320);
        EXPECT_GT(line->getContentSize().height, 20) << "two lines";
        EXPECT_GE(line->getPositionY() - line->getContentSize().height, skyTop) << status();
        for (int k = 0; k < skies::kEditorToolCount; ++k) {
            const engine::Rect box = screen()->toolBar()->button(static_cast<EditorTool>(k))->rect();
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), 320);
            EXPECT_LE(box.getMaxY(), win().height);
            EXPECT_GE(box.getMinY(), line->getPositionY());
            if (k > 0) {
                EXPECT_GE(box.getMinX(), screen()->toolBar()->button(static_cast<EditorTool>(k - 1))->rect().getMaxX());
            }
        }
    }
}

TEST_F(EditorScreenTest, TheDraftSurvivesARestart) {
    start(1136, dataDir());
    makeSky();
    scramble();
    const skies::EditorDraft made = draft();
    start(1136, dataDir());
    EXPECT_EQ(draft(), made);
    ASSERT_EQ(screen()->canvas()->sprites(PieceKind::Ring).size(), 3u);
    EXPECT_EQ(screen()->canvas()->sprites(PieceKind::Ring)[2]->getPosition(), editor_skies::kStarts[2]);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("SkyEditorDraft"), skies::editorDraftText(made));
}
