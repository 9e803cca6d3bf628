/*
 * Turns a spot number, the unlock mark and saved stars into what the map shows there. The
 * functions read no saved progress themselves, so the caller passes in the current values.
 */
#include "data/spot_table.h"

#include "data/map_layout.h"

bool isGateSpot(int spot) { return spot % kGateSpacing == 0 && spot > 1; }

int trueLevelOfSpot(int spot) {
    if (isGateSpot(spot) || spot <= kGateSpacing) return spot;
    // Each full group of 11 spots adds 10 levels: spot 23 gives 2 * 10 + 1 = 21, and spot 120
    // gives 10 * 10 + 10 = 110.
    return (spot / kGateSpacing) * (kGateSpacing - 1) + spot % kGateSpacing;
}

int spotKind(int spot, int last, int savedStars, int totalSpots) {
    int id = 1;
    if (spot == last) {
        id = 2;
    } else if (spot < last) {
        id = savedStars == 3 ? 3 : 4;
    }
    // The later tests override the earlier ones: a gate replaces kinds 1 to 4, and the final spot
    // replaces them all.
    if (isGateSpot(spot)) id = spot < last ? 6 : 5;
    if (spot == totalSpots) id = 7;
    return id;
}

int spotLineType(int spot, int last, int savedStars) {
    if (spot == 1) return 0;
    if (spot >= last) return 1;
    return savedStars == 3 ? 3 : 2;
}

bool spotShowsStars(int spot, int last) { return !isGateSpot(spot) && spot < last; }

int gateNeedStar(int spot) {
    if (!isGateSpot(spot)) return 0;
    // The remainder by 10 numbers the gates: 22 gives 2 and asks for 54, while 110 gives 0 and
    // takes the default, 270.
    switch (spot % (kGateSpacing - 1)) {
        case 1: return 26;
        case 2: return 54;
        case 3: return 82;
        case 4: return 110;
        case 5: return 135;
        case 6: return 160;
        case 7: return 195;
        case 8: return 220;
        case 9: return 250;
        default: return 270;
    }
}

std::vector<engine::Vec2> spotPositions(float winWidth) {
    const auto& base = mapBasePoints();
    const int count = static_cast<int>(base.size());
    const float offsetX = (winWidth - 320.0f) / 2.0f;
    std::vector<engine::Vec2> out;
    // The last spot is left out because it is centred on the window below; the others shift with a
    // 320-wide layout, by 80 in a window 480 wide.
    for (int i = 0; i + 1 < count; ++i)
        out.push_back({base[i].x + offsetX, base[i].y + static_cast<float>(15 * i) + 50.0f});
    const int last = count - 1;
    out.push_back({winWidth / 2.0f, base[last].y + static_cast<float>(15 * last) + 50.0f});
    return out;
}
