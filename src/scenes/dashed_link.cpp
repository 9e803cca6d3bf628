#include "scenes/dashed_link.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/director.h"
#include "scenes/game_function.h"

namespace {

// The dashes [first, last) of a dashed line from `start` along `unit` that
// can touch the window (with a margin for the band's width): the line is
// clipped to the window rectangle, then widened by one dash period.
std::pair<int, int> dashesOnWindow(const engine::Vec2& start, const engine::Vec2& unit, float len, int count) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float margin = 4;
    float t0 = 0, t1 = len;
    auto clip = [&](float origin, float step, float low, float high) {
        if (step == 0) return origin >= low && origin <= high;
        float ta = (low - origin) / step, tb = (high - origin) / step;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!clip(start.x, unit.x, -margin, win.width + margin) || !clip(start.y, unit.y, -margin, win.height + margin))
        return {0, 0};
    const int first = std::max(0, static_cast<int>(std::floor(t0 / 9)) - 1);
    const int last = std::min(count, static_cast<int>(std::ceil(t1 / 9)) + 1);
    return {first, std::max(first, last)};
}

}  // namespace

void drawDashedLink(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& offset,
                    engine::Texture2D* texture, const engine::Mat4& transform, uint32_t flags) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f) return;  // no direction, nothing to draw
    // Dashes 4 units long with gaps of 5, starting exactly at a.
    const engine::Vec2 s(4 * dx / len, 4 * dy / len);
    const engine::Vec2 g(5 * dx / len, 5 * dy / len);
    const int n = static_cast<int>((len + 4 + 5) / 9);
    const engine::Vec2 end(b.x + offset.x, b.y + offset.y);
    // Bands are drawn in window coordinates: dashes wholly off the window
    // are skipped, so a ring dragged far away costs no more than the screen.
    const auto [first, last] =
        dashesOnWindow(engine::Vec2(a.x + offset.x, a.y + offset.y), engine::Vec2(dx / len, dy / len), len, n);
    GameFunction* function = GameFunction::GetInstance();
    for (int i = first; i < last; ++i) {
        const float fi = static_cast<float>(i);
        const engine::Vec2 p(a.x + offset.x + fi * s.x + fi * g.x, a.y + offset.y + fi * s.y + fi * g.y);
        engine::Vec2 q(s.x + p.x, s.y + p.y);
        // The last dash never passes the end point.
        if ((s.x > 0 && end.x < q.x) || (s.x < 0 && end.x > q.x)) q.x = end.x;
        if ((s.y > 0 && end.y < q.y) || (s.y < 0 && end.y > q.y)) q.y = end.y;
        function->drawLine(function->TwoToFourPoint(p, q, 2.0f), texture, engine::Color3B(200, 200, 200), transform,
                           flags != 0);
    }
}
