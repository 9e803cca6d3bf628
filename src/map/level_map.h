// The scrolling map of 120 spots with their paths, counters and the sky.
#pragma once

#include "engine/layer.h"

namespace engine { class Scene; }

class LevelMap : public engine::Layer {
public:
    /// The map scene (map layer; the layer adds its own sky).
    static engine::Scene* createScene();
    static LevelMap* create();
    bool init() override;
};
