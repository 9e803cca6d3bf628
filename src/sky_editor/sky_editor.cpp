/*
 * Holds one draft sky and changes it only as a whole. An edit checks its arguments, alters a copy
 * and passes it to commit, which stores the old draft for undo and drops the answer, the code and
 * the verdict. playEnded is the way to a new code: it tries the play's final ring positions as the
 * answer and keeps them if the sky encodes. The answer and the code stand or fall together, and
 * every change moves the revision that views compare.
 */
#include "sky_editor/sky_editor.h"

#include <algorithm>
#include <utility>

#include "level_rules/format_line.h"
#include "level_rules/level_rules.h"
#include "level_rules/level_text.h"
#include "sky_codes/sky_code.h"
#include "sky_editor/editor_grid.h"

namespace skies {

namespace {

// The list of one kind of piece, as const as the draft.
template <class Draft>
auto& piecesOf(Draft& d, PieceKind kind) {
    // Yields the draft's own list and not a copy, so a push_back or erase through it changes the
    // draft.
    return kind == PieceKind::Ring ? d.rings : kind == PieceKind::Hidden ? d.hidden : d.stars;
}

std::string limitReached(PieceKind kind) {
    switch (kind) {
        case PieceKind::Star: return level_rules::formatLine("A sky holds at most %d stars", kEditorMostStars);
        case PieceKind::Ring: return level_rules::formatLine("A sky holds at most %d rings", kEditorMostRings);
        case PieceKind::Hidden: return level_rules::formatLine("A sky holds %d hidden stars", kEditorMostHidden);
    }
    return {};
}

int mostOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Star: return kEditorMostStars;
        case PieceKind::Ring: return kEditorMostRings;
        case PieceKind::Hidden: return kEditorMostHidden;
    }
    return 0;
}

// Callers may hold a Piece for longer than the draft keeps it, so move and remove test it here
// before they index.
bool exists(const EditorDraft& d, const Piece& piece) {
    return piece.index >= 0 && static_cast<size_t>(piece.index) < piecesOf(d, piece.kind).size();
}

const char kNoSuchPiece[] = "No such piece";

// One link per pair of different rings: as many rings as a sky may hold never make more links than it may hold.
static_assert(kEditorMostRings * (kEditorMostRings - 1) / 2 <= kEditorMostLinks);

// The nearest of `points` to `at` within `reach`, as its index; the first of equals.
std::optional<int> nearest(const std::vector<engine::Vec2>& points, const engine::Vec2& at, float reach) {
    std::optional<int> best;
    float bestDistance = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const float d = points[k].distance(at);
        // `!best` has to be tested first: bestDistance starts at 0, and no distance is below that.
        if (d <= reach && (!best || d < bestDistance)) {
            best = static_cast<int>(k);
            bestDistance = d;
        }
    }
    return best;
}

// An empty string means there is no code, whether the answer is lacking or the encoder refused.
std::string codeOf(const EditorDraft& d) {
    if (d.answer.empty()) return {};
    const SkyEncoding encoding = encodeSkyCode(levelOf(d));
    return encoding.ok ? encoding.code : std::string();
}

}  // namespace

SkyEditor::SkyEditor(EditorDraft draft) {
    if (editorDraftProblem(draft).empty()) draft_ = std::move(draft);
    code_ = codeOf(draft_);
    // Keeps the rule that a draft holds an answer only while code_ holds its code.
    if (code_.empty()) draft_.answer.clear();
}

// Call it last, once the members are set, because the listener runs at once. A new verdict alone
// moves the revision but leaves the listener quiet, as there is nothing new to save.
void SkyEditor::changed(bool draftChanged) {
    ++revision_;
    if (draftChanged && listener_) listener_(draft_);
}

void SkyEditor::commit(EditorDraft next) {
    next.answer.clear();
    // The old draft goes in with its answer, from which undo can make the code again. With 64
    // steps stored, the 65th edit pushes out the oldest.
    history_.push_back(std::move(draft_));
    if (history_.size() > static_cast<size_t>(kEditorUndoSteps)) history_.pop_front();
    draft_ = std::move(next);
    code_.clear();
    verdict_.clear();
    changed(true);
}

std::string SkyEditor::place(PieceKind kind, const engine::Vec2& at) {
    if (piecesOf(draft_, kind).size() >= static_cast<size_t>(mostOf(kind))) return limitReached(kind);
    EditorDraft next = draft_;
    // New pieces go to the end of their list; SkyEditorLayer counts on this to choose the piece
    // just placed.
    piecesOf(next, kind).push_back(intoSky(at));
    commit(std::move(next));
    return {};
}

std::string SkyEditor::move(const Piece& piece, const engine::Vec2& to) {
    if (!exists(draft_, piece)) return kNoSuchPiece;
    const engine::Vec2 p = intoSky(to);
    // Compared after snapping: a piece at 10.00 dragged to 10.01 lands on 10.00 again and uses no
    // undo step.
    if (piecesOf(draft_, piece.kind)[piece.index] == p) return {};
    EditorDraft next = draft_;
    piecesOf(next, piece.kind)[piece.index] = p;
    commit(std::move(next));
    return {};
}

std::string SkyEditor::remove(const Piece& piece) {
    if (!exists(draft_, piece)) return kNoSuchPiece;
    EditorDraft next = draft_;
    auto& pieces = piecesOf(next, piece.kind);
    pieces.erase(pieces.begin() + piece.index);
    if (piece.kind == PieceKind::Ring) {
        const int gone = piece.index;
        std::erase_if(next.links, [gone](const auto& link) { return link.first == gone || link.second == gone; });
        // Links name rings by index, so they must follow the shift. With ring 1 gone, (0, 1) is
        // already erased, (0, 2) becomes (0, 1) and (2, 3) becomes (1, 2).
        for (auto& [a, b] : next.links) {
            if (a > gone) --a;
            if (b > gone) --b;
        }
    }
    commit(std::move(next));
    return {};
}

std::string SkyEditor::toggleLink(int a, int b) {
    const int rings = static_cast<int>(draft_.rings.size());
    if (a < 0 || b < 0 || a >= rings || b >= rings) return kNoSuchPiece;
    if (a == b) return "A link joins two different rings";
    // Lower index first, so 3 and 1 give (1, 3) in either order. The pair type is spelled out to
    // copy the numbers, as minmax returns references.
    const std::pair<int, int> link = std::minmax(a, b);
    EditorDraft next = draft_;
    // A draft may hold a link written the other way round.
    if (std::erase_if(next.links,
                      [&](const auto& l) { return std::pair<int, int>(std::minmax(l.first, l.second)) == link; }) == 0)
        next.links.push_back(link);
    commit(std::move(next));
    return {};
}

bool SkyEditor::undo() {
    if (history_.empty()) return false;
    // Does not go through commit, which would store the undone draft as a new step; the undone
    // draft is lost, so there is no redo.
    draft_ = std::move(history_.back());
    history_.pop_back();
    // History holds drafts without codes, so the code is worked out again from the restored
    // answer.
    code_ = codeOf(draft_);
    verdict_.clear();
    changed(true);
    return true;
}

std::optional<Piece> SkyEditor::pieceAt(const engine::Vec2& at, bool ringsOnly) const {
    if (!ringsOnly) {
        const std::optional<int> star = nearest(draft_.stars, at, kStarReach);
        const std::optional<int> hidden = nearest(draft_.hidden, at, kStarReach);
        // A tie goes to the star. Both kinds come before rings even when a ring is nearer: a star
        // 20 units off wins over a ring 5 units off.
        if (star && (!hidden || draft_.stars[*star].distance(at) <= draft_.hidden[*hidden].distance(at))) {
            return Piece{PieceKind::Star, *star};
        }
        if (hidden) return Piece{PieceKind::Hidden, *hidden};
    }
    if (const std::optional<int> ring = nearest(draft_.rings, at, kRingReach)) return Piece{PieceKind::Ring, *ring};
    return std::nullopt;
}

StartLight SkyEditor::startLight(const engine::Size& win) const {
    EditorDraft unsolved = draft_;
    // Cleared on a copy, so the light cannot depend on a stored answer and draft_ keeps its own.
    unsolved.answer.clear();
    const level_rules::LevelGeometry geo = level_rules::geometryFromDraft(levelOf(unsolved), win.width, win.height);
    StartLight light;
    for (const engine::Vec2& p : geo.stars) light.stars.push_back(level_rules::isLit(p, geo.rings));
    for (const engine::Vec2& p : geo.hidden) light.hidden.push_back(level_rules::isLit(p, geo.rings));
    return light;
}

std::string SkyEditor::playProblem() const {
    // Asks for less than nextStep does, so a sky without links or hidden stars can be tried out.
    if (draft_.stars.empty() || draft_.rings.empty()) return "Place a star and a ring before a test";
    return {};
}

LevelTables SkyEditor::playTables(int level, const engine::Size& win) const {
    // The draft as it stands: no answer rings until a play has found the answer.
    const level_rules::LevelDraft played{draft_.stars, draft_.rings, draft_.hidden, draft_.answer, draft_.links};
    LevelTables tables;
    tables.readDraft(level, played, win);
    return tables;
}

// A play that was left returns before verdict_ is touched, so an earlier verdict stays on show.
std::string SkyEditor::playEnded(const PlayEnd& end) {
    if (!end.completed) return "The play was left before it was done";
    std::string reason;
    std::vector<engine::Vec2> answer;
    // The answer needs one position per ring, and the draft may have gained or lost rings since
    // the play began.
    if (end.rings.size() != draft_.rings.size()) {
        reason = "The play's rings are not this sky's";
    } else if (end.stars < level_rules::kHiddenStars) {
        reason = level_rules::formatLine("Solved with %d of 3 stars: find all 3 hidden stars to share it", end.stars);
    } else {
        // Converted with the window the play ran in, which may differ from the current one, then
        // snapped to the step the code can hold.
        for (const engine::Vec2& p : end.rings) answer.push_back(onGrid(screenToLevel(p, end.window)));
        EditorDraft solved = draft_;
        solved.answer = answer;
        const SkyEncoding encoding = encodeSkyCode(levelOf(solved));
        if (encoding.ok) {
            // Assigned without commit, so a solved play adds no undo step; the trial on a copy
            // left draft_ untouched in case of a refusal.
            draft_ = std::move(solved);
            code_ = encoding.code;
            verdict_.clear();
            changed(true);
            return {};
        }
        reason = "No code: " + encoding.reason;
    }
    verdict_ = reason;
    changed(false);
    return reason;
}

std::string SkyEditor::nextStep() const {
    // Comes before the verdict because a failed replay sets verdict_ but leaves an earlier code
    // standing.
    if (!code_.empty()) return "Solved with 3 stars: ready to share";
    if (!verdict_.empty()) return verdict_;
    const EditorDraft& d = draft_;
    if (d.rings.size() < static_cast<size_t>(level_rules::kMinRings)) return "Place at least 2 rings";
    if (d.links.empty()) return "Join two rings with a link";
    if (d.stars.empty()) return "Place stars on the links";
    if (d.hidden.size() < static_cast<size_t>(level_rules::kHiddenStars)) {
        return level_rules::formatLine("Place 3 hidden stars on the links (%zu so far)", d.hidden.size());
    }
    // No code means no answer in the draft here. The fixed judging size makes this advice the same
    // on every window.
    const level_rules::LevelGeometry geo =
        level_rules::geometryFromDraft(levelOf(d), level_rules::kJudgeWidth, level_rules::kJudgeHeight);
    if (level_rules::litAtStart(geo) > 0) return "Move the rings away until no star is lit";
    return "Test it, and solve it with 3 stars to share it";
}

}  // namespace skies
