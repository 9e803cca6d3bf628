/*
 * Turns touches, keys and tool bar taps into calls on a shared SkyEditor, and draws what comes of
 * them. A touch becomes a gesture when it begins, moves only the canvas while it lasts, and edits
 * the draft once when it ends, so a whole drag is one undo step. The layer keeps just view state:
 * the mode, the chosen piece, the gesture and the status texts. refresh redraws everything from
 * the editor, and update calls it when the revision has moved by another route, such as the end of
 * a test play.
 */
#include "sky_editor/sky_editor_layer.h"

#include <utility>

#include "bridge/share_text.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "level_rules/level_text.h"
#include "scenes/full_window.h"
#include "sky_editor/editor_canvas.h"
#include "sky_editor/editor_keys.h"

namespace skies {

namespace {

// A finger that moves less than this (design units) taps rather than drags.
constexpr float kTapSlop = 6;
constexpr float kStatusWidth = 300, kStatusSize = 12;
const engine::Color3B kGuideColour(62, 200, 255), kReadyColour(10, 250, 62), kRefusalColour(211, 255, 91);

// Asked anew at each use, so positions are converted with the window's present size.
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

size_t countOf(const EditorDraft& d, PieceKind kind) {
    return kind == PieceKind::Ring ? d.rings.size() : kind == PieceKind::Hidden ? d.hidden.size() : d.stars.size();
}

// Meant for the three placing modes; onTouchBegan checks for them first, since any other mode
// would come out as Ring.
PieceKind placedBy(EditorTool mode) {
    return mode == EditorTool::Star     ? PieceKind::Star
           : mode == EditorTool::Hidden ? PieceKind::Hidden
                                        : PieceKind::Ring;
}

}  // namespace

engine::Scene* SkyEditorLayer::createScene(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (SkyEditorLayer* layer = create(std::move(editor), std::move(hooks))) scene->addChild(layer);
    return scene;
}

SkyEditorLayer* SkyEditorLayer::create(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks) {
    return engine::createAutoreleased<SkyEditorLayer>(std::move(editor), std::move(hooks));
}

bool SkyEditorLayer::init(std::shared_ptr<SkyEditor> editor, SkyEditorHooks hooks) {
    // A null editor is refused here because the other methods use editor_ without a check.
    if (!editor || !Layer::init()) return false;
    editor_ = std::move(editor);
    hooks_ = std::move(hooks);
    const engine::Size win = winSize();

    engine::Sprite* background = engine::Sprite::create("game_bg.jpg");
    coverWindow(background);
    addChild(background);

    canvas_ = EditorCanvas::create();
    addChild(canvas_);

    toolBar_ = EditorToolBar::create([this](EditorTool tool) { onTool(tool); });
    addChild(toolBar_);

    status_ = engine::Label::createWithTTF("", "Designosaur-Regular.otf", kStatusSize, engine::Size(kStatusWidth, 0),
                                           engine::TextHAlignment::Center);
    // Anchored by its top edge, so a line that wraps grows downward, away from the tool bar.
    status_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    status_->setPosition(win.width / 2, win.height - EditorToolBar::height());
    addChild(status_);

    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](engine::Touch*) {
        // A cancelled touch makes no edit; the refresh draws the pieces where the draft still has
        // them.
        gesture_ = {};
        refresh();
    };
    events->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    // The undo chord acts when pressed: a Mac's browser sends no release for a key pressed with Cmd.
    keys->onKeyPressed = [this](int keyCode) {
        if (keyCode == kEditorKeyUndoChord) onTool(EditorTool::Undo);
    };
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    events->addEventListenerWithSceneGraphPriority(keys, this);

    refresh();
    scheduleUpdate();
    return true;
}

void SkyEditorLayer::update(float) {
    // Waits while a finger holds or places a piece, so a redraw from the draft does not undo what
    // the gesture is showing.
    if (editor_->revision() != shownRevision_ && gesture_.kind == Gesture::Kind::None) refresh();
}

bool SkyEditorLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Size win = winSize();
    const engine::Vec2 p = touch->getLocation();
    gesture_ = {};
    gesture_.start = p;
    if (p.y > win.height - EditorToolBar::height()) return false;  // between the tool bar's buttons
    // In link mode only rings are looked at, so a star lying over a ring does not get in the way.
    const std::optional<Piece> piece = editor_->pieceAt(screenToLevel(p, win), mode_ == EditorTool::Link);
    if (piece) {
        gesture_.kind = Gesture::Kind::Drag;
        gesture_.piece = *piece;
        // Keeps the piece from jumping to the finger. With the centre at (100, 100) and the finger
        // at (108, 95), grab is (-8, 5); a finger moved to (158, 95) then shows the piece at (150,
        // 100).
        if (engine::Node* sprite = canvas_->sprite(*piece)) gesture_.grab = sprite->getPosition() - p;
    } else if (mode_ == EditorTool::Ring || mode_ == EditorTool::Star || mode_ == EditorTool::Hidden) {
        gesture_.kind = Gesture::Kind::Place;
        gesture_.placing = placedBy(mode_);
        canvas_->preview(gesture_.placing, p);
    }
    // Claimed even when nothing was hit, so that onTouchEnded runs and a tap on empty sky clears
    // the choice.
    return true;
}

void SkyEditorLayer::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    // Once set it stays set: a finger that wanders off and comes back ends as a drag. Exactly 6
    // units still counts as a tap.
    if (p.distance(gesture_.start) > kTapSlop) gesture_.moved = true;
    if (gesture_.kind == Gesture::Kind::Drag && gesture_.moved) canvas_->drag(gesture_.piece, p + gesture_.grab);
    if (gesture_.kind == Gesture::Kind::Place) canvas_->preview(gesture_.placing, p);
}

void SkyEditorLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Size win = winSize();
    const engine::Vec2 p = touch->getLocation();
    const Gesture g = gesture_;
    // Cleared before the edit, which leaves update free to redraw again; the work below uses the
    // copy.
    gesture_ = {};
    refusal_.clear();
    shareNote_.clear();
    switch (g.kind) {
        case Gesture::Kind::Place:
            refusal_ = editor_->place(g.placing, screenToLevel(p, win));
            if (refusal_.empty())
                chosen_ = Piece{g.placing, static_cast<int>(countOf(editor_->draft(), g.placing)) - 1};
            break;
        case Gesture::Kind::Drag:
            if (!g.moved) {
                tap(g.piece);
                break;
            }
            // Adds the same offset as onTouchMoved, so the piece lands where it was last shown,
            // apart from snapping and the sky's edges.
            refusal_ = editor_->move(g.piece, screenToLevel(p + g.grab, win));
            chosen_ = g.piece;
            break;
        case Gesture::Kind::None: chosen_.reset(); break;
    }
    refresh();
}

// Leaves the redraw to onTouchEnded, which refreshes after it.
void SkyEditorLayer::tap(const Piece& piece) {
    switch (mode_) {
        case EditorTool::Delete:
            refusal_ = editor_->remove(piece);
            // Deleting shifts later indices down, so a kept choice could point at another piece.
            chosen_.reset();
            return;
        case EditorTool::Link:
            // The second ring stays chosen, so that a chain of links takes one tap a ring.
            if (chosen_ && *chosen_ != piece) refusal_ = editor_->toggleLink(chosen_->index, piece.index);
            // Tapping rings A, B, C links A to B and then B to C, with C left chosen. A second tap
            // on C makes no link and ends the chain.
            if (chosen_ == piece) {
                chosen_.reset();
            } else {
                chosen_ = piece;
            }
            return;
        default: chosen_ = piece;
    }
}

void SkyEditorLayer::onKeyReleased(int keyCode) {
    shareNote_.clear();
    switch (keyCode) {
        case engine::KEY_BACK:
            // Returns straight after the call, so nothing more here touches a layer that leaving
            // may take down.
            if (hooks_.leave) hooks_.leave();
            return;
        case kEditorKeyDelete:
        case kEditorKeyBackspace:
            // The key acts on the chosen piece in any mode. This branch refreshes by itself, while
            // the other leaves that to onTool.
            if (chosen_) {
                refusal_ = editor_->remove(*chosen_);
                chosen_.reset();
                refresh();
            } else {
                onTool(EditorTool::Delete);
            }
            return;
        case kEditorKeyU: onTool(EditorTool::Undo); return;
        case kEditorKeyT: onTool(EditorTool::Test); return;
        default: return;
    }
}

void SkyEditorLayer::onTool(EditorTool tool) {
    shareNote_.clear();
    switch (tool) {
        case EditorTool::Undo:
            refusal_ = editor_->undo() ? "" : "Nothing to undo";
            // The restored draft may have another piece, or none, at the chosen index.
            chosen_.reset();
            break;
        case EditorTool::Test: testPlay(); break;
        case EditorTool::Share: share(); break;
        default: setMode(tool);
    }
    refresh();
}

// Expects a mode tool; onTool handles undo, test and share before it gets here, and refreshes
// afterwards.
void SkyEditorLayer::setMode(EditorTool mode) {
    mode_ = mode;
    toolBar_->markMode(mode);
    refusal_.clear();
    // A new mode starts afresh: a ring chosen before would otherwise start the link mode's first link unasked.
    chosen_.reset();
}

// The outcome comes back through the editor and not this layer: playEnded moves the revision, and
// update then shows the new code or verdict.
void SkyEditorLayer::testPlay() {
    std::string problem = editor_->playProblem();
    if (problem.empty() && !hooks_.testPlay) problem = "A test play is not available here";
    // Also assigned when empty, which wipes the refusal of an earlier attempt.
    refusal_ = problem;
    if (!problem.empty()) return;
    // The play may end after this screen is gone: the editor is shared with it.
    hooks_.testPlay(editor_->playTables(kEditorPlayLevel, winSize()), kEditorPlayLevel,
                    [editor = editor_](const PlayEnd& end) { editor->playEnded(end); });
}

void SkyEditorLayer::share() {
    const std::string& code = editor_->code();
    if (code.empty()) {
        refusal_ = "Solve the sky with 3 stars to share it";
    } else if (!hooks_.share) {
        refusal_ = "Sharing is not available here";
    } else {
        // Must be cleared, as refresh would otherwise show an old refusal in place of the share
        // line.
        refusal_.clear();
        shareNote_ = hooks_.share(code, skyAddress(code));
    }
}

void SkyEditorLayer::refresh() {
    // Noted before drawing, so update does not redraw the same state on the next frame.
    shownRevision_ = editor_->revision();
    canvas_->show(editor_->draft(), editor_->startLight(winSize()), chosen_);
    // One line serves three sources: a refusal hides a share note, and either hides the next step.
    // The handlers clear the first two so that the guidance returns.
    if (!refusal_.empty()) {
        status_->setString(refusal_);
        status_->setTextColor(kRefusalColour);
    } else if (!shareNote_.empty()) {
        status_->setString(shareNote_);
        status_->setTextColor(kReadyColour);
    } else {
        status_->setString(editor_->nextStep());
        status_->setTextColor(editor_->code().empty() ? kGuideColour : kReadyColour);
    }
}

}  // namespace skies
