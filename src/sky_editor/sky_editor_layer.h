// SkyEditorLayer: the screen on which a player makes a sky of their own. The
// night sky with the draft on it (EditorCanvas), the tool bar along the top
// (EditorToolBar) and one line under it saying what the sky needs next or
// why the last action was refused. A touch on the sky places a piece of the
// chosen kind and drags it until the finger lifts; a touch on a piece drags
// it; a tap chooses it, or in the link mode joins it to the chosen ring, or
// in the delete mode deletes it. Every change is saved at once (the editor
// passed in does that) and shown when the editor's revision moves, also when
// a test play ends while the screen is away. Keys: editor_keys.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/layer.h"
#include "engine/math.h"
#include "sky_editor/editor_hooks.h"
#include "sky_editor/editor_tool_bar.h"
#include "sky_editor/sky_editor.h"

namespace engine {
class Label;
class Scene;
class Touch;
}  // namespace engine

namespace skies {

class EditorCanvas;

class SkyEditorLayer : public engine::Layer {
public:
    /// The editor's scene on `editor`, which it shares with the test plays it starts.
    static engine::Scene* createScene(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks);
    /// The screen (autoreleased), or null.
    static SkyEditorLayer* create(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks);
    using Layer::init;
    bool init(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks);

    /// Shows the draft again when the editor's revision has moved.
    void update(float dt) override;
    /// Touches on the sky (the tool bar's buttons take their own first).
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    /// Back leaves; the others as editor_keys.h says (the undo chord acts on its press).
    void onKeyReleased(int keyCode);
    /// A tool was tapped.
    void onTool(EditorTool tool);

    // Read access for tests.
    EditorTool mode() const { return mode_; }
    const std::optional<Piece>& chosen() const { return chosen_; }
    EditorToolBar* toolBar() const { return toolBar_; }
    EditorCanvas* canvas() const { return canvas_; }
    /// The line under the tool bar.
    engine::Label* status() const { return status_; }
    const SkyEditor& editor() const { return *editor_; }

private:
    // What the finger down now is doing.
    struct Gesture {
        enum class Kind { None, Drag, Place } kind = Kind::None;
        Piece piece;                          // Drag
        PieceKind placing = PieceKind::Ring;  // Place
        engine::Vec2 start;                   // where the touch began, design units
        engine::Vec2 grab;                    // the piece's centre minus the touch
        bool moved = false;                   // went past the slop: a drag, not a tap
    };

    void setMode(EditorTool mode);
    void tap(const Piece& piece);
    void testPlay();
    void share();
    void refresh();

    std::shared_ptr<SkyEditor> editor_;
    SkyEditorHooks hooks_;
    EditorTool mode_ = EditorTool::Ring;
    std::optional<Piece> chosen_;
    Gesture gesture_;
    std::string refusal_;    // why the latest action was refused; empty when it was not
    std::string shareNote_;  // what became of the latest share, until the next action
    int shownRevision_ = -1;
    EditorCanvas* canvas_ = nullptr;    // child
    EditorToolBar* toolBar_ = nullptr;  // child
    engine::Label* status_ = nullptr;   // child
};

}  // namespace skies
