// The level result screen: stars, gem, and next / retry / share / quit.
#pragma once

#include "engine/layer.h"

namespace engine { class Scene; }

class GameOver : public engine::Layer {
public:
    /// The result scene for the level just finished.
    static engine::Scene* createScene();
    static GameOver* create();
    bool init() override;
};
