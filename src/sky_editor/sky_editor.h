// The sky editor's rules, free of drawing: the draft a player is making
// (editor_draft.h), the edits a touch or a key makes on it (place, move,
// delete, link), several steps of undo, and what a test play of it ends in:
// given where the rings stood when a play ended with 3 stars, that becomes
// the answer, the level rules judge the whole sky, and it gets its sky code,
// or the one-line reason why not. Every position lands on the code's 0.05
// step inside the sky, and every count stops at the level rules' limit, so
// the editor never makes what the code's decoder would refuse.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "level_rules/level_tables.h"
#include "scenes/play_end.h"
#include "sky_editor/editor_draft.h"

namespace skies {

enum class PieceKind { Star, Ring, Hidden };

/// One piece of the draft: its kind and its index in that kind's list.
struct Piece {
    PieceKind kind = PieceKind::Star;
    int index = 0;
    bool operator==(const Piece&) const = default;
};

/// Whether each star and hidden star is lit where the rings stand, in draft order.
struct StartLight {
    std::vector<bool> stars, hidden;
};

/// How a test play ended (scenes/play_end.h).
using PlayEnd = ::PlayEnd;

/// Undo steps kept; the oldest is forgotten first.
inline constexpr int kEditorUndoSteps = 64;
/// How near a touch must come to a piece's centre to take it, in level units: a fingertip (14 design units) for a
/// star or hidden star, the ring's radius for a ring.
inline constexpr float kStarReach = 28.0f, kRingReach = 40.0f;

class SkyEditor {
public:
    /// An editor on `draft`; one that breaks the limits (editorDraftProblem) is replaced by an empty draft, and an
    /// answer that no longer gives a code is dropped.
    explicit SkyEditor(EditorDraft draft = {});

    const EditorDraft& draft() const { return draft_; }
    /// Moves on every change of the draft, its code or the verdict on the last play: a view redraws when it moves.
    int revision() const { return revision_; }
    /// Called with the draft after every change of it (edits, undo, a play that gave a code), to save it.
    void setChangeListener(std::function<void(const EditorDraft&)> listener) { listener_ = std::move(listener); }

    // Edits, one undo step each. Each returns why it was refused, empty when it was made. Positions are level units;
    // a piece lands on the nearest 0.05 step inside the sky, and stops at the sky's edge. An edit drops the answer.

    /// Places a piece; refused when the sky holds as many of its kind as it may.
    std::string place(PieceKind kind, const engine::Vec2& at);
    /// Moves a piece; a move that leaves it where it stands changes nothing and takes no undo step.
    std::string move(const Piece& piece, const engine::Vec2& to);
    /// Deletes a piece; a ring takes its links along and the rings after it move down one number.
    std::string remove(const Piece& piece);
    /// Joins two different rings, or parts them if they are joined: one link per pair, so the links stay within their
    /// limit.
    std::string toggleLink(int a, int b);
    /// Back to the draft before the latest edit (its answer and code too); false when there is none.
    bool undo();
    bool canUndo() const { return !history_.empty(); }

    /// The piece a touch at `at` (level units) takes: the nearest star or hidden star within kStarReach, else the
    /// nearest ring within kRingReach, else none. `ringsOnly` looks at the rings alone.
    std::optional<Piece> pieceAt(const engine::Vec2& at, bool ringsOnly = false) const;
    /// What the rings light where they stand, as the play field lights it on a `win` window.
    StartLight startLight(const engine::Size& win) const;

    // Test play and the code.

    /// Why the draft cannot be played yet (a play needs a star and a ring); empty when it can.
    std::string playProblem() const;
    /// The draft as the game's level tables under `level`, for a `win` window: stars, rings where they stand with
    /// their links, hidden stars, and the answer rings once the sky has a code.
    LevelTables playTables(int level, const engine::Size& win) const;
    /// Takes in how a test play ended. A completed play with 3 stars whose rings make an answer the level rules
    /// accept gives the sky its code, and the draft keeps that answer (taking no undo step). Returns why no code came
    /// of it, empty when one did; the reason is also the verdict nextStep shows. A play left unfinished changes
    /// nothing.
    std::string playEnded(const PlayEnd& end);
    /// The sky's code; empty until a play gave one, and again after the next edit.
    const std::string& code() const { return code_; }
    /// One line on what comes next: the sky can be shared, why the last play gave no code, what it still lacks, or
    /// that it is ready for a test.
    std::string nextStep() const;

private:
    // Makes `next` the draft as one undo step.
    void commit(EditorDraft next);
    void changed(bool draftChanged);

    EditorDraft draft_;
    std::deque<EditorDraft> history_;  // drafts before each edit, oldest first
    std::string code_;
    std::string verdict_;  // why the last play gave no code
    int revision_ = 0;
    std::function<void(const EditorDraft&)> listener_;
};

}  // namespace skies
