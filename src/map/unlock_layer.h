// The dialog that opens a gate spot with stars.
#pragma once

#include "engine/layer.h"

class UnlockLayer : public engine::Layer {
public:
    static UnlockLayer* create();
    bool init() override;
};
