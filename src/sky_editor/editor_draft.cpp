/*
 * Checks a draft against the editor's limits and carries it to and from one line of text. Reading
 * goes from cheap to costly: the length, the fields and version, the count of pieces, then the
 * parsing of each group, and last editorDraftProblem on the result. Each group is parsed and
 * written again, and must come out as the same characters, so the reader accepts only what the
 * writer produces. levelOf turns the same draft into the form that sky codes are packed from.
 */
#include "sky_editor/editor_draft.h"

#include <algorithm>

#include "level_rules/format_line.h"
#include "level_rules/level_rules.h"
#include "level_rules/level_writer.h"
#include "sky_editor/editor_grid.h"

namespace skies {

namespace {

constexpr char kTextVersion[] = "1";
// The version, stars, rings, hidden stars, links and answer, with five "#" between them.
constexpr size_t kTextFields = 6;
// The longest a point and a link are written inside the sky ("(583.55,791.95)", "(7,6)"), and so the longest text of a
// draft within the limits: a longer one is refused before any of it is parsed.
constexpr size_t kMostPointText = 15, kMostLinkText = 5;
// sizeof counts the closing null, hence the first - 1; kTextFields - 1 is the number of
// separators. Rings count twice because the answer holds a second point for each.
constexpr size_t kMostDraftText = sizeof kTextVersion - 1 + kTextFields - 1 +
                                  (kEditorMostStars + 2 * kEditorMostRings + kEditorMostHidden) * kMostPointText +
                                  kEditorMostLinks * kMostLinkText;

std::string countProblem(size_t count, int most, const char* what) {
    if (count <= static_cast<size_t>(most)) return {};
    return level_rules::formatLine("%zu %s where a sky holds at most %d", count, what, most);
}

// `name` is a pattern naming point k, such as "star %zu".
std::string placeProblem(const std::vector<engine::Vec2>& points, const char* name) {
    for (size_t k = 0; k < points.size(); ++k) {
        // The message counts from 1, so index 0 is reported as "star 1".
        if (!isOnGrid(points[k])) return level_rules::formatLine(name, k + 1) + " lies off the 0.05 step";
        if (!level_rules::inSky(points[k])) return level_rules::formatLine(name, k + 1) + " lies outside the sky";
    }
    return {};
}

// Splits at every "#", keeping empty fields.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    // A text with n separators gives n + 1 fields, so "1##" becomes "1" and two empty fields, and
    // an empty text gives one empty field.
    for (size_t from = 0;;) {
        const size_t at = text.find('#', from);
        out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// One group as the level format writes it, read by the game's own parser: well formed when it writes back the same.
bool readPoints(std::string_view group, std::vector<engine::Vec2>& out) {
    const auto groups = level_rules::readGroups(std::string(group));
    // No group at all stands for an empty field and gives no points; more than one group is
    // refused on the next line.
    out = groups.empty() ? std::vector<engine::Vec2>{} : groups.front();
    return groups.size() <= 1 && level_rules::formatPoints(out) == group;
}

// A link is written like a point, so the point reader does the parsing and the pairs are then
// narrowed to whole numbers.
bool readLinks(std::string_view group, std::vector<std::pair<int, int>>& out) {
    std::vector<engine::Vec2> pairs;
    if (!readPoints(group, pairs)) return false;
    out.clear();
    for (const engine::Vec2& p : pairs) {
        // Ring indices are single digits; anything else cannot be a link of a draft.
        if (!(p.x >= 0 && p.x <= 9 && p.y >= 0 && p.y <= 9)) return false;
        out.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    // Writing the links back catches fractions the casts cut off: (1.5,2) would become (1,2),
    // which no longer matches the group.
    return level_rules::formatLinks(out) == group;
}

}  // namespace

std::string editorDraftProblem(const EditorDraft& d) {
    // All the checks run while the list is built; its order decides which problem is reported when
    // there are several.
    for (const std::string& problem : {
             countProblem(d.stars.size(), kEditorMostStars, "stars"),
             countProblem(d.rings.size(), kEditorMostRings, "rings"),
             countProblem(d.hidden.size(), kEditorMostHidden, "hidden stars"),
             countProblem(d.links.size(), kEditorMostLinks, "links"),
             placeProblem(d.stars, "star %zu"),
             placeProblem(d.rings, "ring %zu"),
             placeProblem(d.hidden, "hidden star %zu"),
             placeProblem(d.answer, "the answer of ring %zu"),
             level_rules::linkProblem(d.links, d.rings.size()),
         }) {
        if (!problem.empty()) return problem;
    }
    // An empty answer means the sky is unsolved and is no problem; a partial one is.
    if (!d.answer.empty() && d.answer.size() != d.rings.size()) {
        return level_rules::formatLine("an answer for %zu rings where the sky has %zu", d.answer.size(),
                                       d.rings.size());
    }
    return {};
}

level_rules::LevelDraft levelOf(const EditorDraft& d) {
    // An unsolved draft uses its starts as the answer, which keeps both lists the same length, as
    // packSkyCode requires.
    return {d.stars, d.rings, d.hidden, d.answer.empty() ? d.rings : d.answer, d.links};
}

std::string editorDraftText(const EditorDraft& d) {
    // The order here fixes the field numbers readEditorDraftText uses: links are field 4 and the
    // answer is field 5.
    return std::string(kTextVersion) + "#" + level_rules::formatPoints(d.stars) + "#" +
           level_rules::formatPoints(d.rings) + "#" + level_rules::formatPoints(d.hidden) + "#" +
           level_rules::formatLinks(d.links) + "#" + level_rules::formatPoints(d.answer);
}

bool readEditorDraftText(std::string_view text, EditorDraft& out, std::string& reason) {
    if (text.size() > kMostDraftText) {
        reason = level_rules::formatLine("a sky draft of %zu characters, where one holds at most %zu", text.size(),
                                         kMostDraftText);
        return false;
    }
    const std::vector<std::string_view> f = fields(text);
    if (f.size() != kTextFields || f[0] != kTextVersion) {
        reason = "not a sky draft of this game";
        return false;
    }
    // Counted before they are parsed: each piece is written "(...)".
    auto pieces = [&](size_t field) { return static_cast<size_t>(std::count(f[field].begin(), f[field].end(), '(')); };
    for (const std::string& problem : {
             countProblem(pieces(1), kEditorMostStars, "stars"),
             countProblem(pieces(2), kEditorMostRings, "rings"),
             countProblem(pieces(3), kEditorMostHidden, "hidden stars"),
             countProblem(pieces(4), kEditorMostLinks, "links"),
             countProblem(pieces(5), kEditorMostRings, "rings in the answer"),
         }) {
        if (problem.empty()) continue;
        reason = problem;
        return false;
    }
    EditorDraft d;
    // Parsing goes into a local draft, so a failure halfway leaves the caller's draft as it was.
    if (!readPoints(f[1], d.stars) || !readPoints(f[2], d.rings) || !readPoints(f[3], d.hidden) ||
        !readLinks(f[4], d.links) || !readPoints(f[5], d.answer)) {
        reason = "damaged sky draft";
        return false;
    }
    // On success this also leaves reason empty, clearing whatever the caller had in it.
    reason = editorDraftProblem(d);
    if (!reason.empty()) return false;
    out = d;
    return true;
}

}  // namespace skies
