// Placeholder layout until the real spot list lands.
#include "data/map_layout.h"

const std::array<engine::Vec2, kMapSpots>& mapBasePoints() {
    static const std::array<engine::Vec2, kMapSpots> points = [] {
        std::array<engine::Vec2, kMapSpots> p{};
        for (int i = 0; i < kMapSpots; ++i) p[i] = {i % 2 ? 70.0f : 250.0f, 38.0f + 45.0f * i};
        return p;
    }();
    return points;
}
