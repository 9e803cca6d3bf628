/*
 * Builds a map spot from its record as four children: image, stars node, number label and ring.
 * setMenuItem stores the record, creates the children through initWithID and then runs the update
 * methods, which copy position, text and visibility from the record. Later changes go through
 * changeItemByID and setRingLevel, which work on the same record and children.
 */
#include "map/level_menu_item.h"

#include <cstdio>

#include "data/format_int.h"
#include "data/user_data.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "scenes/node_tags.h"

namespace {}

LevelMenuItem* LevelMenuItem::create() {
    auto* item = new LevelMenuItem();
    if (item->engine::Node::init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

void LevelMenuItem::setMenuItem(SMenuItem item) {
    item_ = item;
    // The children have to exist first: the updates skip what is missing. A second run of
    // initWithID would add a second set of children.
    initWithID();
    updateLevelLabel();
    updateLevelItemPos();
    updateStarState();
}

bool LevelMenuItem::initWithID() {
    spotSprite_ = engine::Sprite::create(getItemStr());
    addChild(spotSprite_);

    auto* stars = engine::Node::create();
    for (int i = 0; i < 3; ++i) {
        // The stars form a shallow arch: i = 0, 1, 2 gives (-7, 15), (0, 17) and (7, 15).
        const engine::Vec2 at(7.0f * (i - 1), i % 2 == 0 ? 15.0f : 17.0f);
        auto* dark = engine::Sprite::create("map_star_dark.png");
        dark->setPosition(at);
        stars->addChild(dark);
        auto* light = engine::Sprite::create("map_star_light.png");
        light->setPosition(at);
        // The tag lets updateStarState find the lit star again. The dark one at the same place
        // stays visible, so star = 2 shows two lit and one dark.
        light->setTag(i);
        light->setVisible(i < item_.star);
        stars->addChild(light);
    }
    stars->setPosition(20, 20);
    stars->setVisible(item_.starState);
    stars->setTag(kSpotStarsTag);
    addChild(stars);

    levelLabel_ =
        engine::Label::createWithTTF("0", "OliJo-Bold.ttf", 12, engine::Size(0, 0), engine::TextHAlignment::Left);
    levelLabel_->setColor(getColorLevelLabel());
    levelLabel_->setVisible(false);
    addChild(levelLabel_);

    ringSprite_ = engine::Sprite::create("map_ring_level.png");
    ringSprite_->setVisible(false);
    addChild(ringSprite_);
    return true;
}

std::string LevelMenuItem::getItemStr() const {
    switch (item_.itemID) {
        case 2: return "map_spot_play.png";
        case 3: return "map_spot_yellow.png";
        case 4: return "map_spot_blue.png";
        case 5: return "map_spot_block.png";
        case 6: return "map_spot_block_on.png";
        case 7: return "map_end.png";
        default: return "map_spot_dark.png";
    }
}

engine::Color3B LevelMenuItem::getColorLevelLabel() const {
    switch (item_.itemID) {
        case 3: return engine::Color3B(255, 84, 0);
        case 4: return engine::Color3B(0, 113, 228);
        default: return engine::Color3B(255, 255, 255);
    }
}

void LevelMenuItem::changeItemByID(int itemID) {
    item_.itemID = itemID;
    if (!spotSprite_) return;
    spotSprite_->setTexture(engine::Director::getInstance()->getTextureCache()->addImage(getItemStr()));
}

void LevelMenuItem::setRingLevel(bool on) {
    // initWithID creates the ring after the label, so an existing ring also means an existing
    // label for the lines below.
    if (!ringSprite_) return;
    ringSprite_->setVisible(on);
    levelLabel_->setVisible(true);
    if (item_.itemID == 5 || item_.itemID == 6) {
        levelLabel_->setVisible(false);
    } else {
        changeItemByID(2);
    }
}

void LevelMenuItem::updateLevelLabel() {
    if (!levelLabel_) return;
    levelLabel_->setVisible(item_.starState);
    // Gates (kinds 5 and 6) carry no number, whatever starState says. The text is still set while
    // hidden, so setRingLevel can show the label later without filling it.
    if (item_.itemID == 5 || item_.itemID == 6) levelLabel_->setVisible(false);
    levelLabel_->setString(formatInt("%d", UserData::getInstance()->getTrueLevel(item_.level)));
}

void LevelMenuItem::updateLevelItemPos() {
    // The children take the record's position and the node itself is not moved, so an offset given
    // to the node would add to it.
    if (spotSprite_) spotSprite_->setPosition(item_.position);
    if (levelLabel_) levelLabel_->setPosition(item_.position);
    if (ringSprite_) ringSprite_->setPosition(item_.position);
    if (engine::Node* stars = getChildByTag(kSpotStarsTag)) stars->setPosition(item_.position);
}

void LevelMenuItem::updateStarState() {
    engine::Node* stars = getChildByTag(kSpotStarsTag);
    if (!stars) return;
    stars->setVisible(item_.starState);
    for (int i = 0; i < 3; ++i) {
        if (engine::Node* light = stars->getChildByTag(i)) light->setVisible(i < item_.star);
    }
}

void LevelMenuItem::setSpriteScale(float scale) {
    if (spotSprite_) spotSprite_->setScale(scale);
}
