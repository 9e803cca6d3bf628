// The editor's rules: where pieces land, the limits, links, deleting, undo,
// what a touch takes, and what a test play ends in.
#include "sky_editor/sky_editor.h"

#include <gtest/gtest.h>

#include "editor_skies.h"
#include "level_rules/level_text.h"
#include "sky_codes/sky_code.h"

using skies::EditorDraft;
using skies::Piece;
using skies::PieceKind;
using skies::PlayEnd;
using skies::SkyEditor;

namespace {

// An ordinary window for the tests where its height plays no part. Tests about scaling to the
// window list other heights of their own.
const engine::Size kWin(320, 568);

using editor_skies::levelOneCode;
using editor_skies::solvedLevelOne;

// Returns a reference into the draft, not a copy, so it holds good only as long as that draft
// lives and its lists stay unchanged. A kind that is neither Ring nor Hidden falls through to the
// stars.
const std::vector<engine::Vec2>& piecesOfKind(const EditorDraft& d, PieceKind kind) {
    return kind == PieceKind::Ring ? d.rings : kind == PieceKind::Hidden ? d.hidden : d.stars;
}

// Eight rings in a row across the sky.
EditorDraft eightRings() {
    // The rings stand at x = 80, 140 and so on to 80 + 60 * 7 = 500, inside the sky's 51 to
    // 583.55, and eight is the most a sky holds.
    EditorDraft d;
    for (int k = 0; k < 8; ++k) d.rings.push_back({80.0f + 60 * k, 400.0f});
    return d;
}

}  // namespace

TEST(SkyEditor, PiecesLandOnTheStepInsideTheSky) {
    struct Case {
        engine::Vec2 at, lands;
    };
    // The expected values sit on steps of 0.05. For example, 100.026 is 0.024 from 100.05 but
    // 0.026 from 100.00, so it goes up, while 200.074 is 0.024 from 200.05 and goes down. Points
    // outside the sky are pulled to its nearest edge, on x and y separately.
    const Case cases[] = {
        {{100.026f, 200.074f}, {100.05f, 200.05f}},  // nearest step
        {{300.0f, 400.0f}, {300.0f, 400.0f}},        // already on it
        {{0.0f, 0.0f}, {51.0f, 152.0f}},             // the sky's low corner
        {{1000.0f, 1000.0f}, {583.55f, 792.0f}},     // its high corner
        {{583.57f, 151.99f}, {583.55f, 152.0f}},     // just past both edges
        {{-1e30f, 1e30f}, {51.0f, 792.0f}},
    };
    for (PieceKind kind : {PieceKind::Star, PieceKind::Ring, PieceKind::Hidden}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " at " << c.at.x << "," << c.at.y);
            SkyEditor editor;
            // The lambda's plain auto return type drops the reference, so it hands back a copy of
            // the list. Its sum check catches a piece that landed in another kind's list: the
            // three sizes together must equal this one list's size.
            const auto pieces = [&] {
                const EditorDraft& d = editor.draft();
                EXPECT_EQ(d.stars.size() + d.rings.size() + d.hidden.size(), piecesOfKind(d, kind).size());
                return piecesOfKind(d, kind);
            };
            ASSERT_EQ(editor.place(kind, c.at), "");
            EXPECT_EQ(pieces(), std::vector{c.lands});
            // Moved there, a piece lands the same way.
            ASSERT_EQ(editor.place(kind, {300, 300}), "");
            // Index 1 is the piece just placed at 300, 300. It ends on the very spot of piece 0,
            // so two pieces of a kind may share a place and the draft still counts as sound.
            ASSERT_EQ(editor.move({kind, 1}, c.at), "");
            EXPECT_EQ(pieces(), (std::vector{c.lands, c.lands}));
            EXPECT_EQ(skies::editorDraftProblem(editor.draft()), "");
        }
    }
}

TEST(SkyEditor, EachKindStopsAtItsLimitAndSaysSo) {
    struct Case {
        PieceKind kind;
        int most;
        const char* reason;
    };
    for (const Case& c : {Case{PieceKind::Star, 20, "A sky holds at most 20 stars"},
                          Case{PieceKind::Ring, 8, "A sky holds at most 8 rings"},
                          Case{PieceKind::Hidden, 3, "A sky holds 3 hidden stars"}}) {
        SCOPED_TRACE(c.reason);
        SkyEditor editor;
        // The places run from x = 60 by 20, at most to 60 + 20 * 19 = 440. They all lie inside the
        // sky, so nothing but the count can cause a refusal.
        for (int k = 0; k < c.most; ++k) ASSERT_EQ(editor.place(c.kind, {60.0f + 20 * k, 300}), "");
        const EditorDraft full = editor.draft();
        const int revision = editor.revision();
        EXPECT_EQ(editor.place(c.kind, {300, 600}), c.reason);
        EXPECT_EQ(editor.draft(), full);
        EXPECT_EQ(editor.revision(), revision);
        // Refused edits take no undo step: undo goes straight back to one piece fewer.
        ASSERT_TRUE(editor.undo());
        // The full sky less the one undone placement: 19 stars, 7 rings or 2 hidden stars. Had the
        // refused placement taken a step, this undo would have left the sky still full.
        EXPECT_EQ(editor.draft().stars.size() + editor.draft().rings.size() + editor.draft().hidden.size(),
                  static_cast<size_t>(c.most - 1));
    }
}

TEST(SkyEditor, LinksJoinTwoDifferentRingsOncePerPair) {
    SkyEditor editor(eightRings());
    EXPECT_EQ(editor.toggleLink(2, 0), "");
    // Asked for as 2, 0, the link is stored as 0, 2, lower index first. That gives a pair one
    // stored form, so the call with the rings the other way round finds it and parts it.
    EXPECT_EQ(editor.draft().links, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(editor.toggleLink(0, 2), "");  // joined: parts them
    EXPECT_TRUE(editor.draft().links.empty());
    EXPECT_EQ(editor.toggleLink(3, 3), "A link joins two different rings");
    // Eight rings have indices 0 to 7, so 8 is the first one past the end.
    EXPECT_EQ(editor.toggleLink(0, 8), "No such piece");
    EXPECT_EQ(editor.toggleLink(-1, 0), "No such piece");
    // Every pair of eight rings is as many links as a sky may hold, and still a draft the store takes.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) ASSERT_EQ(editor.toggleLink(b, a), "");
    // Eight rings make 8 * 7 / 2 = 28 pairs. The count comes out only because the list was empty
    // before the loops: toggling a pair that was already joined would have parted it.
    EXPECT_EQ(editor.draft().links.size(), static_cast<size_t>(skies::kEditorMostLinks));
    EXPECT_EQ(skies::editorDraftProblem(editor.draft()), "");
}

TEST(SkyEditor, DeletingARingTakesItsLinksAndTheLaterRingsMoveDown) {
    EditorDraft d = eightRings();
    d.rings.resize(4);
    // With ring 1 gone, links 0-1 and 1-2 go with it. Old rings 2 and 3 become 1 and 2, so link
    // 2-3 turns into 1-2 and 0-3 into 0-2, in their former order.
    d.links = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    SkyEditor editor(d);
    ASSERT_EQ(editor.remove({PieceKind::Ring, 1}), "");
    EXPECT_EQ(editor.draft().rings, (std::vector<engine::Vec2>{d.rings[0], d.rings[2], d.rings[3]}));
    EXPECT_EQ(editor.draft().links, (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}}));
    EXPECT_EQ(editor.remove({PieceKind::Star, 0}), "No such piece");
    // Three rings are left after the removal, so index 3, good a moment ago, now names nothing.
    EXPECT_EQ(editor.remove({PieceKind::Ring, 3}), "No such piece");
}

TEST(SkyEditor, UndoWalksBackEveryKindOfEditInTurn) {
    SkyEditor editor(editor_skies::levelOne());
    std::vector<EditorDraft> before;
    // The edits run in this order on one editor, and later ones build on earlier ones: toggling 0,
    // 1 parts the link the level starts with, and then ring 0 itself is removed.
    const std::function<std::string()> edits[] = {
        [&] {
            return editor.place(PieceKind::Star, {300, 300});
        },
        [&] {
            return editor.move({PieceKind::Ring, 1}, {400, 500});
        },
        [&] {
            return editor.remove({PieceKind::Hidden, 2});
        },
        [&] { return editor.toggleLink(0, 1); },
        [&] {
            return editor.remove({PieceKind::Ring, 0});
        },
        [&] {
            return editor.place(PieceKind::Ring, {100, 700});
        },
    };
    for (const auto& edit : edits) {
        // Keeps a copy of the draft as it was before the edit, which is what undoing that edit
        // must bring back.
        before.push_back(editor.draft());
        ASSERT_EQ(edit(), "");
    }
    while (!before.empty()) {
        ASSERT_TRUE(editor.canUndo());
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.draft(), before.back()) << before.size();
        before.pop_back();
    }
    // Six edits give six undos. The draft the editor was built with is the floor and is no step of
    // its own.
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.undo());
}

TEST(SkyEditor, UndoKeepsTheLatestStepsOnly) {
    SkyEditor editor;
    for (int k = 0; k < skies::kEditorUndoSteps + 6; ++k)
        ASSERT_EQ(editor.move({PieceKind::Ring, 0}, {}), "No such piece");
    ASSERT_EQ(editor.place(PieceKind::Ring, {100, 400}), "");
    // The x changes by 1 from move to move, so that they count as edits; a move that leaves a
    // piece where it stands takes no step.
    for (int k = 0; k < skies::kEditorUndoSteps + 6; ++k)
        ASSERT_EQ(editor.move({PieceKind::Ring, 0}, {100.0f + k, 300}), "");
    int undone = 0;
    while (editor.undo()) ++undone;
    EXPECT_EQ(undone, skies::kEditorUndoSteps);
    // The placing and the moves make kEditorUndoSteps + 7 edits, so undoing the latest
    // kEditorUndoSteps leaves seven standing: the placing and the moves for k = 0 to 5. The last
    // of those put the ring at 100 + 5 = 105.
    EXPECT_EQ(editor.draft().rings, (std::vector<engine::Vec2>{{105, 300}}));
}

TEST(SkyEditor, AMoveThatLeavesAPieceWhereItStandsTakesNoUndoStep) {
    SkyEditor editor(editor_skies::levelOne());
    const int revision = editor.revision();
    // Offsets of 0.01 and 0.02 are less than half a step of 0.05, so the point snaps back to 379,
    // 391. The call succeeds with an empty reason, yet neither the revision nor the undo list
    // changes.
    EXPECT_EQ(editor.move({PieceKind::Star, 0}, {379.01f, 391.02f}), "");  // the same step
    EXPECT_EQ(editor.revision(), revision);
    EXPECT_FALSE(editor.canUndo());
}

TEST(SkyEditor, ATouchTakesTheNearestStarBeforeARing) {
    EditorDraft d;
    d.rings = {{200, 400}, {260, 400}};
    d.stars = {{210, 400}};
    d.hidden = {{200, 420}};
    const SkyEditor editor(d);
    struct Case {
        engine::Vec2 at;
        bool ringsOnly;
        std::optional<Piece> takes;
    };
    // Rings reach 40 units: 300, 400 is exactly 40 from ring 1 at 260, 400 and still takes it.
    // Stars reach less: 190, 380 is about 28 from the star and gets ring 0 instead, though ring 0
    // would lose to a star within reach. Where both rings cover a point, the nearer centre wins,
    // as at 240, 400, which is 40 from ring 0 and 20 from ring 1.
    const Case cases[] = {
        {{209, 402}, false, Piece{PieceKind::Star, 0}},    // inside ring 0, nearest the star
        {{201, 418}, false, Piece{PieceKind::Hidden, 0}},  // nearer the hidden star
        {{209, 402}, true, Piece{PieceKind::Ring, 0}},     // rings only
        {{190, 380}, false, Piece{PieceKind::Ring, 0}},    // in ring 0, beyond the stars' reach
        {{240, 400}, false, Piece{PieceKind::Ring, 1}},    // nearer ring 1 than ring 0, no star in reach
        {{300, 400}, false, Piece{PieceKind::Ring, 1}},    // ring 1's radius, edge included
        {{300.1f, 400}, false, std::nullopt},              // just beyond it
        {{400, 700}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor.pieceAt(c.at, c.ringsOnly), c.takes) << c.at.x << "," << c.at.y;
    }
}

TEST(SkyEditor, AThreeStarPlayMakesItsRingsTheAnswerAndGivesTheCode) {
    // On any window: the answer is read back into level units whatever height the play had.
    for (const engine::Size win : {engine::Size(320, 427), engine::Size(320, 568), engine::Size(320, 747)}) {
        SCOPED_TRACE(win.height);
        SkyEditor editor(editor_skies::levelOne());
        std::vector<EditorDraft> saved;
        editor.setChangeListener([&](const EditorDraft& d) { saved.push_back(d); });
        ASSERT_EQ(editor.playEnded({true, editor_skies::levelOneAnswerOnScreen(win), win, 3}), "");
        EXPECT_EQ(editor.code(), levelOneCode());
        // The answer holds one position per ring, in ring order and in level units, so the same
        // numbers must come out for the three window heights.
        EXPECT_EQ(editor.draft().answer, (std::vector<engine::Vec2>{{143, 703}, {550, 169}}));
        EXPECT_EQ(editor.nextStep(), "Solved with 3 stars: ready to share");
        // One finished play gives one save, and it already holds the answer.
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.back(), editor.draft());
        EXPECT_FALSE(editor.canUndo()) << "a play is no edit";
        EXPECT_TRUE(skies::decodeSkyCode(editor.code()).ok);
    }
}

TEST(SkyEditor, APlayGivesNoCodeWhenItOrTheSkyFallsShort) {
    const std::vector<engine::Vec2> answer = editor_skies::levelOneAnswerOnScreen(kWin);
    EditorDraft twoHidden = editor_skies::levelOne();
    twoHidden.hidden.pop_back();
    EditorDraft litStart = editor_skies::levelOne();
    // Ring 0 stands right on star 0, so that star is lit before a ring is moved. The reasons count
    // from 1 and call it star 1.
    litStart.rings[0] = litStart.stars[0];
    struct Case {
        const char* name;
        EditorDraft draft;
        PlayEnd end;
        const char* reason;
    };
    // The cases spoil one thing at a time in an otherwise good play. The second gives one position
    // for a sky of two rings; the last puts ring 2 at x = 330, beyond a window 320 wide.
    const Case cases[] = {
        {"two stars",
         editor_skies::levelOne(),
         {true, answer, kWin, 2},
         "Solved with 2 of 3 stars: find all 3 hidden stars to share it"},
        {"another sky's rings",
         editor_skies::levelOne(),
         {true, {answer[0]}, kWin, 3},
         "The play's rings are not this sky's"},
        {"rings left at the start",
         editor_skies::levelOne(),
         {true, {levelToScreen({183.9f, 354.25f}, kWin), levelToScreen({202.6f, 623.35f}, kWin)}, kWin, 3},
         "No code: the answer leaves star 1 unlit"},
        {"two hidden stars", twoHidden, {true, answer, kWin, 3}, "No code: a sky holds 3 hidden stars, this one 2"},
        {"a lit start", litStart, {true, answer, kWin, 3}, "No code: the start already lights star 1"},
        {"a ring left outside the sky",
         editor_skies::levelOne(),
         {true, {answer[0], {330, 100}}, kWin, 3},
         "No code: the answer of ring 2 lies outside the sky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkyEditor editor(c.draft);
        int saves = 0;
        editor.setChangeListener([&](const EditorDraft&) { ++saves; });
        const int revision = editor.revision();
        const std::string reason = editor.playEnded(c.end);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the full reason may go on after the words listed.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_EQ(editor.nextStep(), reason);
        EXPECT_EQ(editor.code(), "");
        EXPECT_EQ(editor.draft(), c.draft);
        EXPECT_EQ(saves, 0);
        // The draft is the same and nothing is saved, but nextStep now gives the verdict, so the
        // revision rises. A refused edit, by contrast, leaves it alone.
        EXPECT_GT(editor.revision(), revision);
        // The next edit clears the verdict.
        ASSERT_EQ(editor.place(PieceKind::Star, {300, 300}), "");
        EXPECT_NE(editor.nextStep(), reason);
    }
}

TEST(SkyEditor, APlayLeftUnfinishedChangesNothing) {
    SkyEditor editor = solvedLevelOne();
    const EditorDraft solved = editor.draft();
    const int revision = editor.revision();
    // The play ended unsolved. The editor answers with a reason, but the earlier answer, its code
    // and the revision stand, unlike after a solved play that falls short.
    EXPECT_NE(editor.playEnded({false, {}, kWin, 0}), "");
    EXPECT_EQ(editor.draft(), solved);
    EXPECT_EQ(editor.code(), levelOneCode());
    EXPECT_EQ(editor.revision(), revision);
}

TEST(SkyEditor, AnEditDropsTheAnswerAndItsUndoBringsThemBack) {
    SkyEditor editor = solvedLevelOne();
    const EditorDraft solved = editor.draft();
    // One unit to the side is enough: the answer was played on the sky as it stood, so a real edit
    // drops it and the code with it.
    ASSERT_EQ(editor.move({PieceKind::Star, 0}, {380, 391}), "");
    EXPECT_TRUE(editor.draft().answer.empty());
    EXPECT_EQ(editor.code(), "");
    ASSERT_TRUE(editor.undo());
    // The undo step holds the whole draft, answer included, so the code is back without a new
    // play.
    EXPECT_EQ(editor.draft(), solved);
    EXPECT_EQ(editor.code(), levelOneCode());
}

TEST(SkyEditor, ASavedAnswerKeepsItsCodeAndAStaleOneIsDropped) {
    const EditorDraft solved = solvedLevelOne().draft();
    // Built from the saved draft alone, the editor gives the same code again with no play in
    // between.
    EXPECT_EQ(SkyEditor(solved).code(), levelOneCode());
    EditorDraft stale = solved;
    // The answer is now the starting places of the rings, which light no star. Loading checks the
    // answer against the sky and drops it alone; the pieces stay.
    stale.answer = stale.rings;  // lights nothing
    const SkyEditor editor(stale);
    EXPECT_EQ(editor.code(), "");
    EXPECT_TRUE(editor.draft().answer.empty());
    EXPECT_EQ(editor.draft().stars, solved.stars);
    // A draft past the limits is not taken at all.
    EditorDraft linkedTwice = solved;
    // 0, 1 and 1, 0 are the same pair, so this is a doubled link. Here the editor starts from an
    // empty draft rather than mending the list.
    linkedTwice.links = {{0, 1}, {1, 0}};
    EXPECT_EQ(SkyEditor(linkedTwice).draft(), EditorDraft{});
}

TEST(SkyEditor, ItsPlayTablesAreWhatItsCodeReadsInto) {
    const SkyEditor editor = solvedLevelOne();
    for (const engine::Size win : {engine::Size(320, 427), engine::Size(320, 747)}) {
        SCOPED_TRACE(win.height);
        const LevelTables tables = editor.playTables(5, win);
        LevelTables fromCode;
        // The other way to the same tables: decode the code into a draft, write that as level text
        // and read it in under the same level number and window.
        skies::skyText(skies::decodeSkyCode(editor.code()).draft).readInto(fromCode, 5, win);
        EXPECT_EQ(tables.stars(5), fromCode.stars(5));
        EXPECT_EQ(tables.hiddenStars(5), fromCode.hiddenStars(5));
        for (auto [got, want] : {std::pair{tables.rings(5), fromCode.rings(5)},
                                 std::pair{tables.answerRings(5), fromCode.answerRings(5)}}) {
            // Requiring two rings keeps two empty lists from passing as equal, and stopping on a
            // size mismatch keeps the indexing below in range.
            ASSERT_EQ(got.size(), 2u);
            ASSERT_EQ(got.size(), want.size());
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].position, want[k].position);
                EXPECT_EQ(got[k].id, want[k].id);
                EXPECT_EQ(got[k].links, want[k].links);
            }
        }
    }
    // Unsolved, the play has no answer to show.
    EXPECT_TRUE(SkyEditor(editor_skies::levelOne()).playTables(5, kWin).answerRings(5).empty());
    // In the play tables the link from ring 0 to ring 1 reads 1001, not the index 1 that the draft
    // uses.
    EXPECT_EQ(SkyEditor(editor_skies::levelOne()).playTables(5, kWin).rings(5)[0].links, (std::vector<int>{1001}));
}

TEST(SkyEditor, StartLightIsWhatThePlayFieldWouldLight) {
    EditorDraft d = editor_skies::levelOne();
    SkyEditor editor(d);
    EXPECT_EQ(editor.startLight(kWin).stars, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(editor.nextStep(), "Test it, and solve it with 3 stars to share it");
    // Ring 0 onto star 2 and ring 1 onto hidden star 2: the link between them now crosses star 3 too.
    ASSERT_EQ(editor.move({PieceKind::Ring, 0}, d.stars[1]), "");
    ASSERT_EQ(editor.move({PieceKind::Ring, 1}, d.hidden[1]), "");
    const skies::StartLight light = editor.startLight(kWin);
    // The star at index 1 is lit by the ring standing on it, the one at index 2 by the link
    // passing over it.
    EXPECT_EQ(light.stars, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(light.hidden, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(editor.nextStep(), "Move the rings away until no star is lit");
    // A lit start keeps a sky from getting a code but does not stop a test play. An empty sky
    // does.
    EXPECT_EQ(editor.playProblem(), "");
    EXPECT_EQ(SkyEditor().playProblem(), "Place a star and a ring before a test");
}

TEST(SkyEditor, NextStepNamesWhatTheSkyStillLacks) {
    SkyEditor editor;
    EXPECT_EQ(editor.nextStep(), "Place at least 2 rings");
    // Both rings stand at y = 300, so their link runs level from x = 100 to 500 and passes through
    // the star and the hidden star placed later.
    editor.place(PieceKind::Ring, {100, 300});
    editor.place(PieceKind::Ring, {500, 300});
    EXPECT_EQ(editor.nextStep(), "Join two rings with a link");
    editor.toggleLink(0, 1);
    EXPECT_EQ(editor.nextStep(), "Place stars on the links");
    editor.place(PieceKind::Star, {300, 300});
    // The star on the link is already lit, yet the hint asks for hidden stars first: missing
    // pieces are named before a lit start.
    EXPECT_EQ(editor.nextStep(), "Place 3 hidden stars on the links (0 so far)");
    editor.place(PieceKind::Hidden, {200, 300});
    EXPECT_EQ(editor.nextStep(), "Place 3 hidden stars on the links (1 so far)");
}
