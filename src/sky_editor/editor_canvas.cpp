/*
 * Draws the sky being edited from a draft. show rebuilds a sprite for each piece under pieces_ and
 * keeps the pointers by kind in draft order; drag and preview then move sprites without touching
 * the draft, until the next show rebuilds them from it. Each frame, draw queues a command that
 * calls drawLines, which takes the ends of the links from the ring sprites as they stand at that
 * moment. The index of a ring in the draft, in sprites_ and in links_ must therefore mean the same
 * ring.
 */
#include "sky_editor/editor_canvas.h"

#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "level_rules/level_rules.h"
#include "level_rules/level_text.h"
#include "scenes/dashed_link.h"
#include "scenes/piece_look.h"

namespace skies {

namespace {

constexpr int kRingZ = 1;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The child is placed in the parent's own coordinates, half its content size in, so it stays
// centred as the parent moves or scales.
engine::Sprite* childAtCentre(engine::Sprite* parent, const char* file, uint8_t opacity, bool additive = false) {
    engine::Sprite* child = engine::Sprite::create(file);
    const engine::Size& size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    child->setOpacity(opacity);
    if (additive) child->setBlendFunc(engine::BlendFunc::ADDITIVE);
    parent->addChild(child);
    return child;
}

// A piece as the play field draws it: lit, a star shows its bright dot in place of the dim one, and a hidden star
// its bright image at half opacity; chosen, it glows.
engine::Sprite* pieceSprite(PieceKind kind, bool lit, bool chosen) {
    switch (kind) {
        case PieceKind::Ring: {
            engine::Sprite* ring = engine::Sprite::create("game_hand.png");
            ring->setOpacity(chosen ? 255 : piece_look::kRingRestOpacity);
            if (chosen) childAtCentre(ring, "game_hand_on.png", 255);
            return ring;
        }
        case PieceKind::Star: {
            engine::Sprite* star = engine::Sprite::create("game_dot_off.png");
            star->setScale(piece_look::kStarScale);
            // The dim dot turns transparent but stays in place, because it is the parent that
            // carries the bright dot and the glow.
            star->setOpacity(lit ? 0 : 255);
            if (lit) {
                childAtCentre(star, "game_dot_on.png", piece_look::kLitOpacity)->setScale(piece_look::kLitDotScale);
            }
            if (chosen) childAtCentre(star, "game_starlight_bule_1.png", 160, true);
            return star;
        }
        case PieceKind::Hidden: {
            engine::Sprite* star = engine::Sprite::create("game_star_off.png");
            star->setOpacity(lit ? piece_look::kFoundHiddenOpacity : 255);
            if (lit) childAtCentre(star, "game_star_on.png", piece_look::kLitOpacity);
            if (chosen) childAtCentre(star, "game_starlight_yellow_1.png", 160, true);
            return star;
        }
    }
    // Reached only for a value that is none of the three kinds above.
    return nullptr;
}

}  // namespace

EditorCanvas* EditorCanvas::create() { return engine::createAutoreleased<EditorCanvas>(); }

bool EditorCanvas::init() {
    if (!Layer::init()) return false;
    pieces_ = engine::Layer::create();
    pieces_->setPosition(0, 0);
    addChild(pieces_);
    return true;
}

// Pointers taken earlier from sprite() or sprites() must not be used after this call, since the
// old sprites are removed here. Positions are computed for the current window size, so a resized
// window needs another show.
void EditorCanvas::show(const EditorDraft& draft, const StartLight& light, const std::optional<Piece>& chosen) {
    pieces_->removeAllChildren();
    // The preview was a child of pieces_ too, so its pointer has to go with the children; preview
    // makes a new sprite when it finds null.
    preview_ = nullptr;
    // Copied because drawLines needs the links on later frames, when the caller's draft may have
    // changed or gone.
    links_ = draft.links;
    const engine::Size win = winSize();
    for (PieceKind kind : {PieceKind::Star, PieceKind::Hidden, PieceKind::Ring}) {
        const std::vector<engine::Vec2>& points = kind == PieceKind::Star     ? draft.stars
                                                  : kind == PieceKind::Hidden ? draft.hidden
                                                                              : draft.rings;
        // For rings this binds the hidden stars' list, which is then not read: isLit tests the
        // kind first.
        const std::vector<bool>& lit = kind == PieceKind::Star ? light.stars : light.hidden;
        std::vector<engine::Sprite*>& sprites = sprites_[static_cast<int>(kind)];
        sprites.clear();
        for (size_t k = 0; k < points.size(); ++k) {
            // A light list shorter than the points leaves the remaining pieces unlit.
            const bool isLit = kind != PieceKind::Ring && k < lit.size() && lit[k];
            // An empty optional equals no piece, so nothing glows when nothing is chosen.
            engine::Sprite* sprite = pieceSprite(kind, isLit, chosen == Piece{kind, static_cast<int>(k)});
            sprite->setPosition(levelToScreen(points[k], win));
            // The higher order keeps rings above stars and hidden stars, whichever were added
            // first.
            pieces_->addChild(sprite, kind == PieceKind::Ring ? kRingZ : 0);
            sprites.push_back(sprite);
        }
    }
}

engine::Sprite* EditorCanvas::sprite(const Piece& piece) const {
    const std::vector<engine::Sprite*>& sprites = sprites_[static_cast<int>(piece.kind)];
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (piece.index < 0 || static_cast<size_t>(piece.index) >= sprites.size()) return nullptr;
    return sprites[piece.index];
}

void EditorCanvas::drag(const Piece& piece, const engine::Vec2& at) {
    engine::Sprite* s = sprite(piece);
    if (!s) return;
    s->setPosition(at);
    if (piece.kind == PieceKind::Ring) s->setOpacity(255);  // held, as in play
}

// The first call after a show makes the sprite and later calls only move it, so a change of kind
// takes a show in between. The sprite is kept out of sprites_, where it would upset the match with
// draft indices.
void EditorCanvas::preview(PieceKind kind, const engine::Vec2& at) {
    if (!preview_) {
        preview_ = pieceSprite(kind, false, true);
        pieces_->addChild(preview_, kind == PieceKind::Ring ? kRingZ : 0);
    }
    preview_->setPosition(at);
}

void EditorCanvas::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) {
    lineCommand_.init(0);
    // The function runs later, when the renderer reaches the command, so transform and flags are
    // captured by value. The command is a member for the same reason: it has to outlive this call.
    // Queuing it before Layer::draw puts the lines first.
    lineCommand_.func = [this, transform, flags] { drawLines(transform, flags); };
    renderer.addCustomCommand(&lineCommand_);
    Layer::draw(renderer, transform, flags);
}

void EditorCanvas::drawLines(const engine::Mat4& transform, uint32_t flags) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    // Ring positions are relative to pieces_, so that layer's own position goes along with them.
    const engine::Vec2 offset = pieces_->getPosition();

    const engine::Size win = winSize();
    const engine::Vec2 corners[] = {
        levelToScreen({static_cast<float>(level_rules::kSkyMinX), static_cast<float>(level_rules::kSkyMinY)}, win),
        levelToScreen({static_cast<float>(level_rules::kSkyMaxX), static_cast<float>(level_rules::kSkyMinY)}, win),
        levelToScreen({static_cast<float>(level_rules::kSkyMaxX), static_cast<float>(level_rules::kSkyMaxY)}, win),
        levelToScreen({static_cast<float>(level_rules::kSkyMinX), static_cast<float>(level_rules::kSkyMaxY)}, win),
    };
    engine::Texture2D* frame = cache->addImage("line_grey.png");
    // The modulo closes the frame: k = 3 joins the last corner to the first.
    for (int k = 0; k < 4; ++k) drawDashedLink(corners[k], corners[(k + 1) % 4], {}, frame, transform, flags);

    engine::Texture2D* link = cache->addImage("line_white.png");
    const std::vector<engine::Sprite*>& rings = sprites(PieceKind::Ring);
    for (const auto& [a, b] : links_) {
        if (static_cast<size_t>(b) >= rings.size()) continue;
        drawDashedLink(rings[a]->getPosition(), rings[b]->getPosition(), offset, link, transform, flags);
    }
}

}  // namespace skies
