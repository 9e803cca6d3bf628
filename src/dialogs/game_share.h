// The answer dialog: buy (or reopen) a level's answer with gems.
#pragma once

#include "engine/layer.h"

class GameScene;

class GameShare : public engine::Layer {
public:
    static GameShare* create();
    bool init() override;
    /// The game scene to report back to (not owned).
    void setParentScene(GameScene* scene) { parentScene_ = scene; }

private:
    GameScene* parentScene_ = nullptr;
};
