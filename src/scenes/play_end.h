// How a play ended, as the play field tells it: what a sky's play reports to
// whoever opened it (the sky editor takes its answer from it).
#pragma once

#include <vector>

#include "engine/math.h"

struct PlayEnd {
    bool completed = false;           // the done button was pressed; false when the player left the play
    std::vector<engine::Vec2> rings;  // ring centres at that moment, design units, ring order
    engine::Size window;              // the window the play ran in, design units
    int stars = 0;                    // hidden stars on links at that moment, 0 to 3
};
