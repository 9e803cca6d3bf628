// Menu and image buttons.
//
// A menu is placed by its origin and passes its opacity to its buttons (a
// menu fades with its buttons). It claims a touch that begins on one of its
// visible, enabled buttons (only while the menu and all its ancestors are
// visible) and swallows it; the button shows its pressed image while the
// touch is over it and fires when the touch ends on it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void()>;
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Fires the callback (if enabled).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The button's rectangle in its parent's space.
    Rect rect() const;
    /// The button's name in the player's words, for the focus order (engine/focus.h): "Pause".
    void setFocusName(std::string name) { focusName_ = std::move(name); }
    const std::string& getFocusName() const { return focusName_; }

    MenuItem();

protected:
    Callback callback_;
    std::string focusName_;
    bool selected_ = false;
    bool enabled_ = true;
};

/// A button with a normal and a pressed image; its content size is the
/// normal image's. Placed by its centre.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback = nullptr);
    bool initWithFiles(const std::string& normalFile, const std::string& pressedFile, Callback callback);

    /// Replaces the normal image (the content size follows it).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }

    void selected() override;
    void unselected() override;

private:
    void updateImagesVisibility();
    Node* normal_ = nullptr;   // child
    Node* pressed_ = nullptr;  // child
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void onEnter() override;
    void onExit() override;

    Menu();
    ~Menu() override;

private:
    MenuItem* itemForTouch(const Vec2& worldLocation) const;
    bool isVisibleUpward() const;

    EventListenerTouchOneByOne* listener_ = nullptr;  // owned by the dispatcher
    MenuItem* selectedItem_ = nullptr;
};

}  // namespace engine
