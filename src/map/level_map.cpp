/*
 * Shows the path of levels and gates as a scrolling map and opens the one that is tapped. Spots
 * are children of contentLayer_, which rides in the scroll view, while the lines between them are
 * drawn by the map itself through a render command and so need the scroll offset added by hand.
 * Scroll events pile up in scrollAccumulator_, which updateSky pays out to the star sky. Progress
 * is read from UserData, and shownCurrent_ remembers which spot wears the ring, so that a draw
 * after an unlock can move it.
 */
#include "map/level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/format_int.h"
#include "data/user_data.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "map/level_menu_item.h"
#include "map/unlock_layer.h"
#include "scenes/full_window.h"
#include "scenes/game_function.h"
#include "scenes/node_tags.h"
#include "scenes/scene_factories.h"
#include "scenes/scene_fade.h"
#include "star_field/sky_node.h"

namespace {
constexpr float kSpotPitch = 61.0f;     // content height per map entry
constexpr double kTapSlop = 8.0;        // farther than this is a scroll
constexpr float kHitRadiusSq = 625.0f;  // 25 units around a spot centre
constexpr float kSpotMargin = 80.0f;    // a spot with its ring and stars reaches this far from its centre

}  // namespace

engine::Scene* LevelMap::createScene() {
    auto* scene = engine::Scene::create();
    // The order numbers, not the order of these calls, put the map above the background; without a
    // map the scene still gets its background.
    if (auto* map = LevelMap::create()) scene->addChild(map, 1);

    auto* background = engine::Sprite::create("game_bg.jpg");
    coverWindow(background);
    scene->addChild(background, 0);
    return scene;
}

LevelMap* LevelMap::create() { return engine::createAutoreleased<LevelMap>(); }

// The steps build on one another: buildScrollView makes contentLayer_, addSpots fills it and
// measures two heights, and startScrolling uses those heights to place the finished content.
bool LevelMap::init() {
    if (!engine::Layer::init()) return false;
    // Made here when a test opens the map first, before the sky draws its random numbers.
    UserData* data = UserData::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    sky_ = SkyNode::create();
    if (sky_) addChild(sky_, 1);
    addTotals(win);
    buildScrollView(win);
    const int last = data->getLastUnlockLevel();
    const SpotHeights heights = addSpots(win.width, last);
    startScrolling(last, heights);
    listen();
    return true;
}

// The anchor decides which edge stays put when the number gets longer: the star count has 0 and
// grows to the right, the gem count has 1 and grows to the left, away from the window's edge.
engine::Label* LevelMap::addCounter(int value, const engine::Vec2& at, const engine::Vec2& anchor,
                                    const engine::Color3B& colour) {
    auto* label = engine::Label::createWithTTF(formatInt("%d", value), "OliJo-Bold.ttf", 14, engine::Size(0, 0),
                                               engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    addChild(label, 1);
    return label;
}

void LevelMap::addTotals(const engine::Size& win) {
    UserData* data = UserData::getInstance();
    auto* starButton = engine::MenuItemImage::create("map_btn_star.png", "map_btn_star.png", [this] { onStar(); });
    starButton->setPosition(20, win.height - 26);
    starLabel_ = addCounter(data->getStars(), engine::Vec2(32, win.height - 27), engine::Vec2(0, 0.5f),
                            engine::Color3B(254, 214, 106));
    // Right edge on the icon's centre; the icon draws its gem in its right half.
    gemLabel_ = addCounter(data->getPrize(), engine::Vec2(win.width - 32, win.height - 26), engine::Vec2(1, 0.5f),
                           engine::Color3B(89, 209, 0));

    // The gem icon is a button without action, so it sits in the menu too.
    starButton->setFocusName("Stars, " + std::to_string(data->getStars()));
    auto* gemIcon = engine::MenuItemImage::create("map_btn_gem.png", "map_btn_gem.png");
    gemIcon->setFocusName("Gems, " + std::to_string(data->getPrize()));
    gemIcon->setPosition(win.width - 32, win.height - 26);
    auto* menu = engine::Menu::create({starButton, gemIcon});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void LevelMap::buildScrollView(const engine::Size& win) {
    scrollView_ = engine::ScrollView::create(win);
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView_->setClippingEnabled(false);
    scrollView_->setInertiaScrollEnabled(true);

    // Touches pass on (not swallowed), so the scroll view still scrolls.
    contentLayer_ = engine::Layer::create();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  contentLayer_);
}

LevelMap::SpotHeights LevelMap::addSpots(float width, int last) {
    const std::map<int, SMenuItem> entries = UserData::getInstance()->getLevelMenuMap();
    // Entries without a level count towards the height too, though they get no item: 120 entries
    // make 7320 units.
    const engine::Size contentSize(width, kSpotPitch * static_cast<float>(entries.size()));
    contentLayer_->setContentSize(contentSize);
    scrollView_->setInnerContainerSize(contentSize);

    SpotHeights heights;
    for (const auto& [spot, entry] : entries) {
        if (entry.level == 0) continue;
        auto* item = LevelMenuItem::create();
        item->setMenuItem(entry);
        if (entry.level == 6) heights.sixth = entry.position.y;
        if (entry.level == last) {
            heights.last = entry.position.y;
            item->setRingLevel(true);
            // onDrawPaths compares this with the last unlocked level to notice that a gate was
            // opened.
            shownCurrent_ = last;
        }
        // The level serves as the tag by which focusSpots and onDrawPaths find the item again.
        item->setTag(entry.level);
        contentLayer_->addChild(item, 100);
    }
    return heights;
}

void LevelMap::startScrolling(int last, const SpotHeights& heights) {
    scrollView_->addChildToContainer(contentLayer_, 0);
    scrollView_->addEventListener(
        [this](engine::ScrollView* sender, engine::ScrollView::EventType type) { scrollEvent(sender, type); });

    // Past spot 6 the content starts raised, so the current spot comes into view sooner.
    if (last > 6) {
        const engine::Vec2 at = scrollView_->getInnerContainerPosition();
        // The shift is the height of the current spot above spot 6. With the sixth at 400, the
        // current one at 1000 and the container at -6000, it starts from -5400.
        scrollView_->setInnerContainerPosition(engine::Vec2(0, at.y - heights.sixth + heights.last));
    }

    // Order 0 keeps the spots and lines beneath the counters and the menu, which were added with
    // order 1.
    addChild(scrollView_, 0);
    scrollView_->scrollToBottom(0.5f, true);

    scrollAccumulator_ = 0;
    lastContainerY_ = contentLayer_->getPositionY();
}

void LevelMap::listen() {
    schedule([this](float dt) { updateSky(dt); }, 0, "LevelMap::updateSky");
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    // Up and Down walk the path, as Tab and Shift+Tab do (the spots come first in the focus order).
    keys->onKeyPressed = [dispatcher](int keyCode) {
        // With Shift taken off the code, Shift+Up and Shift+Down work like the plain keys.
        const int key = engine::keyWithoutShift(keyCode);
        if (key == engine::KEY_UP || key == engine::KEY_DOWN)
            dispatcher->getFocus().move(key == engine::KEY_UP ? 1 : -1);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* focus = engine::EventListenerFocus::create();
    // The list is built when it is asked for, so its rectangles follow the scrolling and its names
    // the player's progress.
    focus->things = [this] { return focusSpots(); };
    dispatcher->addEventListenerWithSceneGraphPriority(focus, this);
}

// The table is walked by ascending spot number, and that is the order in which Up moves forward
// and Down moves back.
std::vector<engine::FocusThing> LevelMap::focusSpots() {
    UserData* data = UserData::getInstance();
    const int last = data->getLastUnlockLevel();
    std::vector<engine::FocusThing> things;
    for (const auto& [spot, entry] : data->getLevelMenuMap()) {
        engine::Node* item = contentLayer_->getChildByTag(entry.level);
        if (entry.level == 0 || !item) continue;
        engine::FocusThing thing;
        thing.role = "spot";
        // Copied because the onFocus callback outlives this loop and needs a value of its own.
        const int level = entry.level;
        if (data->isSpecialLevel(level)) {
            thing.name = "Gate, " + std::to_string(data->getLevelNeedStar(level)) + " stars needed";
            // Only a gate before the last unlocked spot has been passed. With last at 12, a gate
            // at 8 reads as open, while one at 12 still names the stars it needs.
            if (level < last) thing.name = "Gate, open";
        } else {
            thing.name = "Level " + std::to_string(data->getTrueLevel(level));
            if (level > last) {
                thing.name += ", not yet open";
            } else {
                const int stars = data->getLevelStar(level);
                thing.name += ", " + std::to_string(stars) + (stars == 1 ? " star" : " stars");
            }
        }
        // The map's own hit circle around the spot's centre.
        const engine::Vec2 at = contentLayer_->convertToWorldSpace(entry.position);
        // 25 * 0.8 gives 20, so the rectangle is 40 by 40: its sides lie inside the tap circle and
        // its corners, about 28 from the centre, just outside.
        const float r = std::sqrt(kHitRadiusSq) * 0.8f;
        thing.rect = engine::Rect(at.x - r, at.y - r, 2 * r, 2 * r);
        thing.node = item;
        thing.preferred = level == last;
        thing.onFocus = [this, level] { scrollSpotIntoView(level); };
        things.push_back(std::move(thing));
    }
    return things;
}

// Leaves a spot alone while it is comfortably visible and otherwise scrolls so that it lands at
// half the window's height. With h = 480, a spot at 500 is above the limit of 380; a container at
// -1000 then goes to -1260, which brings the spot down to 240.
void LevelMap::scrollSpotIntoView(int level) {
    const SMenuItem entry = UserData::getInstance()->getLevelMenuItemByLevel(level);
    const float h = engine::Director::getInstance()->getWinSize().height;
    const float at = contentLayer_->convertToWorldSpace(entry.position).y;
    // The same band the top bar and the bottom edge leave free.
    const float low = 80, high = h - 100;
    if (at >= low && at <= high) return;
    const float y = scrollView_->getInnerContainerPosition().y;
    scrollView_->scrollTo(y + h / 2 - at, 0.3f, true);
}

void LevelMap::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) {
    // Runs before the scroll view is visited: spots well outside the window
    // are skipped, so a frame draws a dozen spots rather than all 120.
    const float y = scrollView_->getInnerContainer()->getPositionY();
    const float h = engine::Director::getInstance()->getWinSize().height;
    for (engine::Node* child : contentLayer_->getChildren()) {
        if (auto* spot = dynamic_cast<LevelMenuItem*>(child)) {
            // Adding the container's offset turns the spot's height in the content into its height
            // in the window.
            const float at = spot->getMenuItem().position.y + y;
            spot->setVisible(at > -kSpotMargin && at < h + kSpotMargin);
        }
    }
    pathsCommand_.init(0);
    // The renderer is given the command's address, so the command is a member; transform and flags
    // are copied into the callback, which therefore does not depend on the arguments of this call.
    pathsCommand_.func = [this, transform, flags] { onDrawPaths(transform, flags); };
    renderer.addCustomCommand(&pathsCommand_);
}

void LevelMap::goToGameScene(int level) {
    // While the unlock dialog is up, taps that reach the map must not start a level or open a
    // second dialog.
    if (getChildByTag(kUnlockDialogTag)) return;
    UserData* data = UserData::getInstance();
    data->setLevel(level);
    // A spot that needs stars is a gate and never leads to a level. Only the gate the player has
    // just reached opens the dialog; one already passed does nothing.
    if (data->getLevelNeedStar(level) > 0) {
        if (level == data->getLastUnlockLevel()) {
            if (auto* dialog = UnlockLayer::create()) {
                dialog->setTag(kUnlockDialogTag);
                addChild(dialog, 1000);
            }
        }
        return;
    }
    fadeToScene(scenes::openLevel, asset_stage::kLevelPlay);
}

// Adds up how far the container has moved since the last event, whatever the event's type, so
// several events between two sky updates are not lost.
void LevelMap::scrollEvent(engine::ScrollView* /*sender*/, engine::ScrollView::EventType /*type*/) {
    const float y = scrollView_->getInnerContainer()->getPositionY();
    scrollAccumulator_ += y - lastContainerY_;
    lastContainerY_ = y;
}

// Spreads a scroll over several updates by moving the sky a third of what is left each time: 9
// gives steps of 3, 2, 1.33 and so on. A rest of 1 or less is no longer reduced, so the sky goes
// on drifting gently by a third of it.
void LevelMap::updateSky(float /*dt*/) {
    const float step = scrollAccumulator_ / 3;
    if (std::fabs(scrollAccumulator_) > 1) scrollAccumulator_ -= step;
    if (sky_) sky_->moveParticles(step);
}

void LevelMap::onStar() { ENGINE_LOGD("main", "LevelMap::onStar"); }

bool LevelMap::onTouchBegan(engine::Touch* touch) {
    touchStart_ = touch->getLocation();
    // Accepting each touch is what gets its end delivered to onTouchEnded, where a tap is told
    // from a scroll.
    return true;
}

void LevelMap::onTouchMoved(engine::Touch* /*touch*/) {}

void LevelMap::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    const double dx = static_cast<double>(p.x) - touchStart_.x;
    const double dy = static_cast<double>(p.y) - touchStart_.y;
    // Measured from start to end: a finger that moved by (5,6) went 7.8 units and taps, one that
    // moved by (6,6) went 8.5 and has scrolled.
    if (std::sqrt(dx * dx + dy * dy) > kTapSlop) return;

    // Spot positions are stored in content coordinates, so the touch is taken there too and the
    // scroll offset drops out.
    const engine::Vec2 local = scrollView_->getInnerContainer()->convertToNodeSpace(p);
    UserData* data = UserData::getInstance();
    const int last = data->getLastUnlockLevel();
    const std::map<int, SMenuItem> entries = data->getLevelMenuMap();
    for (const auto& [spot, entry] : entries) {
        const float ex = entry.position.x - local.x, ey = entry.position.y - local.y;
        // Squared distances spare a root. The limit itself is outside: 24 units away hits, 25 does
        // not. Spots beyond the last unlocked level do not react.
        if (ex * ex + ey * ey < kHitRadiusSq && entry.level <= last) goToGameScene(entry.level);
    }
}

void LevelMap::onKeyReleased(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    fadeToScene(scenes::openHome, asset_stage::kFirstScreen);
}

// Runs when the renderer reaches the queued command. Before drawing the lines it brings the ring
// and the counters up to date, as each draw passes through here after the unlock dialog has
// changed the progress.
void LevelMap::onDrawPaths(const engine::Mat4& transform, uint32_t flags) {
    UserData* data = UserData::getInstance();
    const int last = data->getLastUnlockLevel();
    if (shownCurrent_ != last) {
        // A gate was opened in the unlock dialog: move the ring past it.
        if (auto* old = dynamic_cast<LevelMenuItem*>(contentLayer_->getChildByTag(shownCurrent_))) {
            old->setRingLevel(false);
            old->changeItemByID(6);
            old->setSpriteScale(1.5142857f);
        }
        if (auto* now = dynamic_cast<LevelMenuItem*>(contentLayer_->getChildByTag(last))) now->setRingLevel(true);
        shownCurrent_ = last;
        starLabel_->setString(formatInt("%d", data->getStars()));
        gemLabel_->setString(formatInt("%d", data->getPrize()));
    }

    auto* textures = engine::Director::getInstance()->getTextureCache();
    engine::Texture2D* blue = textures->addImage("line_blue.png");
    engine::Texture2D* grey = textures->addImage("line_grey.png");
    // The transform is the map's own, not the container's, so this offset is added to both ends of
    // each line to make it scroll with the spots.
    const engine::Vec2 c = scrollView_->getInnerContainer()->getPosition();
    const float h = engine::Director::getInstance()->getWinSize().height;
    const std::map<int, SMenuItem>& entries = data->getLevelMenuMap();
    GameFunction* lines = GameFunction::GetInstance();
    const engine::Color3B white(255, 255, 255);
    const bool flag = flags != 0;

    for (const auto& [spot, entry] : entries) {
        if (entry.lineType <= 0) continue;
        // The table is keyed by spot number, so the spot before is the previous key.
        const auto previous = entries.find(entry.level - 1);
        // A spot without a predecessor in the table gets its line from the content's origin.
        const engine::Vec2 from = previous != entries.end() ? previous->second.position : engine::Vec2();
        const engine::Vec2 to = entry.position;
        const float fromY = contentLayer_->convertToWorldSpace(from).y;
        const float toY = contentLayer_->convertToWorldSpace(to).y;
        // Skips a line only when both ends lie beyond the same edge; one with its ends on opposite
        // sides still crosses the window and is drawn.
        if ((fromY < 0 && toY < 0) || (fromY > h && toY > h)) continue;

        if (entry.lineType == 1) {
            const engine::Vec2 d = to - from;
            const float len = d.length();
            // Two spots in the same place have no direction, and the divisions below would be by
            // zero.
            if (len <= 0) continue;
            // Each dash is 4 units long and followed by a gap of 5, so they repeat every 9 units.
            // A stretch of 61 units gets 6 dashes, starting at 0, 9 and so on up to 45, and the
            // last 12 units stay bare.
            const engine::Vec2 dash = d * 4 / len, gap = d * 5 / len;
            const int n = static_cast<int>(len / 9);
            for (int i = 0; i < n; ++i) {
                const engine::Vec2 a = from + c + dash * static_cast<float>(i) + gap * static_cast<float>(i);
                const engine::Vec2 b = a + dash;
                lines->drawLine(lines->TwoToFourPoint(a, b, 2), grey, white, transform, flag);
            }
        } else {
            lines->drawLine(lines->TwoToFourPoint(from + c, to + c, 2), blue, white, transform, flag);
        }
    }
}
