// Node: tree, geometry, running state and the per-node entry points to the
// scheduler, action manager and event dispatcher.
#include "engine/node.h"

#include <algorithm>

#include "core/director_access.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

namespace engine {
namespace {

// Order of adding, across all parents: ties between equal z-orders.
uint64_t nextArrival() {
    // One counter for every node, so arrival numbers are unique and still compare correctly after
    // a child moves to another parent.
    static uint64_t counter = 0;
    return ++counter;
}

// The children at the moment of the call, kept alive while callbacks run
// (an onEnter or onExit may add or remove siblings).
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

// parent * fromAffine(t), without the full 4x4 product (this runs for
// every node of every frame).
Mat4 appendAffine(const Mat4& parent, const AffineTransform& t) {
    const float* p = parent.m;
    // The copy supplies elements 8 to 11, the z column, which a 2D transform leaves as it is; the
    // loop overwrites the other three columns.
    Mat4 r = parent;
    for (int row = 0; row < 4; ++row) {
        r.m[row] = p[row] * t.a + p[4 + row] * t.b;
        r.m[4 + row] = p[row] * t.c + p[4 + row] * t.d;
        r.m[12 + row] = p[row] * t.tx + p[4 + row] * t.ty + p[12 + row];
    }
    return r;
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::Node() = default;

Node::~Node() {
    // Scheduler, action manager and dispatcher refer to the node as a target, so its entries go
    // before the memory does. Each may be absent, hence the null tests.
    if (auto* d = existingDispatcher()) d->removeEventListenersForTarget(this);
    if (auto* s = existingScheduler()) s->unscheduleAllForTarget(this);
    if (auto* a = existingActionManager()) a->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // Someone else may still hold the child after this release, and it must not keep a pointer
        // to a destroyed parent. No exit callbacks run here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// --- geometry -----------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
// The anchor is a fraction of the content size: (0.5, 0.5) on a 200 by 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// --- appearance ---------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not the node's own, and the recursion stops at the first parent
    // that does not cascade. With 128 on both levels the result is 128 * 128 / 255, cut to 64.
    if (parent_ && parent_->isCascadeOpacityEnabled()) {
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    }
    return opacity_;
}

void Node::setColor(const Color3B& color) { color_ = color; }
void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A re-ordered node goes after its new equals, as if added again.
    orderOfArrival_ = nextArrival();
    // Only marks the list; sorting waits for the next lookup or visit, so many changes cost one
    // sort.
    if (parent_) parent_->childrenDirty_ = true;
}

// --- tree ---------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored, not moved: remove it from the old parent
    // first. Only direct self-adding is caught, not a longer cycle.
    if (!child || child == this || child->parent_) return;
    // This reference is the parent's ownership; removeChild or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // The child is fully linked by now, so its callbacks can use its parent. Under a parent that
    // is not running it waits for the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child leaves while still linked, so its callbacks can reach parent and scene. A child
    // that never entered gets no exit calls.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and scheduled callbacks stay, merely paused by onExit, and resume
    // when the node is added to a running parent again.
    if (cleanup) child->cleanup();
    // Look again: the callbacks above may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // May drop the last reference, so the child is not touched afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Removal edits children_, so the loop walks a copy. A child that a callback has already
    // removed fails removeChild's parent test and is skipped.
    for (auto& child : snapshot(children_)) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Sorted first so that duplicates resolve predictably: the lowest z-order wins, then the
    // earliest arrival.
    sortChildrenIfNeeded();
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// Returns the live list, not a copy: adding, removing or sorting children while iterating over it
// invalidates the iteration.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached subtree. A scene without a
    // parent returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Children given as z 0 arrival 5, z 0 arrival 3 and z -1 arrival 9 end up as z -1, then
    // arrival 3, then arrival 5.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- running state ------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered at once
    // by addChild.
    running_ = true;
    if (auto* s = existingScheduler()) s->resumeTarget(this);
    if (auto* a = existingActionManager()) a->resumeTarget(this);
    for (auto& child : snapshot(children_)) {
        // A callback may have removed this child or already entered it; the two tests keep it from
        // entering wrongly or twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Children leave before their parent is paused, the reverse of onEnter.
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    if (auto* s = existingScheduler()) s->pauseTarget(this);
    if (auto* a = existingActionManager()) a->pauseTarget(this);
    running_ = false;
}

// Final, unlike onExit: actions, callbacks and listeners are removed for the whole subtree, and
// entering again does not bring them back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (auto* d = existingDispatcher()) d->removeEventListenersForTarget(this);
    for (auto& child : snapshot(children_)) child->cleanup();
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused on a node that is not running; onEnter resumes
    // it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (auto* a = existingActionManager()) a->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (auto* a = existingActionManager()) a->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (auto* a = existingActionManager()) a->removeActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    auto* a = existingActionManager();
    return a ? a->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    auto* a = existingActionManager();
    return a ? a->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling -----------------------------------------------------------------

void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this, !running_); }

void Node::unscheduleUpdate() {
    if (auto* s = existingScheduler()) s->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, false, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Differs from schedule only in the flag after the time, which asks for a single call. Here
    // too the entry waits, paused, until the node runs.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, delay, true, !running_, key);
}

void Node::unschedule(const std::string& key) {
    if (auto* s = existingScheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    auto* s = existingScheduler();
    return s && s->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (auto* s = existingScheduler()) s->unscheduleAllForTarget(this);
}

// --- transforms -----------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // This cancels the anchor shift below for an unscaled, unrotated node, so its own (0, 0) lands
    // exactly on position_.
    if (ignoreAnchorForPosition_) origin += anchor;
    // translate(origin) * rotate * scale * translate(-anchor), multiplied out.
    AffineTransform t = rotation_ == 0 ? AffineTransform::identity() : AffineTransform::rotation(rotation_);
    // Scale applies before rotation, so scaleX_ multiplies the whole x column (a, b) and scaleY_
    // the y column (c, d).
    t.a *= scaleX_;
    t.b *= scaleX_;
    t.c *= scaleY_;
    t.d *= scaleY_;
    // Chosen so that the anchor lands on origin. With position (100, 50), anchor (10, 10) and
    // scale 2, the offset is (80, 30), and the anchor maps to 2 * 10 + 80 = 100 and 2 * 10 + 30 =
    // 50.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// The box is in the parent's space and covers this node's content only, not its children.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                             t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    // A 100 by 50 node turned by 90 degrees gives a box 50 wide and 100 high.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- drawing ----------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Hides the whole subtree, since children are reached only through here.
    if (!visible_) return;
    const Mat4 transform = appendAffine(parentTransform, getNodeToParentTransform());
    sortChildrenIfNeeded();
    // Indexed afresh each time and each child held while it draws: a draw
    // that changes the tree costs at most an odd frame, never a freed node.
    std::size_t i = 0;
    // Children with negative z-order go behind the node. For z-orders -1, 0 and 2 the order is -1,
    // the node itself, 0, 2; the second loop continues from the same index, which relies on the
    // sort above.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        RefPtr<Node> child(children_[i]);
        child->visit(renderer, transform, parentFlags);
    }
    draw(renderer, transform, parentFlags);
    for (; i < children_.size(); ++i) {
        RefPtr<Node> child(children_[i]);
        child->visit(renderer, transform, parentFlags);
    }
}

void Node::draw(Renderer&, const Mat4&, uint32_t) {}

}  // namespace engine
