// Node: the element of the scene graph.
//
// A node has a position (of its anchor point, in its parent's space), an
// anchor point (0..1 of its content size), a content size, x/y scale, a
// rotation (degrees, clockwise), an opacity 0-255, visibility, a tag and a
// local z-order. Children are kept sorted by z-order, then by order of adding.
// A node draws its negative-z children, then itself, then the others.
//
// Opacity does not pass to children unless cascading is enabled (menus and
// buttons enable it, so a menu fades with its buttons).
//
// Actions and schedules of a node run only while the node is running (in the
// running scene); onExit pauses them, onEnter resumes them, cleanup stops them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Relative to the content size: (0, 0) bottom left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// The anchor in the node's own space (anchor * content size).
    Vec2 getAnchorPointInPoints() const;
    /// When on, the position names the node's origin (bottom left) while
    /// rotation and scale still turn about the anchor. Layers, scenes and
    /// menus have it on.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Sets x and y scale alike.
    virtual void setScale(float scale);
    /// The x scale (meant for uniformly scaled nodes).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance -----------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity as drawn: own opacity times that of cascading ancestors.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Tint; white leaves an image as it is. Used by sprites and labels.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    /// Changing the z-order re-sorts the node among its siblings.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- tree -------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    /// With cleanup the child's actions, schedules and listeners are stopped.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// The first child (in drawing order) with this tag, or null.
    Node* getChildByTag(int tag) const;
    /// The first child (in drawing order) that is a T, or null.
    template <class T>
    T* getChildOfType() const {
        for (Node* child : getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    /// Children in drawing order: by z-order, then order of adding.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    // --- running state --------------------------------------------------------
    bool isRunning() const { return running_; }
    /// Called when the node (or an ancestor) enters the running scene.
    virtual void onEnter();
    /// Called when a transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition that takes the node out starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene.
    virtual void onExit();
    /// Stops every action and schedule of the node and its children and
    /// removes their event listeners.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------------
    /// Starts `action` on this node (retained until done or stopped); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Stops every running action carrying this tag.
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------
    /// Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls `callback(dt)` every `interval` seconds (0: every frame), under `key`.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Calls `callback(dt)` once, `delay` seconds from now, under `key`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- transforms -----------------------------------------------------------------
    /// Local space to parent space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- drawing ----------------------------------------------------------------------
    /// Walks the subtree: negative-z children, draw(), the other children.
    /// `parentTransform` maps the parent's space to the world (design units).
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);
    /// Queues this node's own commands; `transform` maps its space to the world.
    virtual void draw(Renderer& renderer, const Mat4& transform, uint32_t flags);

    Node();
    ~Node() override;

protected:
    void sortChildrenIfNeeded() const;

private:
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool running_ = false;
    int tag_ = -1;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each retained
    mutable bool childrenDirty_ = false;
};

/// Tag meaning "no tag": nodes start with it.
inline constexpr int kInvalidTag = -1;

}  // namespace engine
