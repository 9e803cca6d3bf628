// EditorCanvas: the sky being made, drawn as the play field draws a level:
// the game's ring, star and hidden-star sprites where the draft puts them,
// lit where the rings light them now (a start must light nothing), and the
// links as the play field's dashed bands between the ring sprites, beneath
// them. A faint dashed frame marks the sky pieces must stay in. The chosen
// piece glows. Sprites may be moved while a finger drags them; the links
// follow, since they are drawn from the sprites every frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/layer.h"
#include "engine/renderer.h"
#include "sky_editor/editor_draft.h"
#include "sky_editor/sky_editor.h"

namespace engine {
class Sprite;
}

namespace skies {

class EditorCanvas : public engine::Layer {
public:
    /// An empty canvas covering the window (autoreleased), or null.
    static EditorCanvas* create();
    bool init() override;

    /// Draws `draft` anew for the current window: stars and hidden stars lit as `light` says, `chosen` glowing.
    void show(const EditorDraft& draft, const StartLight& light, const std::optional<Piece>& chosen);
    /// Puts a piece's sprite at `at` (design units) while a finger drags it; nothing for a piece not shown.
    void drag(const Piece& piece, const engine::Vec2& at);
    /// Shows a piece of `kind` about to be placed at `at` (design units), until the next show.
    void preview(PieceKind kind, const engine::Vec2& at);
    /// A piece's sprite, or null.
    engine::Sprite* sprite(const Piece& piece) const;
    /// Sprites of one kind, in draft order.
    const std::vector<engine::Sprite*>& sprites(PieceKind kind) const { return sprites_[static_cast<int>(kind)]; }

    /// Queues the frame and the links, beneath the pieces.
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    void drawLines(const engine::Mat4& transform, uint32_t flags);

    engine::CustomCommand lineCommand_;
    std::vector<std::pair<int, int>> links_;
    std::array<std::vector<engine::Sprite*>, 3> sprites_;  // by kind; children of pieces_
    engine::Layer* pieces_ = nullptr;                      // child
    engine::Sprite* preview_ = nullptr;                    // child of pieces_, or null
};

}  // namespace skies
