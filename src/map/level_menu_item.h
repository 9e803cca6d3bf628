// One spot of the level map.
#pragma once

#include "engine/node.h"

class LevelMenuItem : public engine::Node {
public:
    static LevelMenuItem* create();
    bool init() override;
};
