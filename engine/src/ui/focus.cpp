// The focus order, the keys that move and press through it, and the ring.
// The order is collected afresh at every key and frame, so it always shows
// what the screen holds now; the focus follows its thing by node.
#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/director.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {

EventListenerFocus* EventListenerFocus::create() {
    auto* l = new EventListenerFocus();
    l->autorelease();
    return l;
}

void keepFocusInside(Node* node) {
    auto* modal = EventListenerFocus::create();
    modal->modal = true;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal, node);
}

namespace {

// Buttons whose centres lie this close in height share a row of reading order.
constexpr float kRowHeight = 12.0f;

Rect worldRect(const Node& node) {
    const AffineTransform t = node.getNodeToWorldTransform();
    const Size s = node.getContentSize();
    const Vec2 corners[] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                            t.apply({s.width, s.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 centre(const Rect& r) { return {r.getMinX() + r.size.width / 2, r.getMinY() + r.size.height / 2}; }

struct Walk {
    std::unordered_map<const Node*, std::vector<EventListenerFocus*>> sources;
    std::vector<FocusThing> own;      // from focus listeners, in drawing order
    std::vector<FocusThing> buttons;  // from menus, sorted afterwards

    void visit(const Node* node) {
        if (!node->isVisible()) return;  // nothing hidden is pressable
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i]);
        take(node);
        for (; i < children.size(); ++i) visit(children[i]);
    }

    void take(const Node* node) {
        if (auto it = sources.find(node); it != sources.end()) {
            for (EventListenerFocus* l : it->second) {
                if (!l->things) continue;
                for (FocusThing& thing : l->things()) own.push_back(std::move(thing));
            }
        }
        if (!dynamic_cast<const Menu*>(node)) return;
        for (Node* child : node->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            const Rect r = worldRect(*item);
            if (r.size.width <= 0 || r.size.height <= 0) continue;  // popping in from nothing
            FocusThing thing;
            thing.role = "button";
            thing.name = item->getFocusName();
            thing.rect = r;
            thing.node = item;
            buttons.push_back(std::move(thing));
        }
    }
};

// Drawing order of the tree, to find the topmost modal node.
void order(const Node* node, std::unordered_map<const Node*, int>& rank, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) order(children[i], rank, next);
    rank[node] = next++;
    for (; i < children.size(); ++i) order(children[i], rank, next);
}

bool visibleUpward(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

std::vector<FocusThing> Focus::things() const {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) return {};
    Walk walk;
    const Node* modal = nullptr;
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    order(scene, rank, next);
    for (EventListenerFocus* l : director->getEventDispatcher()->focusListeners()) {
        const Node* node = l->getNode();
        if (!node || !node->isRunning() || !rank.count(node)) continue;
        walk.sources[node].push_back(l);
        if (l->modal && visibleUpward(node) && (!modal || rank[node] > rank[modal])) modal = node;
    }
    walk.visit(modal ? modal : scene);
    std::stable_sort(walk.buttons.begin(), walk.buttons.end(), [](const FocusThing& a, const FocusThing& b) {
        const Vec2 ca = centre(a.rect), cb = centre(b.rect);
        const float rowA = std::round(ca.y / kRowHeight), rowB = std::round(cb.y / kRowHeight);
        if (rowA != rowB) return rowA > rowB;
        return ca.x < cb.x;
    });
    std::vector<FocusThing> all = std::move(walk.own);
    for (FocusThing& b : walk.buttons) all.push_back(std::move(b));
    return all;
}

std::vector<FocusThing> Focus::currentThings() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (scene != scene_) {
        // A new screen: what was focused or held belongs to the old one.
        scene_ = scene;
        focused_ = holding_ = nullptr;
        hold_ = {};
    }
    std::vector<FocusThing> all = things();
    const auto has = [&](const Node* node) {
        return std::any_of(all.begin(), all.end(), [&](const FocusThing& t) { return t.node == node; });
    };
    if (holding_ && !has(holding_)) {
        holding_ = nullptr;
        hold_ = {};
    }
    // Until a key moves it, the focus keeps to the first (or preferred) thing, also while a dialog's buttons
    // pop in one by one.
    if (!all.empty() && (landed_ || !focused_ || !has(focused_))) {
        auto preferred = std::find_if(all.begin(), all.end(), [](const FocusThing& t) { return t.preferred; });
        focused_ = (preferred != all.end() ? *preferred : all.front()).node;
        landed_ = true;
    }
    if (all.empty()) focused_ = nullptr;
    return all;
}

void Focus::move(int by) {
    std::vector<FocusThing> all = currentThings();
    if (all.empty()) return;
    const auto n = static_cast<int>(all.size());
    int i = 0;
    while (i < n && all[static_cast<std::size_t>(i)].node != focused_) ++i;
    // The focus just landed on a new screen's first thing: the first Tab stays there.
    if (!std::exchange(landed_, false)) i = ((i + by) % n + n) % n;
    FocusThing& thing = all[static_cast<std::size_t>(i)];
    focused_ = thing.node;
    ENGINE_LOGD("focus", "focus on %s", thing.name.c_str());
    if (thing.onFocus) thing.onFocus();
}

void Focus::focus(const Node* node) {
    for (FocusThing& thing : currentThings()) {
        if (thing.node != node) continue;
        focused_ = node;
        landed_ = false;
        if (thing.onFocus) thing.onFocus();
        return;
    }
}

void Focus::press() {
    std::vector<FocusThing> all = currentThings();
    landed_ = false;
    auto it = std::find_if(all.begin(), all.end(), [&](const FocusThing& t) { return t.node == focused_; });
    if (it == all.end()) return;
    if (it->press) {
        auto fn = it->press;
        fn();
    } else {
        Director::getInstance()->getEventDispatcher()->tapAt(centre(it->rect));
    }
}

void Focus::hold(const Node* thing, FocusHold hold) {
    holding_ = thing;
    focused_ = thing;
    landed_ = false;
    hold_ = std::move(hold);
}

void Focus::drop() {
    if (!holding_) return;
    holding_ = nullptr;
    FocusHold held = std::exchange(hold_, {});
    if (held.drop) held.drop();
}

bool Focus::keyPressed(int keyCode) {
    const int key = keyWithoutShift(keyCode);
    const bool shift = (keyCode & KEY_SHIFT) != 0;
    if (key == KEY_BACK) {
        // The back key leaves the ring as it was: a touch player may use it.
        if (holding_) {
            currentThings();
            drop();
        }
        return false;
    }
    if (key != KEY_TAB && key != KEY_ENTER && key != KEY_SPACE && key != KEY_LEFT && key != KEY_RIGHT &&
        key != KEY_UP && key != KEY_DOWN)
        return false;
    const bool wasShown = std::exchange(shown_, true);
    currentThings();
    if (holding_) {
        const float step = shift ? kFocusFineStep : kFocusStep;
        switch (key) {
            case KEY_LEFT: hold_.move({-step, 0}); return true;
            case KEY_RIGHT: hold_.move({step, 0}); return true;
            case KEY_UP: hold_.move({0, step}); return true;
            case KEY_DOWN: hold_.move({0, -step}); return true;
            default: drop(); return true;
        }
    }
    if (!focused_) return false;
    if (key == KEY_TAB) {
        // The first Tab shows where the focus is; the next ones move it.
        if (!wasShown) landed_ = true;
        move(shift ? -1 : 1);
        return true;
    }
    if (key == KEY_ENTER || key == KEY_SPACE) {
        press();
        return true;
    }
    return false;  // the arrows, for a screen's own listener
}

void Focus::touched() {
    shown_ = false;
    if (!holding_) return;  // a touch player's touches cost no walk of the scene
    currentThings();
    drop();
}

void Focus::draw(Renderer& renderer) {
    if (!shown_) return;
    const std::vector<FocusThing> all = currentThings();
    auto it = std::find_if(all.begin(), all.end(), [&](const FocusThing& t) { return t.node == focused_; });
    if (it == all.end()) return;
    // A bright band inside a dark one: it stands out against the night sky and any light image alike.
    struct Band {
        float outset, width;
        uint8_t r, g, b, a;
    };
    constexpr Band kBands[] = {{4.5f, 1.5f, 0, 0, 0, 190}, {3.0f, 2.0f, 255, 222, 96, 255}};
    for (const Band& band : kBands) {
        const Rect& r = it->rect;
        const float x0 = r.getMinX() - band.outset, y0 = r.getMinY() - band.outset;
        const float x1 = r.getMaxX() + band.outset, y1 = r.getMaxY() + band.outset;
        const float w = band.width;
        const Rect sides[] = {
            {x0, y0, x1 - x0, w}, {x0, y1 - w, x1 - x0, w}, {x0, y0, w, y1 - y0}, {x1 - w, y0, w, y1 - y0}};
        for (const Rect& s : sides) {
            QuadVertex quad[4];
            const Vec2 at[] = {{s.getMinX(), s.getMinY()},
                               {s.getMaxX(), s.getMinY()},
                               {s.getMinX(), s.getMaxY()},
                               {s.getMaxX(), s.getMaxY()}};
            for (int k = 0; k < 4; ++k) {
                quad[k] = {at[k].x, at[k].y, band.r, band.g, band.b, band.a, 0, 0};
            }
            renderer.addQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, quad);
        }
    }
}

}  // namespace engine
