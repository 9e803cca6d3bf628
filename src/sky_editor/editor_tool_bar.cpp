/*
 * Builds a row of captioned picture buttons along the window's top edge and hands each tap to a
 * single callback as an EditorTool. The buttons live in a menu, while the captions and the glow
 * are children of the bar itself. init fills buttons_ before it marks a mode, since markMode reads
 * the chosen button's position. The bar keeps no mode of its own: its owner calls markMode.
 */
#include "sky_editor/editor_tool_bar.h"

#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace skies {

namespace {

// Buttons 44 units across at full size, shrunk to sit 40 units apart.
constexpr float kSpacing = 40, kButtonScale = 0.8f;
// Distances down from the window's top edge. A button is 44 * 0.8 = 35.2 units across, so one
// centred at 26 ends at 43.6, clear of the captions at 52.
constexpr float kButtonTop = 26, kCaptionTop = 52, kBarHeight = 58;
constexpr float kCaptionSize = 10;
const engine::Color3B kCaptionColour(62, 200, 255);

// Must stay in EditorTool's order, because init casts the index k to a tool.
const char* const kCaptions[kEditorToolCount] = {"Ring", "Link", "Star", "Hidden", "Delete", "Undo", "Test", "Share"};

// `offset` counts from the button's centre.
engine::Sprite* picture(engine::Node* button, const char* file, float scale, const engine::Vec2& offset = {}) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    const engine::Size& size = button->getContentSize();
    sprite->setPosition(engine::Vec2(size.width / 2, size.height / 2) + offset);
    sprite->setScale(scale);
    button->addChild(sprite, 1);
    return sprite;
}

// A stretch of the link's band, `length` units long, turned `degrees` clockwise from upright.
void band(engine::Node* button, const engine::Vec2& offset, float length, float degrees) {
    engine::Sprite* sprite = picture(button, "line_white.png", 1.0f, offset);
    sprite->setScaleX(0.5f);
    // Dividing by the image's own height makes the band `length` units long whatever the picture's
    // size.
    sprite->setScaleY(length / sprite->getContentSize().height);
    sprite->setRotation(degrees);
}

// An arrow of bands (the shipped fonts hold no arrow glyph), pointing left or right.
void arrow(engine::Node* button, bool right) {
    const float side = right ? 1.0f : -1.0f;
    // Laid on its side, the 18 unit shaft runs from -9 to 9, which puts the tip at 9.
    band(button, {0, 0}, 18, 90);
    // The head's two strokes meet at the tip, 9 units out, at 45 degrees to the shaft.
    band(button, {side * 6.2f, 2.8f}, 8, right ? 135.0f : 45.0f);
    // A stroke of 8 at 45 degrees reaches 4 * 0.707 = 2.83 each way from its middle, so this one
    // ends at 6.2 + 2.83 = 9.03 across and about 0 up.
    band(button, {side * 6.2f, -2.8f}, 8, right ? 45.0f : 135.0f);
}

void addPicture(engine::Node* button, EditorTool tool) {
    switch (tool) {
        case EditorTool::Ring: picture(button, "game_hand.png", 0.6f); break;
        case EditorTool::Link: {
            // Two small rings joined by a stretch of the link's band.
            picture(button, "game_hand.png", 0.3f, {-11, 0});
            picture(button, "game_hand.png", 0.3f, {11, 0});
            // This local hides the function band here; its 1.4 below multiplies the image's height
            // and is no length in units.
            engine::Sprite* band = picture(button, "line_white.png", 1.0f);
            band->setRotation(90);
            band->setScaleX(0.5f);
            band->setScaleY(1.4f);
            break;
        }
        case EditorTool::Star: picture(button, "game_dot_on.png", 0.9f); break;
        case EditorTool::Hidden: picture(button, "game_star_on.png", 0.9f); break;
        case EditorTool::Delete: picture(button, "btn_warn_close.png", 0.6f); break;
        case EditorTool::Undo: arrow(button, false); break;
        case EditorTool::Test: picture(button, "help_hand.png", 0.32f, {2, -2}); break;
        case EditorTool::Share: arrow(button, true); break;
    }
}

}  // namespace

EditorToolBar* EditorToolBar::create(std::function<void(EditorTool)> pressed) {
    return engine::createAutoreleased<EditorToolBar>(std::move(pressed));
}

float EditorToolBar::height() { return kBarHeight; }

bool EditorToolBar::init(std::function<void(EditorTool)> pressed) {
    if (!Node::init()) return false;
    pressed_ = std::move(pressed);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    modeGlow_ = engine::Sprite::create("game_starlight_bule_1.png");
    modeGlow_->setBlendFunc(engine::BlendFunc::ADDITIVE);
    addChild(modeGlow_);

    std::vector<engine::MenuItem*> items;
    for (int k = 0; k < kEditorToolCount; ++k) {
        const auto tool = static_cast<EditorTool>(k);
        // Counted from the left edge: the first centre is at 20 and the eighth at 20 + 7 * 40 =
        // 300.
        const engine::Vec2 at(kSpacing / 2 + kSpacing * k, win.height - kButtonTop);
        auto* button = engine::MenuItemImage::create("map_spot_dark.png", "map_spot_blue.png", [this, tool] {
            if (pressed_) pressed_(tool);
        });
        button->setScale(kButtonScale);
        button->setPosition(at);
        button->setFocusName(kCaptions[k]);
        addPicture(button, tool);
        buttons_[k] = button;
        items.push_back(button);

        engine::Label* caption = engine::Label::createWithTTF(kCaptions[k], "Designosaur-Regular.otf", kCaptionSize);
        caption->setTextColor(kCaptionColour);
        caption->setPosition(at.x, win.height - kCaptionTop);
        addChild(caption);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    // With the menu at the origin, button positions are also positions in the bar, which lets
    // markMode copy one straight to the glow.
    menu->setPosition(0, 0);
    addChild(menu);
    markMode(EditorTool::Ring);
    return true;
}

void EditorToolBar::markMode(EditorTool mode) { modeGlow_->setPosition(button(mode)->getPosition()); }

}  // namespace skies
