// The pause dialog over the game scene.
#pragma once

#include "engine/layer.h"

class GameScene;

class GamePause : public engine::Layer {
public:
    static GamePause* create();
    bool init() override;
    /// The game scene to report back to (not owned).
    void setParentScene(GameScene* scene) { parentScene_ = scene; }

private:
    GameScene* parentScene_ = nullptr;
};
