// The scrolling map of 120 spots joined by paths, over the night sky, with
// the star and gem totals in the top corners. A tap on an unlocked spot
// plays it; a tap on the current gate opens the unlock dialog; the back key
// returns to the home page.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/focus.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scroll_view.h"

namespace engine {
class Label;
class Scene;
class Touch;
}  // namespace engine

class SkyNode;

class LevelMap : public engine::Layer {
public:
    /// The map scene: background (z 0) and the map layer (z 1).
    static engine::Scene* createScene();
    /// The map layer (autoreleased), or null.
    static LevelMap* create();
    bool init() override;

    /// Queues the paths command, so the paths lie under the layer's children.
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;

    /// Plays spot `level`, or opens the unlock dialog when it is the current gate.
    void goToGameScene(int level);
    /// Every scroll view event: collects the container's motion for the sky.
    void scrollEvent(engine::ScrollView* sender, engine::ScrollView::EventType type);
    /// Every frame: passes a third of the collected motion to the sky; `dt` is unused.
    void updateSky(float dt);
    /// Star button: only logs.
    void onStar();

    /// Touch handlers of the content layer: a tap (moved at most 8 units) picks a spot.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    /// Back key: fades to the home page.
    void onKeyReleased(int keyCode);

    /// The paths command's callback (world space, design units).
    void onDrawPaths(const engine::Mat4& transform, uint32_t flags);

    /// The scroll view holding the content layer.
    engine::ScrollView* getScrollView() const { return scrollView_; }
    /// The layer holding the spots (tag = spot number).
    engine::Layer* getContentLayer() const { return contentLayer_; }
    /// The star total at the top left.
    engine::Label* getStarLabel() const { return starLabel_; }
    /// The gem total at the top right.
    engine::Label* getGemLabel() const { return gemLabel_; }
    /// The star field over the spots.
    SkyNode* getSky() const { return sky_; }
    /// The spot that wears the ring now.
    int getShownCurrentSpot() const { return shownCurrent_; }

private:
    /// The spots along the path, for the focus: the next level preferred.
    std::vector<engine::FocusThing> focusSpots();
    /// Scrolls the map (the scroll view's own glide) until spot `level` is well inside the window.
    void scrollSpotIntoView(int level);
    // The heights of spot 6 and of the last unlocked spot in the content.
    struct SpotHeights {
        float sixth = 0, last = 0;
    };
    /// The star button, the two totals and the gem icon in the top corners.
    void addTotals(const engine::Size& win);
    /// One total: "%d" of `value` in the counters' font, added at z-order 1.
    engine::Label* addCounter(int value, const engine::Vec2& at, const engine::Vec2& anchor,
                              const engine::Color3B& colour);
    /// The scroll view and the content layer with its tap listener.
    void buildScrollView(const engine::Size& win);
    /// One spot per map entry on the content layer, the ring on spot `last`.
    SpotHeights addSpots(float width, int last);
    /// Adds the scroll view, placed for spot `last`, and starts its first scroll.
    void startScrolling(int last, const SpotHeights& heights);
    /// The sky's per-frame update and the back key.
    void listen();

    engine::CustomCommand pathsCommand_;
    engine::Layer* contentLayer_ = nullptr;  // inside the scroll view
    engine::Vec2 touchStart_;
    int shownCurrent_ = 0;
    float lastContainerY_ = 0;
    float scrollAccumulator_ = 0;
    SkyNode* sky_ = nullptr;                    // child
    engine::Label* starLabel_ = nullptr;        // child
    engine::Label* gemLabel_ = nullptr;         // child
    engine::ScrollView* scrollView_ = nullptr;  // child
};
