// One spot of the level map: the spot image for its kind, up to three small
// stars, the level number and the ring of the current spot. The map does the
// hit test; the widget takes no touches.
#pragma once

#include <string>

#include "data/menu_item.h"
#include "engine/node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LevelMenuItem : public engine::Node {
public:
    /// An empty spot (autoreleased); setMenuItem fills it.
    static LevelMenuItem* create();
    ~LevelMenuItem() override = default;

    /// Copies the record and builds and lays out the children; call once.
    void setMenuItem(SMenuItem item);
    /// Builds the spot sprite, the stars node (tag 100), the label and the ring; always true.
    bool initWithID();
    /// Image file of the current kind.
    std::string getItemStr() const;
    /// Colour of the level number for the current kind.
    engine::Color3B getColorLevelLabel() const;
    /// Sets the kind and swaps the spot sprite's texture (its size stays).
    void changeItemByID(int itemID);
    /// Shows or hides the ring; the spot becomes the current one (kind 2) unless it is a gate.
    void setRingLevel(bool on);
    /// Label visibility and text (the true level) from the record.
    void updateLevelLabel();
    /// Places sprite, label, ring and stars node at the record's position.
    void updateLevelItemPos();
    /// Stars node visibility and lit stars from the record.
    void updateStarState();
    /// Uniform scale of the spot sprite only.
    void setSpriteScale(float scale);

    // Record fields only; the children are not refreshed.
    /// Stars earned, 0 to 3.
    void setStar(int star) { item_.star = star; }
    /// Spot number, 1 to 120.
    void setLevel(int level) { item_.level = level; }
    int getLevel() const { return item_.level; }
    /// Path kind to this spot, 0 to 3.
    int getLineType() const { return item_.lineType; }
    void setLineType(int lineType) { item_.lineType = lineType; }
    /// Whether the stars and number show.
    void setStarState(bool state) { item_.starState = state; }

    /// The record shown.
    const SMenuItem& getMenuItem() const { return item_; }
    /// The level number label (a child), null before setMenuItem.
    engine::Label* getLevelLabel() const { return levelLabel_; }
    /// The current-spot ring (a child), null before setMenuItem.
    engine::Sprite* getRingSprite() const { return ringSprite_; }
    /// The spot image (a child), null before setMenuItem.
    engine::Sprite* getSpotSprite() const { return spotSprite_; }

private:
    SMenuItem item_;
    engine::Label* levelLabel_ = nullptr;   // child
    engine::Sprite* ringSprite_ = nullptr;  // child
    engine::Sprite* spotSprite_ = nullptr;  // child
};
