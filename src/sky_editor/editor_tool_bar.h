// The sky editor's tool bar: eight round buttons in a row along the top of
// the window, each with its picture (the game's own ring, star and hidden
// star images among them) and a caption. Five tools are modes (what a touch
// on the sky does: place a ring, link rings, place a star or a hidden star,
// delete); the chosen mode shows a glow. Undo, test and share act at once.
#pragma once

#include <array>
#include <functional>

#include "engine/node.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace skies {

enum class EditorTool { Ring, Link, Star, Hidden, Delete, Undo, Test, Share };
inline constexpr int kEditorToolCount = 8;

class EditorToolBar : public engine::Node {
public:
    /// A bar across the top of the window; `pressed` hears every tap on a tool (autoreleased, or null).
    static EditorToolBar* create(std::function<void(EditorTool)> pressed);
    using Node::init;
    bool init(std::function<void(EditorTool)> pressed);

    /// Shows the glow on `mode`'s button (a mode tool).
    void markMode(EditorTool mode);
    /// A tool's button.
    engine::MenuItem* button(EditorTool tool) const { return buttons_[static_cast<int>(tool)]; }
    /// Height of the bar with its captions, design units down from the window's top edge.
    static float height();

private:
    std::function<void(EditorTool)> pressed_;
    std::array<engine::MenuItem*, kEditorToolCount> buttons_{};  // children of the bar's menu
    engine::Sprite* modeGlow_ = nullptr;                         // child
};

}  // namespace skies
