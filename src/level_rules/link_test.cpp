#include "level_rules/link_test.h"

#include <cmath>

// The link criterion relies on NaN comparing false.
#if defined(__FAST_MATH__)
#error "link_test.cpp must not be built with -ffast-math"
#endif

// The link criterion compares tangent lengths from both ends to a circle of
// radius 5 (the band) around p. Near an end the roots go NaN and the comparison is false
// on purpose: the ring-radius test covers the ends.
bool isDotLinked(const engine::Vec2& p, const std::vector<SBallMove>& rings,
                 const std::function<bool(int id, engine::Vec2& position, float& width)>& ringAt, float margin) {
    const float band = 5.0f - margin;
    const float band2 = band * band;
    for (const SBallMove& ring : rings) {
        engine::Vec2 a;
        float w = 0.0f;
        if (!ringAt(ring.id, a, w)) continue;
        const float dax = a.x - p.x;
        const float day = a.y - p.y;
        const float dA2 = dax * dax + day * day;
        const float r = w / 2.0f + 5.0f - 3.0f - margin;
        if (dA2 <= r * r) return true;
        for (int v : ring.links) {
            engine::Vec2 b;
            float bw = 0.0f;
            if (!ringAt(v, b, bw)) continue;
            const float lx = b.x - a.x;
            const float ly = b.y - a.y;
            const float L2 = lx * lx + ly * ly;
            const float dbx = b.x - p.x;
            const float dby = b.y - p.y;
            const float dB2 = dbx * dbx + dby * dby;
            const float D = std::sqrt(dA2 - band2) + std::sqrt(dB2 - band2) - std::sqrt(L2);
            if (D < 0.0f) return true;
        }
    }
    return false;
}
