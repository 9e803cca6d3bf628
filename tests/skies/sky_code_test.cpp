// Sky codes: every catalogue level round-trips to its catalogue text, and
// every kind of damage or broken rule is refused with its own reason. The
// broken levels are made from level 1 and written with the format's own
// packer, so they reach the rules behind an intact checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "data/level_catalogue.h"
#include "editor_skies.h"
#include "level_rules/level_draft.h"
#include "level_rules/level_tables.h"
#include "sky_codes/sky_code.h"
#include "sky_codes/sky_code_format.h"

using level_rules::LevelDraft;

namespace {

// A character's place here is its six-bit value: A is 0, B is 1 and _ is 63. The tests below count
// on this order when they set a version or flip a bit.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Levels count from 1 and the catalogue's strings from 0, hence the - 1.
LevelDraft catalogueDraft(int level) {
    LevelDraft draft;
    EXPECT_TRUE(
        level_rules::draftFromText(levelDefinitionStrings()[level - 1], levelAnswerStrings()[level - 1], draft));
    return draft;
}

// Writes a level without judging it by the sky's rules, so a broken one still gets a code with a
// matching checksum. It fails just where a value does not fit its field.
std::string packed(const LevelDraft& draft) {
    std::string code;
    EXPECT_TRUE(skies::packSkyCode(draft, code));
    return code;
}

using editor_skies::levelOneCode;

// Refused, with a reason that holds `reason`.
::testing::AssertionResult refused(const std::string& code, const std::string& reason) {
    const skies::SkyDecoding decoded = skies::decodeSkyCode(code);
    if (decoded.ok) return ::testing::AssertionFailure() << "accepted " << code;
    // A part of the reason is enough, so a case may leave out numbers that depend on the code's
    // length.
    if (decoded.reason.find(reason) == std::string::npos) {
        return ::testing::AssertionFailure() << "refused for \"" << decoded.reason << "\", not \"" << reason << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SkyCode, EveryCatalogueLevelDecodesToItsCatalogueText) {
    std::vector<size_t> lengths;
    for (int level = 1; level <= kCatalogueLevels; ++level) {
        const skies::SkyEncoding encoded = skies::encodeSkyCode(catalogueDraft(level));
        ASSERT_TRUE(encoded.ok) << "level " << level << ": " << encoded.reason;
        lengths.push_back(encoded.code.size());
        ASSERT_EQ(encoded.code.find_first_not_of(kAlphabet), std::string::npos) << encoded.code;
        const skies::SkyDecoding decoded = skies::decodeSkyCode(encoded.code);
        ASSERT_TRUE(decoded.ok) << "level " << level << ": " << decoded.reason;
        // Comparing texts is stricter than comparing positions: the order of points and links, and
        // which ring of a link comes first, must survive as well.
        const skies::SkyLevel text = skies::skyText(decoded.draft);
        EXPECT_EQ(text.definition, levelDefinitionStrings()[level - 1]) << level;
        EXPECT_EQ(text.answer, levelAnswerStrings()[level - 1]) << level;
    }
    // How long a code is to pass on, in characters.
    std::sort(lengths.begin(), lengths.end());
    // With an even number of levels this is the upper of the two middle lengths. Both figures are
    // recorded for the test report and not checked.
    RecordProperty("code_length_median", static_cast<int>(lengths[lengths.size() / 2]));
    RecordProperty("code_length_longest", static_cast<int>(lengths.back()));
}

TEST(SkyCode, ADecodedSkyFillsTheTablesAsTheCatalogueDoes) {
    const skies::SkyDecoding decoded = skies::decodeSkyCode(skies::encodeSkyCode(catalogueDraft(40)).code);
    ASSERT_TRUE(decoded.ok) << decoded.reason;
    const engine::Size win(320, 568);
    LevelTables sky, catalogue;
    // The decoded sky goes in as level 7 while the catalogue's stays 40, so a table filled under a
    // fixed number, or under the catalogue's, would show.
    skies::skyText(decoded.draft).readInto(sky, 7, win);
    catalogue.readAnswer(40, levelAnswerStrings()[39], win);
    catalogue.readDefinition(40, levelDefinitionStrings()[39], win);
    EXPECT_EQ(sky.stars(7), catalogue.stars(40));
    EXPECT_EQ(sky.hiddenStars(7), catalogue.hiddenStars(40));
    const auto rings = sky.rings(7), tips = sky.answerRings(7);
    ASSERT_EQ(rings.size(), 5u);
    ASSERT_EQ(tips.size(), 5u);
    for (size_t k = 0; k < rings.size(); ++k) {
        EXPECT_EQ(rings[k].position, catalogue.rings(40)[k].position);
        EXPECT_EQ(tips[k].position, catalogue.answerRings(40)[k].position);
        EXPECT_EQ(tips[k].links, rings[k].links) << "answer ring " << k << " has its ring's links";
    }
    // A ring's id is 1000 plus its index, so ring 0 is linked to ring 1, to itself and to ring 3.
    // The vectors are compared in order, so the order of the links counts too.
    EXPECT_EQ(rings[0].links, (std::vector<int>{1001, 1000, 1003}));
}

// A sky's play fills its tables from the decoded draft, not its text: the
// same floats, ids and links, for every catalogue level and window height.
TEST(SkyCode, ThePlaysTablesFromTheDraftAreThoseItsTextFills) {
    for (int level = 1; level <= kCatalogueLevels; ++level) {
        const skies::SkyDecoding decoded = skies::decodeSkyCode(skies::encodeSkyCode(catalogueDraft(level)).code);
        ASSERT_TRUE(decoded.ok) << "level " << level << ": " << decoded.reason;
        // The window's height takes part in turning level positions into screen positions, so a
        // short, a middle and a tall window are tried at the same width.
        for (const float height : {427.0f, 568.0f, 747.0f}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", height " << height);
            const engine::Size win(320, height);
            LevelTables fromText;
            skies::skyText(decoded.draft).readInto(fromText, 1, win);
            LevelTables fromDraft;
            fromDraft.readDraft(1, decoded.draft, win);
            EXPECT_EQ(fromDraft.stars(1), fromText.stars(1));
            EXPECT_EQ(fromDraft.hiddenStars(1), fromText.hiddenStars(1));
            for (const auto& [got, want] : {std::pair{fromDraft.rings(1), fromText.rings(1)},
                                            std::pair{fromDraft.answerRings(1), fromText.answerRings(1)}}) {
                // The loop below indexes both lists by the size of one, so unequal sizes have to
                // end the test here.
                ASSERT_EQ(got.size(), want.size());
                for (size_t k = 0; k < got.size(); ++k) {
                    EXPECT_EQ(got[k].position, want[k].position);
                    EXPECT_EQ(got[k].id, want[k].id);
                    EXPECT_EQ(got[k].links, want[k].links);
                }
            }
        }
    }
}

TEST(SkyCode, PositionsAreRoundedToTheCodesStep) {
    // An editor's positions off the 0.05 grid give the code of the level on it.
    LevelDraft nudged = catalogueDraft(1);
    // Pointers, so that the loop changes the draft's own lists and not copies. Both shifts are
    // under half a step (0.025): 183.9 becomes 183.912 and rounds back to 183.9, 354.25 becomes
    // 354.229 and rounds back to 354.25.
    for (auto* points : {&nudged.stars, &nudged.starts, &nudged.hidden, &nudged.answer}) {
        for (engine::Vec2& p : *points) p = p + engine::Vec2(0.012f, -0.021f);
    }
    const skies::SkyEncoding encoded = skies::encodeSkyCode(nudged);
    ASSERT_TRUE(encoded.ok) << encoded.reason;
    EXPECT_EQ(encoded.code, levelOneCode());
}

TEST(SkyCode, DamagedTextIsRefusedWithItsReason) {
    const std::string code = levelOneCode();
    // The last four characters are the checksum. The rest, version character included, is what
    // `withSkyCodeChecksum` takes to make a new one.
    const std::string body = code.substr(0, code.size() - 4);
    // Level 1's fields end two bits before a whole character: set the last of those.
    std::string strayBit = body;
    // Flipping the lowest bit of a six-bit value keeps it within 0 to 63, so the result is still a
    // character of the alphabet and the text keeps its length.
    strayBit.back() = kAlphabet[kAlphabet.find(strayBit.back()) ^ 1];
    // The old checksum stays in place, yet the version is what gets reported: it is judged before
    // the checksum, so a code of another version is not called damaged.
    const auto versioned = [&code](char version) { return std::string(code).replace(0, 1, 1, version); };
    // Texts changed without a new checksum stop at the checksum. Those given a new one get past it
    // and reach the checks behind: the length against the counts, then the unused bits. Even an
    // added "A", six zero bits, is refused there. Characters are numbered from 1, so index 9 is
    // character 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty sky code"},
        {code.substr(0, 9) + " " + code.substr(9), "not a sky code: character 10 is a space"},
        {code.substr(0, 9) + "+" + code.substr(10), "not a sky code: character 10 is '+'"},
        {code + "=", "character " + std::to_string(code.size() + 1) + " is '='"},
        {versioned('C'), "sky code of version 2, this game reads version 1"},
        {versioned('_'), "sky code of version 63"},
        {"B", "damaged sky code: too short"},
        {code.substr(0, code.size() - 1), "damaged sky code: its checksum does not match"},
        {code + "A", "damaged sky code: its checksum does not match"},
        {skies::withSkyCodeChecksum(body + "A"), "characters where its counts call for"},
        {skies::withSkyCodeChecksum(body.substr(0, body.size() - 1)), "characters where its counts call for"},
        {skies::withSkyCodeChecksum(strayBit), "damaged sky code: stray bits after its last link"},
    };
    for (const auto& [text, reason] : cases) EXPECT_TRUE(refused(text, reason)) << text;
}

TEST(SkyCode, AnyOneCharacterChangedIsCaught) {
    const std::string code = levelOneCode();
    // Starts at 1 because the first character is the version, which is refused with a reason of
    // its own.
    for (size_t i = 1; i < code.size(); ++i) {
        for (char c : kAlphabet) {
            if (c == code[i]) continue;
            std::string changed = code;
            changed[i] = c;
            ASSERT_TRUE(refused(changed, "damaged sky code")) << "character " << i + 1 << " made " << c;
        }
    }
}

TEST(SkyCode, LevelsOutsideTheRulesAreRefusedWithTheirReason) {
    // Level 1: stars (379,391) (324,467) (258,550); rings start at (183.9,354.25) (202.6,623.35) and solve at
    // (143,703) (550,169); hidden stars (550,173) (144,701) (486,250); one link (0,1).
    using Edit = std::function<void(LevelDraft&)>;
    // Each edit breaks a rule in a fresh level 1, and the reason expected is the first one found.
    // Some edits break more than one rule, so the order in which the rules are checked matters to
    // this table.
    const std::pair<Edit, std::string> cases[] = {
        {[](LevelDraft& d) { d.stars.clear(); }, "a sky holds 1 to 20 stars, this one 0"},
        {[](LevelDraft& d) { d.stars.resize(21, engine::Vec2(300, 300)); }, "a sky holds 1 to 20 stars, this one 21"},
        {[](LevelDraft& d) {
             // Starts and answer shrink together, and the link is turned to the one ring left, so
             // the number of rings is what remains to be refused.
             d.starts.resize(1), d.answer.resize(1);
             d.links = {{0, 0}};
         },
         "a sky holds 2 to 8 rings, this one 1"},
        {[](LevelDraft& d) { d.starts.resize(9, engine::Vec2(300, 300)), d.answer.resize(9, engine::Vec2(300, 300)); },
         "a sky holds 2 to 8 rings, this one 9"},
        {[](LevelDraft& d) { d.hidden.pop_back(); }, "a sky holds 3 hidden stars, this one 2"},
        {[](LevelDraft& d) {
             d.hidden.push_back({300, 300});
         },
         "a sky holds 3 hidden stars, this one 4"},
        {[](LevelDraft& d) { d.links.clear(); }, "a sky holds 1 to 28 links, this one 0"},
        {[](LevelDraft& d) {
             // Keeps the level's own link and adds 28 copies of it. The count is judged before the
             // repeats, or link 2 would be named instead.
             d.links.resize(29, {0, 1});
         },
         "a sky holds 1 to 28 links, this one 29"},
        {[](LevelDraft& d) {
             d.links.push_back({1, 2});
         },
         "link 2 names ring 2, the sky has rings 0 to 1"},
        {[](LevelDraft& d) { d.stars[0].x = 583.6f; }, "star 1 lies outside the sky"},
        {[](LevelDraft& d) { d.starts[1].y = 792.05f; }, "the start of ring 2 lies outside the sky"},
        {[](LevelDraft& d) { d.answer[0].x = 600; }, "the answer of ring 1 lies outside the sky"},
        {[](LevelDraft& d) { d.hidden[2].x = 590; }, "hidden star 3 lies outside the sky"},
        {[](LevelDraft& d) { d.hidden[1] = d.hidden[0]; }, "hidden stars 1 and 2 lie on one spot"},
        {[](LevelDraft& d) { d.answer[1].x -= 100; }, "the answer leaves star 1 unlit"},
        {[](LevelDraft& d) {
             // At x 400 the solved link from (143,703) to (550,169) passes y 366 (703 - 257 * 534
             // / 407), far above or below 700 on any window.
             d.hidden[0] = {400, 700};
         },
         "the answer leaves hidden star 1 off the links"},
        // 21.5 design units from the answer's first ring: lit, but the ring reaches 22.
        {[](LevelDraft& d) {
             // 186 - 143 = 43 level units are 21.5 design units, two to one. That leaves 0.5 of
             // the ring's reach of 22, where 1 is asked.
             d.stars[1] = {186, 703};
         },
         "the answer reaches star 2 with less than 1 unit to spare"},
        {[](LevelDraft& d) { d.starts = d.answer; }, "the start already lights star 1"},
        {[](LevelDraft& d) { d.starts[1] = d.hidden[1]; }, "the start already uncovers hidden star 2"},
        // 22.5 design units beside star 1: dark, but within the margin.
        {[](LevelDraft& d) {
             // 424 - 379 = 45 level units, or 22.5 design units: 0.5 beyond the ring's reach,
             // where the start has to stay at least 1 clear.
             d.starts[0] = {424, 391};
         },
         "star 1 lies within 1 unit of a link or ring at the start"},
    };
    for (const auto& [edit, reason] : cases) {
        LevelDraft level = catalogueDraft(1);
        edit(level);
        // The same level goes both ways: packed without judgement and then refused by the decoder,
        // and refused by the encoder below. Both have to apply the same rules, or a sky could be
        // shared that nobody can open.
        EXPECT_TRUE(refused(packed(level), reason)) << reason;
        const skies::SkyEncoding encoded = skies::encodeSkyCode(level);
        EXPECT_FALSE(encoded.ok) << reason;
        EXPECT_EQ(encoded.reason.find(reason), 0u) << encoded.reason;
    }
}

TEST(SkyCode, ACodeAndAnEditorDraftHoldTheSameLinks) {
    // Level 1's two rings, linked (0, 1); the catalogue writes links either way round and, in a few levels, joins a
    // ring to itself.
    struct Case {
        std::vector<std::pair<int, int>> links;
        std::string reason;  // "" where both take them
    };
    // A link counts as repeated whichever way round it is written, and the reason names the rings
    // in the order of the second one. A ring joined to itself is taken once and refused when
    // repeated.
    const Case cases[] = {
        {{{1, 0}}, ""},
        {{{0, 1}, {1, 1}}, ""},
        {{{0, 1}, {0, 1}}, "link 2 joins rings 0 and 1 a second time"},
        {{{0, 1}, {1, 0}}, "link 2 joins rings 1 and 0 a second time"},
        {{{1, 1}, {1, 1}}, "link 2 joins rings 1 and 1 a second time"},
        {{{0, 1}, {2, 0}}, "link 2 names ring 2, the sky has rings 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.empty() ? "taken" : c.reason);
        LevelDraft level = catalogueDraft(1);
        level.links = c.links;
        const skies::SkyDecoding decoded = skies::decodeSkyCode(packed(level));
        EXPECT_EQ(decoded.ok, c.reason.empty());
        // Compared whole and not in part, here and for the draft below, so code and draft must
        // refuse a link in the very same words.
        EXPECT_EQ(decoded.reason, c.reason);

        skies::EditorDraft draft = editor_skies::solvedLevelOne().draft();
        draft.links = c.links;
        skies::EditorDraft read;
        std::string reason;
        // The draft's text is written even with a broken link in it; the refusal comes from
        // reading it back.
        EXPECT_EQ(skies::readEditorDraftText(skies::editorDraftText(draft), read, reason), c.reason.empty());
        EXPECT_EQ(reason, c.reason);
        if (c.reason.empty()) {
            // Equal links include their direction: (1, 0) must not come back as (0, 1).
            EXPECT_EQ(read, draft);
        }
    }
}

TEST(SkyCode, PointsOutsideWhatTheFieldsHoldCannotBeWritten) {
    // Left of the sky's low corner, or past 14 bits of steps, or not a number: no code at all.
    const engine::Vec2 points[] = {{50.97f, 300}, {300, 151.97f}, {870.2f, 300}, {NAN, 300}, {300, INFINITY}};
    // Fields count steps of 0.05 from the corner (51,152). 50.97 is 0.6 of a step below it and
    // rounds to -1; 870.2 is (870.2 - 51) / 0.05 = 16384 steps, one more than 14 bits hold.
    for (const engine::Vec2& p : points) {
        LevelDraft level = catalogueDraft(1);
        level.stars[0] = p;
        std::string code;
        EXPECT_FALSE(skies::packSkyCode(level, code)) << p.x << "," << p.y;
        // The encoder answers with the rule about the sky's edges for all five points, so a value
        // that is not a number gets the same plain reason as one too far out.
        EXPECT_EQ(skies::encodeSkyCode(level).reason, "star 1 lies outside the sky");
    }
}
