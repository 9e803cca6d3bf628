// Menu and image buttons: one touch listener per menu, swallowing touches
// that begin on a visible, enabled button.
#include "engine/menu.h"

#include <algorithm>

#include "core/director_access.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// Compares pointers only: the remembered button may have been freed.
bool isChildOf(const Node* parent, const Node* child) {
    const auto& children = parent->getChildren();
    return std::find(children.begin(), children.end(), child) != children.end();
}

}  // namespace

// --- MenuItem -------------------------------------------------------------------

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this button (or the whole screen).
    RefPtr<MenuItem> hold(this);
    // Calling a copy keeps the running function object intact even if the callback assigns a new
    // one to this button.
    auto callback = callback_;
    callback();
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

// A scaled button covers its scaled size, as the touch test sees it.
Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemImage ----------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile, Callback callback) {
    auto* item = new MenuItemImage();
    if (item->initWithFiles(normalFile, pressedFile, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& pressedFile, Callback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    setNormalImage(Sprite::create(normalFile));
    // Without a pressed file pressed_ stays unset, and updateImagesVisibility keeps showing the
    // normal image while the button is held.
    if (!pressedFile.empty()) setSelectedImage(Sprite::create(pressedFile));
    return true;
}

void MenuItemImage::setNormalImage(Node* image) {
    // Setting the current image again must stop here, or the removal further down would take out
    // the very node that was just added.
    if (image == normal_) return;
    if (image) {
        // The image fills the button: its origin at the button's origin.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
        // Only the normal image sets the button's size, and with it the area itemForTouch tests; a
        // pressed image of another size leaves that area alone. Passing null drops the old image
        // but keeps the size.
        setContentSize(image->getContentSize());
    }
    if (normal_) removeChild(normal_, true);
    normal_ = image;
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Node* image) {
    if (image == pressed_) return;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    if (pressed_) removeChild(pressed_, true);
    pressed_ = image;
    updateImagesVisibility();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    // The pressed image replaces the normal one only when it exists, so a held button never goes
    // blank for want of it.
    const bool showPressed = selected_ && pressed_;
    if (normal_) normal_->setVisible(!showPressed);
    if (pressed_) pressed_->setVisible(showPressed);
}

// --- Menu -------------------------------------------------------------------------

Menu::Menu() = default;

Menu::~Menu() {
    if (listener_) {
        // The listener's lambdas hold a bare pointer to this menu, so it has to leave the
        // dispatcher before the menu is gone. The dispatcher itself may no longer exist, in which
        // case only the menu's own reference is given up.
        if (auto* d = existingDispatcher()) d->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) {
        // Null entries are skipped, so a button that failed to be created does not stop the rest
        // of the menu.
        if (item) addChild(item);
    }
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered on entry: a cleanup (removal) drops the listener, and a menu
    // added again must hear touches again.
    if (listener_ && listener_->isRegistered()) return;
    // A listener that is no longer registered is replaced by a new one. The retain below is
    // balanced either here on a later entry or in the destructor.
    if (listener_) listener_->release();
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch) {
        // Returning false leaves the touch to other listeners. The parents are checked here
        // because itemForTouch looks only at each button's own visibility.
        if (Director::getInstance()->isInTransition() || !isRunning() || !isVisibleUpward()) return false;
        MenuItem* item = itemForTouch(touch->getLocation());
        if (!item) return false;
        selectedItem_ = item;
        item->selected();
        return true;
    };
    // The highlight follows the finger: sliding from A to B unselects A and selects B, so a
    // release there activates B, and sliding onto empty space leaves nothing selected. The old
    // button is touched only if it is still a child, since it may have been removed during the
    // touch.
    listener_->onTouchMoved = [this](Touch* touch) {
        MenuItem* item = itemForTouch(touch->getLocation());
        MenuItem* current = selectedItem_;
        if (item == current) return;
        selectedItem_ = item;
        if (current && isChildOf(this, current)) current->unselected();
        if (item) item->selected();
    };
    listener_->onTouchEnded = [this](Touch* touch) {
        MenuItem* current = selectedItem_;
        // Cleared before activation, so a callback that makes the menu exit finds no selected
        // button left in onExit.
        selectedItem_ = nullptr;
        if (!current || !isChildOf(this, current)) return;
        // Both are held because the callback may remove the menu or the button while this handler
        // is still running.
        RefPtr<Menu> holdMenu(this);
        RefPtr<MenuItem> holdItem(current);
        current->unselected();
        // The hit test is repeated at the release point, so a button that was hidden or disabled
        // during the touch, or that the finger has left, is unselected without being activated.
        if (itemForTouch(touch->getLocation()) == current) current->activate();
    };
    listener_->onTouchCancelled = [this](Touch*) {
        MenuItem* current = selectedItem_;
        selectedItem_ = nullptr;
        if (current && isChildOf(this, current)) current->unselected();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // Leaving in mid-touch drops the highlight, and the cleared pointer makes a later end of that
    // touch do nothing. The listener is not removed here; onEnter checks whether it is still
    // registered.
    if (selectedItem_ && isChildOf(this, selectedItem_)) selectedItem_->unselected();
    selectedItem_ = nullptr;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& worldLocation) const {
    const auto& children = getChildren();
    // Topmost button first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Only direct children that are menu items count; other nodes in the menu are passed over
        // and do not block a button beneath them.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // A button shrunk to nothing (scale 0, as before it pops in) has no
        // inverse transform and nothing to hit.
        const AffineTransform toWorld = item->getNodeToWorldTransform();
        if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) continue;
        // Testing in the button's own space takes its scale and rotation into account. For a
        // 100x50 button drawn at scale 2 with its corner at world (10, 10), a touch at (150, 90)
        // becomes (70, 40), which is inside.
        const Vec2 local = toWorld.inverse().apply(worldLocation);
        const Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::isVisibleUpward() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace engine
