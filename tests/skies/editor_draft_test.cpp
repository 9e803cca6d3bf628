// The editor's draft as text and in the settings store: every draft the
// editor can make reads back exactly, and a damaged text is refused with a
// reason, dropped with one log line and never taken in part.
#include "sky_editor/editor_draft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_skies.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "sky_editor/editor_draft_store.h"
#include "sky_editor/sky_editor.h"

using skies::EditorDraft;

namespace {

// A draft at every limit, with points on the sky's edges.
EditorDraft fullDraft() {
    // `answer` stays empty, as in a sky that is not solved yet, so the last field of this draft's
    // text is empty too.
    EditorDraft d;
    // Steps of 25 from 51.05 keep the stars apart and inside the sky: with 20 of them the last
    // lies at x 526.05, short of the right edge at 583.55.
    for (int k = 0; k < skies::kEditorMostStars; ++k) d.stars.push_back({51.05f + 25 * k, 792});
    for (int k = 0; k < skies::kEditorMostRings; ++k) d.rings.push_back({583.55f, 152.0f + 80 * k});
    d.hidden = {{51, 152}, {300.5f, 400.25f}, {583.55f, 792}};
    // Joins each pair of rings once, lower number first. Eight rings give 8 * 7 / 2 = 28 links,
    // the most a text may hold.
    for (int a = 0; a < skies::kEditorMostRings; ++a)
        for (int b = a + 1; b < skies::kEditorMostRings; ++b) d.links.push_back({a, b});
    return d;
}

}  // namespace

// The loop checks writer and reader against each other, which would still pass if both changed
// together. The two pinned texts at the end hold the format itself in place.
TEST(EditorDraftText, EveryDraftTheEditorMakesReadsBackExactly) {
    EditorDraft oneOfEach;
    oneOfEach.stars = {{60.05f, 700.95f}};
    for (const EditorDraft& draft :
         {EditorDraft{}, oneOfEach, editor_skies::levelOne(), editor_skies::solvedLevelOne().draft(), fullDraft()}) {
        // The round trip is asked of drafts without a problem, so a failure here points at the
        // sample and not at the reader.
        ASSERT_EQ(skies::editorDraftProblem(draft), "");
        const std::string text = skies::editorDraftText(draft);
        SCOPED_TRACE(text);
        EditorDraft read;
        std::string reason;
        ASSERT_TRUE(skies::readEditorDraftText(text, read, reason)) << reason;
        EXPECT_EQ(read, draft);
    }
    // The version, then a # ahead of each of the five fields: stars, rings, hidden stars, links
    // and answer. Empty fields keep their marks.
    EXPECT_EQ(skies::editorDraftText({}), "1#####");
    EXPECT_EQ(skies::editorDraftText(oneOfEach), "1#(60.05,700.95)####");
}

TEST(EditorDraftText, ADamagedTextIsRefusedWithItsReason) {
    const std::string good = skies::editorDraftText(editor_skies::solvedLevelOne().draft());
    struct Case {
        std::string text, reason;
    };
    // The runs of bare parentheses show that entries are counted by their opening mark before they
    // are parsed: 21 of them are refused for their number, not their shape. Reasons number points
    // and links from 1, but the rings a link names from 0.
    const Case cases[] = {
        {"", "not a sky draft of this game"},
        {"2#####", "not a sky draft of this game"},
        {"1####", "not a sky draft of this game"},
        {"1######", "not a sky draft of this game"},
        {good.substr(0, good.size() / 2), "not a sky draft of this game"},
        {"1#(100,200####", "damaged sky draft"},
        {"1#(100,200)x####", "damaged sky draft"},
        {"1#(100, 200)####", "damaged sky draft"},
        {"1#(100,200.10)####", "damaged sky draft"},  // not as the draft writes it
        {"1#(1e2,200)####", "damaged sky draft"},
        {"1####(0.5,1)#", "damaged sky draft"},
        {"1####(10,1)#", "damaged sky draft"},
        {"1#(100.01,200)####", "star 1 lies off the 0.05 step"},
        {"1##(50,200)###", "ring 1 lies outside the sky"},
        {"1###(100,200)(100,800)##", "hidden star 2 lies outside the sky"},
        {"1###(100,200)(110,200)(120,200)(130,200)##", "4 hidden stars where a sky holds at most 3"},
        {"1##(100,200)(200,200)##(0,2)#", "link 1 names ring 2, the sky has rings 0 to 1"},
        {"1####(0,1)#", "link 1 names ring 0, the sky has no rings"},
        {"1##(100,200)(200,200)##(0,1)(0,1)#", "link 2 joins rings 0 and 1 a second time"},
        {"1##(100,200)(200,200)##(0,1)(1,0)#", "link 2 joins rings 1 and 0 a second time"},
        {"1#" + std::string(21, '(') + "####", "21 stars where a sky holds at most 20"},
        {"1####" + std::string(29, '(') + "#", "29 links where a sky holds at most 28"},
        {"1#####" + std::string(9, '('), "9 rings in the answer where a sky holds at most 8"},
        {"1##(100,200)(200,200)###(100,200)", "an answer for 1 rings where the sky has 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a real draft and not an empty one, so a reader that cleared its output
        // before refusing would be noticed.
        EditorDraft read = editor_skies::levelOne();
        std::string reason;
        EXPECT_FALSE(skies::readEditorDraftText(c.text, read, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(read, editor_skies::levelOne()) << "nothing is taken from a refused text";
    }
}

TEST(EditorDraftText, ADraftLongerThanAnyTheEditorWritesIsRefusedBeforeItIsParsed) {
    // A store tampered with, or written by something else: megabytes of well-formed points.
    std::string points;
    while (points.size() < 4'000'000) points += "(100.05,200.05)";
    // A good text that 600 added spaces push over the limit, so the limit lies less than 600
    // characters above this draft's length.
    const std::string full = skies::editorDraftText(fullDraft());
    for (const std::string& text : {"1#" + points + "####", "1####" + points + "#", full + std::string(600, ' ')}) {
        EditorDraft read = editor_skies::levelOne();
        std::string reason;
        EXPECT_FALSE(skies::readEditorDraftText(text, read, reason));
        // Finding the words at position 0 means the reason begins with them. The limit's own
        // number comes after and is not pinned.
        EXPECT_EQ(
            reason.rfind("a sky draft of " + std::to_string(text.size()) + " characters, where one holds at most ", 0),
            0u)
            << reason;
        EXPECT_EQ(read, editor_skies::levelOne());
    }
    // The longest draft the editor can make is within the bound.
    EditorDraft longest = fullDraft();
    // "(583.45,791.95)" takes 15 characters, as long as a point on the 0.05 step inside the sky
    // can get. Stars of a draft may share a spot, so one point serves for all.
    longest.stars.assign(skies::kEditorMostStars, {583.45f, 791.95f});
    // An answer that is not empty needs one point for each ring, or the draft is refused.
    longest.answer.assign(longest.rings.size(), {583.45f, 791.95f});
    ASSERT_EQ(skies::editorDraftProblem(longest), "");
    EditorDraft read;
    std::string reason;
    EXPECT_TRUE(skies::readEditorDraftText(skies::editorDraftText(longest), read, reason)) << reason;
    EXPECT_EQ(read, longest);
}

TEST(EditorDraftStore, ADraftSurvivesInTheStoreUnderItsOwnKey) {
    engine::MemorySettingsStore store;
    EXPECT_EQ(skies::loadEditorDraft(store), EditorDraft{});
    const EditorDraft solved = editor_skies::solvedLevelOne().draft();
    skies::saveEditorDraft(store, solved);
    EXPECT_EQ(store.flushCount(), 1);
    EXPECT_EQ(store.values().size(), 1u);
    EXPECT_EQ(store.getStringForKey("SkyEditorDraft"), skies::editorDraftText(solved));
    EXPECT_EQ(skies::loadEditorDraft(store), solved);
}

TEST(EditorDraftStore, ADamagedDraftIsDroppedWithOneLogLine) {
    std::vector<std::string> lines;
    engine::setLogSink(
        [&](engine::LogPriority, const std::string&, const std::string& line) { lines.push_back(line); });
    // A broken rule, bytes that are no draft, and a good draft with a newline after it: the reader
    // has to account for the text to its very end.
    for (const char* text : {"1##(50,200)###", "\xff\xfe garbage", "1#(100,200)####\n"}) {
        SCOPED_TRACE(text);
        lines.clear();
        engine::MemorySettingsStore store(engine::SettingsStore::Values{{"SkyEditorDraft", text}});
        EXPECT_EQ(skies::loadEditorDraft(store), EditorDraft{});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the saved sky draft is dropped"), std::string::npos) << lines[0];
        EXPECT_EQ(store.getStringForKey("SkyEditorDraft"), text) << "kept until the next save";
    }
    engine::setLogSink(nullptr);
}
